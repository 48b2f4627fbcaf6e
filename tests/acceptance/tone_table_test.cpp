// VARNHOLT.COD as it may be found: missing, empty, of binary bytes, with long lines, as DOS wrote
// it, not a file at all. A lookup never fails loudly: a text the table does not hold is code 0,
// a code it does not hold is " NONE", and every text given back fits the five characters of a
// VT field. Reading and programming a radio go on with whatever the table holds.

#include "personality/tone_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "acceptance_support.h"
#include "personality/personality.h"
#include "personality/radio_image.h"
#include "shell/main_program.h"
#include "shell/setup_record.h"

namespace {

using acceptance::ScratchDir;
using personality::ToneLookup;
using personality::ToneTable;
using platform::HeadlessConsole;
namespace keys = platform::keys;
namespace fs = std::filesystem;

std::string tone_text(const ToneTable& table, int code) {
  char text[personality::kToneTextWidth];
  std::memset(text, 'X', sizeof text);
  table.tone_text_of(code, text);
  EXPECT_LT(strnlen(text, sizeof text), sizeof text) << "code " << code << " ran past the field";
  return std::string(text, strnlen(text, sizeof text));
}

struct Lookup {
  int code;
  const char* text;
};

struct CodeLookup {
  const char* text;
  int code;
};

struct CodCase {
  const char* name;
  std::optional<std::string> file;  // nothing: no file at all
  std::vector<Lookup> texts;        // tone_text_of(code) gives text
  std::vector<CodeLookup> codes;    // tone_code_of(text) gives code
};

std::string long_line(std::size_t length) {
  return std::string(length, '7');
}

const std::vector<CodCase>& cod_cases() {
  static const std::vector<CodCase> cases = {
      {"missing",
       std::nullopt,
       {{0, " NONE"}, {1, " NONE"}, {127, " NONE"}},
       {{" NONE", 0}, {" 67.0", 0}, {"", 0}}},
      {"empty", std::string(), {{0, " NONE"}, {5, " NONE"}}, {{" NONE", 0}, {" 67.0", 0}}},
      {"one newline", std::string("\n"), {{0, ""}, {1, " NONE"}}, {{" 67.0", 0}}},
      {"as DOS wrote it",
       std::string(" NONE\r\n 67.0\r\n 69.3\r\n\x1a 71.9\r\n"),
       {{1, " 67.0"}, {2, " 69.3"}, {3, " NONE"}},
       {{" 67.0", 1}, {" 69.3", 2}, {" 71.9", 0}, {"67.0", 0}}},
      {"a last line without its newline",
       std::string(" NONE\n 67.0"),
       {{1, " 67.0"}},
       {{" 67.0", 1}}},
      // Nine characters per read: a line of 40 is five lines, and those after it move on.
      {"a line of 40 characters",
       " NONE\n" + long_line(40) + "\n 67.0\n",
       {{1, "77777"}, {5, "7777"}, {6, " 67.0"}},
       {{" 67.0", 6}, {"777777777", 1}}},
      {"a line of exactly 9 characters",
       " NONE\n" + long_line(9) + "\n 67.0\n",
       {{1, "77777"}, {2, ""}, {3, " 67.0"}},
       {{" 67.0", 3}}},
      {"one line of 9004 characters",
       long_line(9004),
       {{0, "77777"}, {999, "77777"}, {1000, "7777"}, {1001, " NONE"}},
       {{" 67.0", 0}}},
      // Past the size limit the file is no table at all, whatever it begins with.
      {"a table one byte past 64 KB",
       " NONE\n 67.0\n" + std::string(personality::kToneTableLimit - 11, '\n'),
       {{0, " NONE"}, {1, " NONE"}},
       {{" 67.0", 0}}},
      {"a NUL inside a line",
       std::string(" 6\0"
                   "7.0\n 69.3\n",
                   13),
       {{0, " 6"}, {1, " 69.3"}},
       {{" 6", 0}, {" 69.3", 1}, {" 67.0", 0}}},
      {"lines longer than a VT field",
       std::string(" NONE\n 123.45\n"),
       {{1, " 123."}},
       {{" 123.45", 1}, {" 123.", 0}}},
  };
  return cases;
}

class ToneTableFile : public ::testing::Test {
 protected:
  void TearDown() override { shell::set_resource_fallback(true); }
  ScratchDir dir_;
};

TEST_F(ToneTableFile, EveryTableFoundGivesNoneOrCodeZeroForWhatItLacks) {
  for (const CodCase& c : cod_cases()) {
    for (ToneLookup lookup : {ToneLookup::per_lookup, ToneLookup::cached}) {
      SCOPED_TRACE(std::string(c.name) +
                   (lookup == ToneLookup::cached ? ", cached" : ", per lookup"));
      fs::remove("VARNHOLT.COD");
      if (c.file) acceptance::write_bytes("VARNHOLT.COD", *c.file);
      const ToneTable table("VARNHOLT.COD", lookup);
      for (const Lookup& l : c.texts) EXPECT_EQ(tone_text(table, l.code), l.text) << l.code;
      for (const CodeLookup& l : c.codes) EXPECT_EQ(table.tone_code_of(l.text), l.code) << l.text;
      // Codes no image can hold, and texts no field can hold.
      EXPECT_EQ(tone_text(table, -1), " NONE");
      EXPECT_EQ(tone_text(table, 1 << 30), " NONE");
      EXPECT_EQ(table.tone_code_of(nullptr), 0);
    }
  }
}

// A text shorter than a VT field is a whole line, so looking it up finds that line or an earlier
// one holding the same text; and a text that no line holds is code 0.
TEST_F(ToneTableFile, BinaryTablesGiveTextsThatFitTheirFieldAndFindTheirLine) {
  int found = 0;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    acceptance::write_bytes("VARNHOLT.COD", acceptance::random_bytes(seed * 211, seed));
    const ToneTable table("VARNHOLT.COD", ToneLookup::cached);
    for (int code = 0; code < 128; ++code) {
      const std::string text = tone_text(table, code);
      if (text.size() >= 5) continue;  // maybe cut from a longer line
      const int first = table.tone_code_of(text.c_str());
      EXPECT_LE(first, code) << "code " << code;
      EXPECT_EQ(tone_text(table, first), text) << "code " << code;
      if (first == code) ++found;
    }
    EXPECT_EQ(table.tone_code_of("\x01\x02\x03\x04\x05\x06\x07\x08\x09"), 0);
  }
  EXPECT_GT(found, 10) << "the tables hold lines found at their own code";
}

TEST_F(ToneTableFile, ADirectoryInItsPlaceIsAMissingTable) {
  fs::create_directory("VARNHOLT.COD");
  const ToneTable table("VARNHOLT.COD");
  EXPECT_EQ(tone_text(table, 1), " NONE");
  EXPECT_EQ(table.tone_code_of(" NONE"), 0);
}

// A personality with tones on every channel.
personality::Personality toned_personality() {
  personality::Personality p{};
  personality::personality_reset(p, "TONED.vhx", personality::kBandSplitVhf);
  for (personality::Channel& c : p.main.channels) {
    std::strcpy(c.tx_freq, "150.0000");
    std::strcpy(c.rx_freq, "151.0000");
    std::strcpy(c.tx_vt, " 67.0");
    std::strcpy(c.rx_vt, " 69.3");
  }
  return p;
}

// Programming with a table that does not hold a tone sends the tone as code 0: the image is the
// one a table of " NONE" alone gives.
TEST_F(ToneTableFile, ProgrammingWithABadTableSendsCodeZero) {
  acceptance::write_bytes("NONE_ONLY.COD", " NONE\n");
  const ToneTable none_only("NONE_ONLY.COD");
  const personality::Personality p = toned_personality();
  for (const CodCase& c : cod_cases()) {
    if (c.file &&
        (c.file->find(" 67.0") != std::string::npos || c.file->find(" 69.3") != std::string::npos))
      continue;
    SCOPED_TRACE(c.name);
    fs::remove("VARNHOLT.COD");
    if (c.file) acceptance::write_bytes("VARNHOLT.COD", *c.file);
    const ToneTable table("VARNHOLT.COD");
    for (auto model : {personality::ImageModel::M, personality::ImageModel::P,
                       personality::ImageModel::S, personality::ImageModel::SW}) {
      EXPECT_EQ(personality::encode_image(model, p, table),
                personality::encode_image(model, p, none_only));
    }
  }
}

// A radio whose memory holds a VT code on every channel, read into a file through the main menu
// with each table in the working directory: the read ends with " Routine complete" and a whole
// file; with no usable table every VT text is " NONE".
TEST_F(ToneTableFile, ReadingARadioGoesOnWithEveryTable) {
  std::vector<std::uint8_t> memory(128);
  for (std::size_t i = 0; i < memory.size(); ++i)
    memory[i] = static_cast<std::uint8_t>(i * 53 + 17);
  acceptance::copy_kit_resources();
  shell::set_resource_fallback(false);
  for (const CodCase& c : cod_cases()) {
    // A table past the limit stops the read before it starts (the row below).
    if (c.file && c.file->size() > personality::kToneTableLimit) continue;
    SCOPED_TRACE(c.name);
    fs::remove("VARNHOLT.COD");
    fs::remove("RADIO.vhx");
    if (c.file) acceptance::write_bytes("VARNHOLT.COD", *c.file);
    shell::the_setup() = shell::SetupRecord{};
    test_support::LockStepRadios radios(memory);

    HeadlessConsole console;
    console.push_keys({keys::kEnter, platform::Key{19, 'r'}});
    console.type("RADIO");
    console.push_keys({keys::kEnter, platform::Key{25, 'p'}, keys::kEnter,  // name, model
                       keys::kEnter,                                        // the start key
                       keys::kEnter,                                        // " Routine complete"
                       platform::Key{45, 'x'}});
    ASSERT_EQ(shell::run_program(console), 0);
    EXPECT_EQ(radios.models(), "P");
    EXPECT_TRUE(console.showed("Routine complete")) << console.last_screen();
    ASSERT_EQ(acceptance::file_bytes("RADIO.vhx").size(), personality::kPersonalityFileSize);

    personality::Personality read{};
    personality::personality_load(read, "RADIO.vhx", personality::LoadPreparation::editor, "");
    const bool no_table = !c.file || c.file->empty();
    for (const personality::Channel& ch : read.main.channels) {
      EXPECT_LT(strnlen(ch.tx_vt, sizeof ch.tx_vt), sizeof ch.tx_vt);
      EXPECT_LT(strnlen(ch.rx_vt, sizeof ch.rx_vt), sizeof ch.rx_vt);
      if (no_table) {
        EXPECT_STREQ(ch.tx_vt, " NONE");
        EXPECT_STREQ(ch.rx_vt, " NONE");
      }
    }
  }
}

// A huge VARNHOLT.COD (2 GB, sparse): Read radio, Write radio and Compare with a radio say so at
// once, before any transfer, instead of reading every tone as " NONE" (or reading the file again
// for every tone, which never ended); the personality file is left as it was.
TEST_F(ToneTableFile, AHugeTableIsRefusedBeforeAnyTransfer) {
  acceptance::copy_kit_resources();
  shell::set_resource_fallback(false);
  personality::Personality old = toned_personality();
  ASSERT_TRUE(personality::personality_save(old, "TONED.vhx"));
  const std::string before = acceptance::file_bytes("TONED.vhx");
  fs::resize_file("VARNHOLT.COD", std::uintmax_t{2} << 30);
  struct Command {
    const char* name;
    std::vector<platform::Key> keys;  // up to the point where the transfer would begin
  };
  const Command commands[] = {
      {"Read radio", {{19, 'r'}}},
      {"Write radio", {{17, 'w'}}},
      // C, the first file, "with" stepped to Radio, Enter.
      {"Compare with a radio", {{46, 'c'}, keys::kEnter, {19, 'r'}, keys::kEnter}},
  };
  for (const Command& command : commands) {
    SCOPED_TRACE(command.name);
    shell::the_setup() = shell::SetupRecord{};
    test_support::LockStepRadios radios(std::vector<std::uint8_t>(160, 0x5A));
    HeadlessConsole console;
    console.push_key(keys::kEnter);
    for (const platform::Key key : command.keys) console.push_key(key);
    console.push_keys({keys::kEnter, platform::Key{45, 'x'}});
    ASSERT_EQ(shell::run_program(console), 0);
    EXPECT_EQ(console.pending(), 0u) << console.last_screen();
    EXPECT_TRUE(console.showed("ERROR: VARNHOLT.COD is too large")) << console.last_screen();
    EXPECT_EQ(radios.models(), "") << "a transfer was started";
    EXPECT_EQ(acceptance::file_bytes("TONED.vhx"), before);
  }
}

}  // namespace
