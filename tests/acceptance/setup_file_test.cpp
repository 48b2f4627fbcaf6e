// varnholt.cfg as it may be found: missing, short, long, of random bytes, of texts that never
// end, not a file at all. The program must start, use the defaults or the file's record (each
// text ended within its field), show the setup screen without reading past a field, and leave a
// record of exactly 117 bytes at exit.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "acceptance_support.h"
#include "shell/main_program.h"
#include "shell/setup_record.h"

namespace {

using acceptance::file_bytes;
using acceptance::ScratchDir;
using platform::HeadlessConsole;
namespace keys = platform::keys;
namespace fs = std::filesystem;

constexpr platform::Key kSetupKey{31, 's'};
constexpr platform::Key kExitKey{45, 'x'};

// The six texts of the record: where each lies and how wide it is.
struct SetupField {
  const char* name;
  std::size_t offset;
  std::size_t width;
};
constexpr SetupField kSetupFields[] = {
    {"model_name", 0, 11},   {"band_split", 11, 21}, {"free_text_1", 32, 33},
    {"free_text_2", 65, 33}, {"port_name", 98, 14},  {"printer_device", 112, 5},
};

std::string default_record() {
  shell::SetupRecord defaults{};
  shell::setup_defaults(defaults);
  return std::string(reinterpret_cast<const char*>(&defaults), sizeof defaults);
}

// What a record read from these 117 bytes must hold: every field's last byte a NUL.
std::string ended_fields(std::string bytes) {
  bytes.resize(117);
  for (const SetupField& field : kSetupFields) bytes[field.offset + field.width - 1] = '\0';
  return bytes;
}

struct CfgCase {
  const char* name;
  std::optional<std::string> file;  // nothing: no file
  bool record_used;                 // false: the defaults
};

std::vector<CfgCase> cfg_cases() {
  std::string well_formed = default_record();
  std::memcpy(&well_formed[0], "OLDRADIO", 8);
  std::memcpy(&well_formed[98], "ALTRNATE LPT2", 13);
  std::vector<CfgCase> cases = {
      {"missing", std::nullopt, false},
      {"0 bytes", std::string(), false},
      {"1 byte", std::string("M"), false},
      {"116 bytes", well_formed.substr(0, 116), false},
      {"117 bytes well formed", well_formed, true},
      {"118 bytes", well_formed + "Z", true},
      {"117 bytes without a NUL", acceptance::no_nul_bytes(117), true},
      {"4096 bytes without a NUL", acceptance::no_nul_bytes(4096), true},
      {"117 zero bytes", std::string(117, '\0'), true},
  };
  for (unsigned seed = 1; seed <= 8; ++seed) {
    cases.push_back({"117 random bytes", acceptance::random_bytes(117, seed), true});
    cases.push_back({"random length", acceptance::random_bytes(117 + seed * 97, seed), true});
  }
  cases.push_back({"116 random bytes", acceptance::random_bytes(116, 99), false});
  return cases;
}

class SetupFile : public ::testing::Test {
 protected:
  void SetUp() override { shell::the_setup() = shell::SetupRecord{}; }
  ScratchDir dir_;
};

TEST_F(SetupFile, EveryRecordFoundStartsTheProgramAndLeaves117Bytes) {
  for (const CfgCase& c : cfg_cases()) {
    SCOPED_TRACE(c.name);
    fs::remove("varnholt.cfg");
    if (c.file) acceptance::write_bytes("varnholt.cfg", *c.file);
    shell::the_setup() = shell::SetupRecord{};

    // The version window's key, the setup screen opened and left with Esc, then Exit.
    HeadlessConsole console;
    console.push_keys({keys::kEnter, kSetupKey, keys::kEsc, kExitKey});
    ASSERT_EQ(shell::run_program(console), 0);
    EXPECT_EQ(console.pending(), 0u) << "the program left keys unread";
    EXPECT_TRUE(console.showed("Setup")) << "the setup screen was shown";

    const std::string expected = c.record_used ? ended_fields(*c.file) : default_record();
    const std::string written = file_bytes("varnholt.cfg");
    EXPECT_EQ(written.size(), 117u);
    EXPECT_EQ(written, expected);
    // Nothing in memory runs past its field either.
    const char* record = reinterpret_cast<const char*>(&shell::the_setup());
    for (const SetupField& field : kSetupFields) {
      EXPECT_LT(strnlen(record + field.offset, field.width), field.width) << field.name;
    }
  }
}

// The setup screen shows each text cut to its field, so no byte of the next field (or of the
// memory after the record) reaches the screen.
TEST_F(SetupFile, TextsWithoutTheirNulShowOnlyTheirOwnField) {
  std::string bytes(117, '\0');
  for (const SetupField& field : kSetupFields) {
    for (std::size_t i = 0; i < field.width; ++i)
      bytes[field.offset + i] = static_cast<char>('A' + (&field - kSetupFields));
  }
  acceptance::write_bytes("varnholt.cfg", bytes);
  HeadlessConsole console;
  console.push_keys({keys::kEnter, kSetupKey, keys::kEsc, kExitKey});
  ASSERT_EQ(shell::run_program(console), 0);
  // On the setup screen, the model name row holds ten A's and nothing of the band split.
  bool seen = false;
  for (const platform::ScreenShot& shot : console.screens_at_waits()) {
    const std::string screen = shot.text();
    const std::size_t at = screen.find("Model name  :");
    if (at == std::string::npos) continue;
    const std::string row = screen.substr(at, screen.find('\n', at) - at);
    seen = true;
    EXPECT_NE(row.find(std::string(10, 'A')), std::string::npos) << row;
    EXPECT_EQ(row.find(std::string(11, 'A')), std::string::npos) << row;
    EXPECT_EQ(row.find('B'), std::string::npos) << row;
  }
  EXPECT_TRUE(seen) << console.last_screen();
}

// A varnholt.cfg that is a directory: read as missing (the defaults), and the record cannot be
// written over it at exit: the program says so on standard error and the directory is left.
TEST_F(SetupFile, ADirectoryInItsPlaceGivesTheDefaultsAndAMessageAtExit) {
  fs::create_directory("varnholt.cfg");
  HeadlessConsole console;
  console.push_keys({keys::kEnter, kExitKey});
  testing::internal::CaptureStderr();
  const int status = shell::run_program(console);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(status, 0);
  EXPECT_NE(said.find("varnholt.cfg"), std::string::npos) << said;
  EXPECT_TRUE(fs::is_directory("varnholt.cfg"));
  const std::string record(reinterpret_cast<const char*>(&shell::the_setup()), 117);
  EXPECT_EQ(record, default_record());
  // No temporary file is left beside it.
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    EXPECT_EQ(entry.path().filename().string().find("varnholt.cfg."), std::string::npos)
        << entry.path();
  }
}

}  // namespace
