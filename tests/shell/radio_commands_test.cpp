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
#include "tests/shell/temp_dir.h"

namespace {

using platform::HeadlessConsole;
namespace keys = platform::keys;

// The transfer alone, without the check, backup and verify steps around it.
const radiolink::ProgrammingChoices kTransferOnly{false, radiolink::StepPolicy::never,
                                                  radiolink::StepPolicy::never};

std::vector<char> file_bytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::uint8_t> pattern_image(std::size_t size) {
  std::vector<std::uint8_t> image(size);
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 29 + 7);
  return image;
}

// Every transfer gets a lock-step radio of the model it asks for, holding `image`; the models
// asked for are noted.
class SimulatedRadios {
 public:
  explicit SimulatedRadios(std::vector<std::uint8_t> image) : image_(std::move(image)) {
    platform::set_port_provider([this](const platform::PortRequest& request) {
      models_ += request.model;
      std::unique_ptr<platform::PortIo> port;
      if (request.model == 'M') {
        port = std::make_unique<sim::EepromRadioPort>(sim::EepromChip(image_),
                                                      sim::Pacing::lock_step, request.base_address);
      } else {
        const auto frames =
            request.model == 'S' ? sim::FrameLength::long_frames : sim::FrameLength::short_frames;
        port = std::make_unique<sim::ClockedRadioPort>(sim::ClockedRadio(frames, image_),
                                                       request.base_address);
      }
      return platform::PortOpening{std::move(port), {}};
    });
  }
  ~SimulatedRadios() { platform::set_port_provider({}); }
  const std::string& models() const { return models_; }

 private:
  std::vector<std::uint8_t> image_;
  std::string models_;
};

struct ReadCase {
  const char* keys;  // typed into "mob_port"
  personality::ImageModel codec;
  char transfer_model;
};

class ReadRadio : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadRadio, TheModelLetterPicksTransferAndCodec) {
  const ReadCase& c = GetParam();
  TempDir dir;
  shell::the_setup() = shell::SetupRecord{};
  const std::vector<std::uint8_t> image = pattern_image(personality::image_size(c.codec));
  SimulatedRadios radios(image);

  HeadlessConsole console;
  console.push_key(keys::kEnter);  // version window
  console.push_key(platform::Key{19, 'r'});
  console.type("RADIO");
  console.push_key(keys::kEnter);
  console.type(c.keys);
  console.push_keys({keys::kEnter,  // mob_port done
                     keys::kEnter,  // the start key in the transfer window
                     keys::kEnter,  // " Routine complete"
                     platform::Key{45, 'x'}});
  EXPECT_EQ(shell::run_program(console), 0);
  EXPECT_EQ(radios.models(), std::string(1, c.transfer_model));

  // The file is what the codec of that model makes of the image.
  const personality::ToneTable tones(shell::resource_path("VARNHOLT.COD"));
  personality::Personality expected{};
  ASSERT_EQ(personality::decode_read_image(c.codec, "EXPECT.vhx", tones, expected, "TEMPRD.MAX"),
            1);
  std::vector<char> want = file_bytes("EXPECT.vhx");
  std::vector<char> got = file_bytes("RADIO.vhx");
  ASSERT_EQ(got.size(), 864u);
  // The file names differ; everything after them is the same.
  EXPECT_TRUE(std::equal(got.begin() + 13, got.end(), want.begin() + 13));
  EXPECT_EQ(file_bytes("TEMPRD.MAX"), std::vector<char>(image.begin(), image.end()));
}

INSTANTIATE_TEST_SUITE_P(Models, ReadRadio,
                         ::testing::Values(ReadCase{"m", personality::ImageModel::M, 'M'},
                                           ReadCase{"p", personality::ImageModel::P, 'P'},
                                           ReadCase{"s", personality::ImageModel::S, 'S'},
                                           ReadCase{"w", personality::ImageModel::SW, 'S'}));

// The kit as the program sets it up, for calling a command directly.
class ProgramKit {
 public:
  ProgramKit() {
    kit::vv_init();
    kit::ProgramHandles& handles = kit::program_handles();
    handles.function_list = shell::function_list.data();
    handles.help_file = kit::help_mf(shell::resource_path("varnholt.hlp").c_str(), 0);
    const std::string text = shell::resource_path("varnholt.txt");
    int lines = 0;
    int width = 0;
    kit::mf_size(text.c_str(), &lines, &width);
    handles.text_file = kit::mf_def(lines, width);
    kit::mf_rd(text.c_str(), handles.text_file);
    const kit::LoadCheck check{handles.function_list, shell::program_data_types(),
                               handles.text_file, handles.help_file};
    handles.form_library = kit::dl_open(shell::resource_path("varnholt.vvd").c_str(), &check);
  }
  ~ProgramKit() {
    kit::ProgramHandles& handles = kit::program_handles();
    kit::dl_close(handles.form_library);
    kit::mf_free(handles.text_file);
    kit::vv_exit();
    handles = kit::ProgramHandles{};
  }
  ProgramKit(const ProgramKit&) = delete;
  ProgramKit& operator=(const ProgramKit&) = delete;
};

struct RowCase {
  char letter;
  bool help_line_rewritten;
};

class WritePers : public ::testing::TestWithParam<RowCase> {};

TEST_P(WritePers, RowTwentyFourAfterAClockedWriteEvenWhenAbandoned) {
  const RowCase& c = GetParam();
  TempDir dir;
  HeadlessConsole console;
  ProgramKit program_kit;
  ASSERT_NE(kit::program_handles().form_library, nullptr) << kit::last_error();
  SimulatedRadios radios(pattern_image(160));
  personality::personality_reset(personality::the_personality(), "ROW.vhx", "136 - 174 Mhz");
  screen::put_text("something else on the bottom row", 7, 24, 0);

  console.push_key(*platform::key_for_character(c.letter));
  console.push_keys({keys::kEnter, keys::kEsc});  // the model, then Esc at the start key
  const personality::ToneTable tones(shell::resource_path("VARNHOLT.COD"));
  EXPECT_EQ(radiolink::write_pers(radiolink::RadioSetup{"STANDARD LPT1", &tones, kTransferOnly}), 32013);
  const std::string row = HeadlessConsole::row_text(24);
  if (c.help_line_rewritten) {
    EXPECT_EQ(row.substr(0, sizeof radiolink::kEditorHelpLine - 1), radiolink::kEditorHelpLine);
    EXPECT_EQ(HeadlessConsole::cell(24, 0).attribute, 0x1E);
  } else {
    EXPECT_EQ(row.substr(0, 32), "something else on the bottom row");
  }
}

INSTANTIATE_TEST_SUITE_P(Models, WritePers,
                         ::testing::Values(RowCase{'m', false}, RowCase{'p', true},
                                           RowCase{'s', true}, RowCase{'w', true}));

TEST(ProgramFile, AFileThatVanishedIsRefusedWithNoTransfer) {
  TempDir dir;
  HeadlessConsole console;
  SimulatedRadios radios(pattern_image(128));
  console.push_key(keys::kEnter);  // the message box
  const personality::ToneTable tones(shell::resource_path("VARNHOLT.COD"));
  radiolink::program_file("GONE.vhx", radiolink::RadioSetup{"STANDARD LPT1", &tones, kTransferOnly});
  EXPECT_EQ(console.pending(), 0u);
  EXPECT_EQ(radios.models(), "");
  EXPECT_FALSE(std::filesystem::exists("TEMPWRT.MAX"));
}

TEST(ProgramFile, NoAtTheCheckSendsNothing) {
  TempDir dir;
  HeadlessConsole console;
  ProgramKit program_kit;
  SimulatedRadios radios(pattern_image(128));
  personality::Personality& p = personality::the_personality();
  personality::personality_reset(p, "ODD.vhx", "136 - 174 Mhz");
  std::memcpy(p.power.rx_on_time, "50", 3);  // a 'P' radio keeps 130 to 200
  ASSERT_TRUE(personality::personality_save(p, "ODD.vhx"));
  console.push_keys({platform::Key{25, 'p'}, keys::kEnter, platform::Key{49, 'n'}});
  const personality::ToneTable tones(shell::resource_path("VARNHOLT.COD"));
  radiolink::program_file("ODD.vhx", radiolink::RadioSetup{"STANDARD LPT1", &tones});
  EXPECT_EQ(console.pending(), 0u);
  EXPECT_EQ(radios.models(), "") << "no transfer";
  EXPECT_FALSE(std::filesystem::exists("TEMPWRT.MAX"));
  EXPECT_FALSE(std::filesystem::exists("varnholt.log"));
}

TEST(ProgramFile, AnOldFileTakesTheDefaultOptionsNotWhatMemoryHeld) {
  TempDir dir;
  HeadlessConsole console;
  ProgramKit program_kit;
  // A file of the oldest layout: channel records and a few options, no scan options, no Beep On.
  std::vector<char> old_file(738, '\0');
  std::memcpy(&old_file[11], "150.0000", 8);
  std::memcpy(&old_file[724], "136 - 174 Mhz", 13);
  {
    std::ofstream out("OLD.vhx", std::ios::binary);
    out.write(old_file.data(), static_cast<std::streamsize>(old_file.size()));
  }
  // What an earlier personality left in memory.
  personality::Personality& p = personality::the_personality();
  p.main.beep_on = 0;
  std::memcpy(p.scan.scan_wait, "9", 2);

  sim::ClockedRadioPort radio(
      sim::ClockedRadio(sim::FrameLength::long_frames, std::vector<std::uint8_t>(160, 0)));
  platform::set_port_provider(sim::lending_provider(radio));
  console.push_keys({platform::Key{31, 's'}, keys::kEnter,  // the model
                     keys::kEnter,                          // the start key
                     keys::kEnter});                        // " Routine complete"
  const personality::ToneTable tones(shell::resource_path("VARNHOLT.COD"));
  radiolink::program_file("OLD.vhx", radiolink::RadioSetup{"STANDARD LPT1", &tones, kTransferOnly});
  platform::set_port_provider({});

  const std::vector<std::uint8_t>& memory = radio.radio().memory();
  EXPECT_EQ(memory[115] & 0x80, 0) << "Beep On, the default of a new personality";
  EXPECT_EQ(memory[128] >> 4, 4) << "scan wait, the default of a new personality";
  EXPECT_EQ(console.pending(), 0u);
}

class PointerWatchingConsole final : public platform::Console {
 public:
  PointerWatchingConsole() { platform::install_console(this); }
  ~PointerWatchingConsole() override { platform::install_console(nullptr); }
  std::deque<platform::Key> keys;
  std::vector<bool> pointer_shown_at_waits;
  void present() override {}
  platform::InputEvent wait_event() override {
    pointer_shown_at_waits.push_back(kit::mouse_shown());
    if (keys.empty()) throw platform::ScriptExhausted();
    const platform::Key key = keys.front();
    keys.pop_front();
    return {platform::InputEvent::Kind::key, key, {}};
  }
  bool key_ready() override { return !keys.empty(); }
  platform::MouseState mouse_state() override { return {}; }
  bool mouse_present() override { return false; }
  void set_mouse_enabled(bool) override {}
  int video_mode() override { return platform::kColourTextMode; }
};

TEST(ProgramFile, EncoderFailureHidesThePointerForModelMOnly) {
  for (char letter : {'m', 'p', 's'}) {
    TempDir dir;
    PointerWatchingConsole console;
    ProgramKit program_kit;
    ASSERT_NE(kit::program_handles().form_library, nullptr) << kit::last_error();
    SimulatedRadios radios(pattern_image(160));
    personality::Personality& p = personality::the_personality();
    personality::personality_reset(p, "ONE.vhx", "136 - 174 Mhz");
    ASSERT_TRUE(personality::personality_save(p, "ONE.vhx"));
    std::filesystem::create_directory("TEMPWRT.MAX");  // the encoder cannot create its file
    console.keys = {*platform::key_for_character(letter), keys::kEnter, keys::kEnter};
    const personality::ToneTable tones(shell::resource_path("VARNHOLT.COD"));
    radiolink::program_file("ONE.vhx", radiolink::RadioSetup{"STANDARD LPT1", &tones, kTransferOnly});
    EXPECT_TRUE(console.keys.empty()) << letter;
    EXPECT_EQ(radios.models(), "") << "no transfer";
    ASSERT_FALSE(console.pointer_shown_at_waits.empty());
    EXPECT_EQ(console.pointer_shown_at_waits.back(), letter != 'm') << letter;
    EXPECT_TRUE(kit::mouse_shown());
  }
}

TEST(WritePersWithoutItsForm, SaysTheWindowCannotBeOpenedAndProgramsNothing) {
  TempDir dir;
  HeadlessConsole console;
  ProgramKit program_kit;
  // A library that lacks "mob_port".
  kit::ProgramHandles& handles = kit::program_handles();
  kit::dl_close(handles.form_library);
  handles.form_library = kit::dl_open_text(
      "[windows.other]\ntexts = [ { at = [0, 0], text = \"x\" } ]\n", "small.vvd");
  ASSERT_NE(handles.form_library, nullptr) << kit::last_error();
  SimulatedRadios radios(pattern_image(160));
  bool box_seen = false;
  struct Watch final : platform::Console {
    HeadlessConsole& inner;
    bool& seen;
    Watch(HeadlessConsole& c, bool& s) : inner(c), seen(s) {}
    void present() override {}
    platform::InputEvent wait_event() override {
      std::string screen;
      for (int row = 0; row < 25; ++row) screen += HeadlessConsole::row_text(row);
      seen = screen.find("ERROR: Cannot open program window") != std::string::npos;
      return inner.wait_event();
    }
    bool key_ready() override { return inner.key_ready(); }
    platform::MouseState mouse_state() override { return {}; }
    bool mouse_present() override { return false; }
    void set_mouse_enabled(bool) override {}
    int video_mode() override { return platform::kColourTextMode; }
  } watch(console, box_seen);
  platform::install_console(&watch);
  console.push_key(keys::kEnter);
  const personality::ToneTable tones(shell::resource_path("VARNHOLT.COD"));
  EXPECT_EQ(radiolink::write_pers(radiolink::RadioSetup{"STANDARD LPT1", &tones, kTransferOnly}), 32013);
  platform::install_console(&console);
  EXPECT_TRUE(box_seen);
  EXPECT_EQ(radios.models(), "");
  EXPECT_EQ(console.pending(), 0u);
}

}  // namespace
