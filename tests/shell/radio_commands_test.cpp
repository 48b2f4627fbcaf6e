// The read-radio and program-radio commands against lock-step simulated radios: which transfer
// and which codec each model letter takes, and what the channel editor's row 24 shows after a
// program from the editor.

#include "radiolink/radio_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kit/program_handles.h"
#include "personality/radio_image.h"
#include "platform/headless_console.h"
#include "platform/port_io.h"
#include "screen/toolkit.h"
#include "shell/data_types.h"
#include "shell/function_list.h"
#include "shell/main_program.h"
#include "shell/resources.h"
#include "shell/setup_record.h"
#include "sim/eeprom_chip.h"
#include "sim/simulated_port.h"
#include "tests/support/lock_step_radios.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/shipped_program.h"

namespace {

using platform::HeadlessConsole;
using test_support::LockStepRadios;
using test_support::ScratchDir;
using test_support::ShippedProgramKit;
namespace keys = platform::keys;

// The transfer alone, without the check, backup and verify steps around it.
const radiolink::ProgrammingChoices kTransferOnly{false, radiolink::StepPolicy::never,
                                                  radiolink::StepPolicy::never};

// A file that cannot be opened gives an empty vector and no error, so a comparison needs a size
// check or a known non-empty side to mean anything.
std::vector<char> file_bytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Each byte is its index times 29 plus 7, cut to eight bits: byte 0 is 7, byte 1 is 36, and byte 9
// is 268 - 256 = 12. As 29 is odd, no value repeats within 256 bytes, so a byte that is shifted,
// swapped or dropped changes the image.
std::vector<std::uint8_t> pattern_image(std::size_t size) {
  std::vector<std::uint8_t> image(size);
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 29 + 7);
  return image;
}

// Codec and transfer are kept apart because they are chosen apart: an SW radio is read by the 'S'
// transfer but decoded by its own codec.
struct ReadCase {
  const char* keys;  // typed into "mob_port"
  personality::ImageModel codec;
  char transfer_model;
};

class ReadRadio : public ::testing::TestWithParam<ReadCase> {};

// Runs the whole program on a queue of keys, then decodes the raw image the read left behind a
// second time, directly with the expected codec, and compares the two personality files.
TEST_P(ReadRadio, TheModelLetterPicksTransferAndCodec) {
  const ReadCase& c = GetParam();
  ScratchDir dir;
  // The setup record is shared by the whole process, so it is put back to its defaults lest an
  // earlier test's settings steer this run.
  shell::the_setup() = shell::SetupRecord{};
  const std::vector<std::uint8_t> image = pattern_image(personality::image_size(c.codec));
  LockStepRadios radios(image);

  HeadlessConsole console;
  console.push_key(keys::kEnter);  // version window
  // All keys are queued before the program starts, so their order must match the windows exactly:
  // the read command, the file name, the model form, the transfer, and 'x' to leave. A window
  // added or dropped on that path shifts every later key.
  console.push_key(platform::Key{19, 'r'});
  console.type("RADIO");
  console.push_key(keys::kEnter);
  console.type(c.keys);
  console.push_keys({keys::kEnter,  // mob_port done
                     keys::kEnter,  // the start key in the transfer window
                     keys::kEnter,  // " Routine complete"
                     platform::Key{45, 'x'}});
  EXPECT_EQ(shell::run_program(console), 0);
  // One letter is expected for one transfer, so a wrong transfer and a second transfer both fail
  // here.
  EXPECT_EQ(radios.models(), std::string(1, c.transfer_model));

  // The file is what the codec of that model makes of the image.
  const personality::ToneTable tones(shell::resource_path("VARNHOLT.COD"));
  // The read has left TEMPRD.MAX in the scratch directory, and this decode takes it as input. It
  // must therefore come after the run, and it writes to another name so that it does not overwrite
  // the file under test.
  personality::Personality expected{};
  ASSERT_EQ(personality::decode_read_image(c.codec, "EXPECT.vhx", tones, expected, "TEMPRD.MAX"),
            1);
  std::vector<char> want = file_bytes("EXPECT.vhx");
  std::vector<char> got = file_bytes("RADIO.vhx");
  // Must stop the test on failure, since the comparison below starts 13 bytes into the file and
  // would run past the end of a missing or short one.
  ASSERT_EQ(got.size(), 864u);
  // The file names differ; everything after them is the same.
  EXPECT_TRUE(std::equal(got.begin() + 13, got.end(), want.begin() + 13));
  // Proves that the input shared by both decodes is the radio's own memory; otherwise two files
  // made from the same misread image would agree.
  EXPECT_EQ(file_bytes("TEMPRD.MAX"), std::vector<char>(image.begin(), image.end()));
}

// The last row is the one where the two choices part: "w" expects the S transfer with the SW
// codec.
INSTANTIATE_TEST_SUITE_P(Models, ReadRadio,
                         ::testing::Values(ReadCase{"m", personality::ImageModel::M, 'M'},
                                           ReadCase{"p", personality::ImageModel::P, 'P'},
                                           ReadCase{"s", personality::ImageModel::S, 'S'},
                                           ReadCase{"w", personality::ImageModel::SW, 'S'}));

struct RowCase {
  char letter;
  bool help_line_rewritten;
};

class WritePers : public ::testing::TestWithParam<RowCase> {};

// Puts a marker text on row 24, abandons the write with Esc at the start key, and looks at what
// the row holds afterwards. For 'm' the marker must survive; for the clocked models the editor's
// help line must have replaced it, although nothing was programmed.
TEST_P(WritePers, RowTwentyFourAfterAClockedWriteEvenWhenAbandoned) {
  const RowCase& c = GetParam();
  ScratchDir dir;
  HeadlessConsole console;
  ShippedProgramKit program_kit;
  // Without the form library the model form could not open, and the write would end at an error
  // box instead of the start key.
  ASSERT_NE(kit::program_handles().form_library, nullptr) << kit::last_error();
  LockStepRadios radios(pattern_image(160));
  personality::personality_reset(personality::the_personality(), "ROW.vhx", "136 - 174 Mhz");
  screen::put_text("something else on the bottom row", 7, 24, 0);

  console.push_key(*platform::key_for_character(c.letter));
  console.push_keys({keys::kEnter, keys::kEsc});  // the model, then Esc at the start key
  const personality::ToneTable tones(shell::resource_path("VARNHOLT.COD"));
  // The same value comes back when the form cannot be opened, as the last test here shows, so it
  // does not tell a caller that a radio was programmed.
  EXPECT_EQ(radiolink::write_pers(radiolink::RadioSetup{"STANDARD LPT1", &tones, kTransferOnly},
                                  radiolink::EditedFile{"ROW.vhx", false, {}}),
            32013);
  const std::string row = HeadlessConsole::row_text(24);
  if (c.help_line_rewritten) {
    // The row text runs on past the help line, so only its beginning is compared; the 1 taken off
    // is the terminating null that sizeof counts.
    EXPECT_EQ(row.substr(0, sizeof radiolink::kEditorHelpLine - 1), radiolink::kEditorHelpLine);
    EXPECT_EQ(HeadlessConsole::cell(24, 0).attribute, 0x1E);
  } else {
    EXPECT_EQ(row.substr(0, 32), "something else on the bottom row");
  }
}

INSTANTIATE_TEST_SUITE_P(Models, WritePers,
                         ::testing::Values(RowCase{'m', false}, RowCase{'p', true},
                                           RowCase{'s', true}, RowCase{'w', true}));

// "mob_port" shows the port the transfer uses: the setup's port name, or what answers in its
// place (the simulated radio of --simulate), never a port that is not used.
TEST(ModelForm, ShowsThePortOrWhatAnswersInItsPlace) {
  struct Case {
    const char* port_shown;
    const char* row;
  };
  // A null port_shown means that nothing stands in for the port, so the setup's own name appears;
  // otherwise the given text takes its place.
  for (const Case& c :
       {Case{nullptr, "Port  : STANDARD LPT2"},
        Case{"simulated radio (--simulate)", "Port  : simulated radio (--simulate)"}}) {
    SCOPED_TRACE(c.row);
    HeadlessConsole console;
    ShippedProgramKit program_kit;
    ASSERT_NE(kit::program_handles().form_library, nullptr) << kit::last_error();
    console.push_keys({*platform::key_for_character('m'), keys::kEnter});
    const personality::RadioModel* model = radiolink::choose_model("STANDARD LPT2", c.port_shown);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->letter, 'M');
    EXPECT_TRUE(console.showed(c.row)) << console.last_screen();
    EXPECT_EQ(console.showed("LPT2"), c.port_shown == nullptr);
  }
}

// No form library is set up, because the refusal must come before the model question. The single
// queued key closes the message box, so a queue that ends empty shows that the box did appear.
TEST(ProgramFile, AFileThatVanishedIsRefusedWithNoTransfer) {
  ScratchDir dir;
  HeadlessConsole console;
  LockStepRadios radios(pattern_image(128));
  console.push_key(keys::kEnter);  // the message box
  const personality::ToneTable tones(shell::resource_path("VARNHOLT.COD"));
  radiolink::program_file("GONE.vhx",
                          radiolink::RadioSetup{"STANDARD LPT1", &tones, kTransferOnly});
  EXPECT_EQ(console.pending(), 0u);
  EXPECT_EQ(radios.models(), "");
  EXPECT_FALSE(std::filesystem::exists("TEMPWRT.MAX"));
}

TEST(ProgramFile, NoAtTheCheckSendsNothing) {
  ScratchDir dir;
  HeadlessConsole console;
  ShippedProgramKit program_kit;
  LockStepRadios radios(pattern_image(128));
  personality::Personality& p = personality::the_personality();
  personality::personality_reset(p, "ODD.vhx", "136 - 174 Mhz");
  // Copies three bytes so that the terminating null goes along with the two digits.
  std::memcpy(p.power.rx_on_time, "50", 3);  // a 'P' radio keeps 130 to 200
  ASSERT_TRUE(personality::personality_save(p, "ODD.vhx"));
  console.push_keys({platform::Key{25, 'p'}, keys::kEnter, platform::Key{49, 'n'}});
  const personality::ToneTable tones(shell::resource_path("VARNHOLT.COD"));
  // The choices are left out here, unlike in the tests that use kTransferOnly, so the defaults
  // apply and the check gets to ask its question. The last queued key, 'n', answers it.
  radiolink::program_file("ODD.vhx", radiolink::RadioSetup{"STANDARD LPT1", &tones});
  EXPECT_EQ(console.pending(), 0u);
  EXPECT_EQ(radios.models(), "") << "no transfer";
  EXPECT_FALSE(std::filesystem::exists("TEMPWRT.MAX"));
  // A program declined at the check leaves no line in the log either; the file is not even
  // created.
  EXPECT_FALSE(std::filesystem::exists("varnholt.log"));
}

TEST(ProgramFile, AnOldFileTakesTheDefaultOptionsNotWhatMemoryHeld) {
  ScratchDir dir;
  HeadlessConsole console;
  ShippedProgramKit program_kit;
  // A file of the oldest layout: channel records and a few options, no scan options, no Beep On.
  std::vector<char> old_file(738, '\0');
  std::memcpy(&old_file[11], "150.0000", 8);
  // The 13 characters fill bytes 724 to 736, and byte 737, the last of the 738, stays zero and
  // ends the text.
  std::memcpy(&old_file[724], "136 - 174 Mhz", 13);
  {
    std::ofstream out("OLD.vhx", std::ios::binary);
    out.write(old_file.data(), static_cast<std::streamsize>(old_file.size()));
  }
  // What an earlier personality left in memory.
  personality::Personality& p = personality::the_personality();
  // Both values differ from the defaults on purpose: if loading the short file left the missing
  // options alone, these leftovers would reach the radio and show in its memory.
  p.main.beep_on = 0;
  std::memcpy(p.scan.scan_wait, "9", 2);

  sim::ClockedRadioPort radio(
      sim::ClockedRadio(sim::FrameLength::long_frames, std::vector<std::uint8_t>(160, 0)));
  // The port is lent, not handed over, so the test can still read the radio's memory after the
  // transfer has ended.
  platform::set_port_provider(sim::lending_provider(radio));
  console.push_keys({platform::Key{31, 's'}, keys::kEnter,  // the model
                     keys::kEnter,                          // the start key
                     keys::kEnter});                        // " Routine complete"
  const personality::ToneTable tones(shell::resource_path("VARNHOLT.COD"));
  radiolink::program_file("OLD.vhx", radiolink::RadioSetup{"STANDARD LPT1", &tones, kTransferOnly});
  // The provider refers to the local radio, so it is cleared before that radio goes out of scope
  // and a later test could ask for a port.
  platform::set_port_provider({});

  const std::vector<std::uint8_t>& memory = radio.radio().memory();
  EXPECT_EQ(memory[115] & 0x80, 0) << "Beep On, the default of a new personality";
  // The radio started with all bytes zero, so the 4 in the upper half of byte 128 also proves that
  // the image arrived.
  EXPECT_EQ(memory[128] >> 4, 4) << "scan wait, the default of a new personality";
  EXPECT_EQ(console.pending(), 0u);
}

TEST(ProgramFile, EncoderFailureHidesThePointerForModelMOnly) {
  for (char letter : {'m', 'p', 's'}) {
    ScratchDir dir;
    HeadlessConsole console;
    std::vector<bool> pointer_shown_at_waits;
    // Notes at each wait for a key whether the mouse pointer is visible. The last entry belongs to
    // the error box after the failed encoding, which is the moment the test is about.
    console.on_wait = [&] { pointer_shown_at_waits.push_back(kit::mouse_shown()); };
    ShippedProgramKit program_kit;
    ASSERT_NE(kit::program_handles().form_library, nullptr) << kit::last_error();
    LockStepRadios radios(pattern_image(160));
    personality::Personality& p = personality::the_personality();
    personality::personality_reset(p, "ONE.vhx", "136 - 174 Mhz");
    ASSERT_TRUE(personality::personality_save(p, "ONE.vhx"));
    // A directory already holding that name makes creating the file fail without any change to
    // access rights.
    std::filesystem::create_directory("TEMPWRT.MAX");  // the encoder cannot create its file
    console.push_keys({*platform::key_for_character(letter), keys::kEnter, keys::kEnter});
    const personality::ToneTable tones(shell::resource_path("VARNHOLT.COD"));
    radiolink::program_file("ONE.vhx",
                            radiolink::RadioSetup{"STANDARD LPT1", &tones, kTransferOnly});
    EXPECT_EQ(console.pending(), 0u) << letter;
    EXPECT_EQ(radios.models(), "") << "no transfer";
    ASSERT_FALSE(pointer_shown_at_waits.empty());
    EXPECT_EQ(pointer_shown_at_waits.back(), letter != 'm') << letter;
    // Whatever the box did, the pointer is visible again once the command has returned, for each
    // of the three models.
    EXPECT_TRUE(kit::mouse_shown());
  }
}

// A VARNHOLT.COD too large to read (2 GB, sparse) would program every tone as " NONE", into
// every radio of a fleet: each command that programs says so before the chooser opens.
TEST(ProgrammingCommands, ATableTooLargeToReadIsSaidBeforeAFileIsChosen) {
  const struct {
    const char* name;
    int (*command)(const radiolink::RadioSetup&);
  } commands[] = {{"Write radio", radiolink::write_radio},
                  {"Fleet programming", radiolink::fleet_programming}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    HeadlessConsole console;
    ShippedProgramKit program_kit;
    LockStepRadios radios(pattern_image(128));
    personality::Personality& p = personality::the_personality();
    personality::personality_reset(p, "ONE.vhx", "136 - 174 Mhz");
    ASSERT_TRUE(personality::personality_save(p, "ONE.vhx"));
    { std::ofstream("VARNHOLT.COD") << "67.0\n"; }
    // 2 shifted left by 30 is 2147483648 bytes. Only the length grows, so the table has to be
    // built after this line to meet the oversized file.
    std::filesystem::resize_file("VARNHOLT.COD", std::uintmax_t{2} << 30);
    const personality::ToneTable tones("VARNHOLT.COD");
    ASSERT_TRUE(tones.too_large());
    // The error box; were the chooser opened, Enter would choose ONE.vhx and go on to the model.
    console.push_keys({keys::kEnter, keys::kEnter, keys::kEnter, keys::kEnter});
    EXPECT_EQ(c.command(radiolink::RadioSetup{"STANDARD LPT1", &tones, kTransferOnly}), 0);
    EXPECT_TRUE(console.showed("ERROR: VARNHOLT.COD is too large")) << console.last_screen();
    EXPECT_EQ(console.pending(), 3u) << "only the error box took a key";
    EXPECT_EQ(radios.models(), "") << "a transfer was started";
  }
}

TEST(WritePersWithoutItsForm, SaysTheWindowCannotBeOpenedAndProgramsNothing) {
  ScratchDir dir;
  HeadlessConsole console;
  ShippedProgramKit program_kit;
  // A library that lacks "mob_port".
  kit::ProgramHandles& handles = kit::program_handles();
  // The shipped library is closed before its handle is overwritten, since nothing would refer to
  // it afterwards.
  kit::dl_close(handles.form_library);
  handles.form_library = kit::dl_open_text(
      "[windows.other]\ntexts = [ { at = [0, 0], text = \"x\" } ]\n", "small.vvd");
  ASSERT_NE(handles.form_library, nullptr) << kit::last_error();
  LockStepRadios radios(pattern_image(160));
  console.push_key(keys::kEnter);
  const personality::ToneTable tones(shell::resource_path("VARNHOLT.COD"));
  EXPECT_EQ(radiolink::write_pers(radiolink::RadioSetup{"STANDARD LPT1", &tones, kTransferOnly},
                                  radiolink::EditedFile{"ROW.vhx", false, {}}),
            32013);
  // Looks at the last screen that waited for a key; the test for an empty list comes first because
  // back() on an empty vector is undefined.
  const bool box_seen =
      !console.screens_at_waits().empty() &&
      console.screens_at_waits().back().shows("ERROR: Cannot open program window");
  EXPECT_TRUE(box_seen);
  EXPECT_EQ(radios.models(), "");
  EXPECT_EQ(console.pending(), 0u);
}

}  // namespace
