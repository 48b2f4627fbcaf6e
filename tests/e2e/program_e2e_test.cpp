// varnholt in a real terminal (tmux), as a technician uses it: the first start, a new
// personality typed in the channel editor, programming a simulated radio and reading it back for
// every model, a machine without a parallel port, the mouse, and SIGTERM in the middle of an
// edit. Every test runs in a fresh directory of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "personality/personality.h"
#include "personality/radio_image.h"
#include "personality/tone_table.h"
#include "tests/e2e/screen_capture.h"
#include "tests/e2e/tmux_session.h"
#include "tests/support/scratch_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using personality::ImageModel;
using personality::Personality;

const std::string kVarnholt = VARNHOLT_PATH;
const std::string kMakeDemoFiles = MAKE_DEMO_FILES_PATH;
const std::string kToneTable = TONE_TABLE_PATH;

// A simulated transfer in lock-step takes a few milliseconds; this leaves room for a loaded
// machine.
constexpr auto kTransferTimeout = 20s;

std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> image_in(const fs::path& path) {
  const std::string bytes = file_bytes(path);
  return {bytes.begin(), bytes.end()};
}

// The four blocks of a personality file; nothing when the file is not 864 bytes.
std::optional<Personality> personality_in(const fs::path& path) {
  const std::string bytes = file_bytes(path);
  if (bytes.size() != personality::kPersonalityFileSize) return std::nullopt;
  Personality p{};
  std::memcpy(&p, bytes.data(), sizeof p);
  return p;
}

// The NUL-terminated text at `offset` of the file's bytes.
std::string text_at(const std::string& bytes, std::size_t offset) {
  if (offset >= bytes.size()) return {};
  return std::string(bytes.c_str() + offset);
}

double number_in(const char* text) {
  return std::strtod(text, nullptr);
}

// The whole main menu is up, nothing drawn over it (whatever width its longest entry gives it).
bool menu_is_up(const std::string& screen) {
  for (const char* line : {"║ Edit personality ", "║ Read radio ", "║ Setup ", "║ Exit "}) {
    if (screen.find(line) == std::string::npos) return false;
  }
  return true;
}

// An xterm SGR mouse report, at a cell counted from 0 as the screen's rows and columns are.
std::string mouse_report(int button, int row, int col, bool press) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" +
         std::to_string(row + 1) + (press ? "M" : "m");
}

// The lines of a text file.
std::vector<std::string> lines_in(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ProgramE2e : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::tmux_available()) GTEST_SKIP() << "tmux is not installed";
    std::string pattern = (test_support::scratch_parent() / "varnholt-e2e-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    session_.kill();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // The program as the pane's own process, so that its exit status is the pane's. Its simulated
  // radios clock in lock-step with the program (no test here is about the radio's pace), so
  // that a transfer ends at once instead of after the two seconds a technician waits.
  void start(const std::string& arguments = "--simulate") {
    ASSERT_TRUE(session_.start("exec " + kVarnholt + " " + arguments, dir_.string(),
                               {"VARNHOLT_SIMULATED_CLOCK=lock-step"}));
  }
  void make_demo_files() {
    ASSERT_EQ(std::system((kMakeDemoFiles + " " + dir_.string() + " >/dev/null").c_str()), 0);
  }

  testing::AssertionResult shows(const std::string& text, std::chrono::milliseconds timeout = 5s) {
    if (session_.wait_for_text(text, timeout)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the screen never showed \"" << text << "\":\n"
                                       << session_.screen_text();
  }
  testing::AssertionResult stops_showing(const std::string& text,
                                         std::chrono::milliseconds timeout = 5s) {
    if (session_.wait_for([&](const std::string& s) { return s.find(text) == std::string::npos; },
                          timeout))
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << text << "\" stayed on the screen:\n"
                                       << session_.screen_text();
  }
  testing::AssertionResult menu_comes_back(std::chrono::milliseconds timeout = 5s) {
    if (session_.wait_for(menu_is_up, timeout)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the main menu did not come back:\n"
                                       << session_.screen_text();
  }
  testing::AssertionResult file_appears(const fs::path& path) {
    if (session_.wait_for([&](const std::string&) { return fs::exists(path); }))
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << path << " was never written:\n" << session_.screen_text();
  }
  testing::AssertionResult ends_with_status_0() {
    if (!session_.wait_for_exit()) {
      return testing::AssertionFailure() << "the program did not end:\n" << session_.screen_text();
    }
    if (session_.exit_status() != 0) {
      return testing::AssertionFailure() << "exit status " << session_.exit_status();
    }
    return testing::AssertionSuccess();
  }

  // From the version window to the main menu.
  void past_the_version_window() {
    ASSERT_TRUE(shows("Press a key to go on"));
    session_.send_key("Space");
    ASSERT_TRUE(menu_comes_back());
  }
  // Types into the current field: its first character replaces the whole text.
  void type(const std::string& text) {
    if (!text.empty()) session_.send_literal(text);
  }
  void press(const std::string& key, int times) {
    for (int i = 0; i < times; ++i) session_.send_key(key);
  }
  // The screen row that shows `text` (a main menu entry, wherever the entries above put it).
  int menu_row(const std::string& text) {
    const std::string screen = session_.screen_text();
    const std::size_t at = screen.find(text);
    return static_cast<int>(
        std::count(screen.begin(), screen.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  }
  void click(int row, int col) {
    session_.send_literal(mouse_report(0, row, col, true));
    session_.send_literal(mouse_report(0, row, col, false));
  }
  void move_mouse(int row, int col) { session_.send_literal(mouse_report(35, row, col, true)); }
  // A notice that ends a transfer, and the key that dismisses it.
  void acknowledge(const std::string& notice) {
    ASSERT_TRUE(shows(notice, kTransferTimeout));
    session_.send_key("Space");
    ASSERT_TRUE(stops_showing(notice));
  }
  // Settings in varnholt.toml before the program starts.
  void write_settings(const std::string& text) {
    std::ofstream out(dir_ / "varnholt.toml");
    out << text;
  }

  TmuxSession session_;
  fs::path dir_;
};

// ---- the first start ----

TEST_F(ProgramE2e, FirstStartShowsTheVersionThenTheMenuAndExitWritesTheSetup) {
  start();
  ASSERT_TRUE(shows("Field programmer for VHF and UHF radios"));
  past_the_version_window();

  session_.send_key("S");
  ASSERT_TRUE(shows("Setup ═"));
  EXPECT_TRUE(shows("Port        : STANDARD LPT1"));
  EXPECT_TRUE(shows("Band split  : 136 - 174 Mhz"));
  session_.send_key("Escape");
  ASSERT_TRUE(menu_comes_back());

  session_.send_key("v");  // hot keys in either case
  ASSERT_TRUE(shows("Version 1.0.0"));
  session_.send_key("Enter");
  ASSERT_TRUE(menu_comes_back());

  session_.send_key("X");
  ASSERT_TRUE(ends_with_status_0());
  EXPECT_EQ(file_bytes(dir_ / "varnholt.cfg").size(), 117u);
}

// ---- a new personality ----

// Where the personality file keeps channel 1's frequencies.
constexpr std::size_t kChannel1TxFreq = 28 + 11;
constexpr std::size_t kChannel1RxFreq = 28 + 28;

TEST_F(ProgramE2e, NewPersonalityRefusesOutOfBandFrequenciesAndDoneWritesTheFile) {
  start();
  past_the_version_window();
  session_.send_key("N");
  ASSERT_TRUE(shows("File name:"));
  type("FIRST");
  session_.send_key("Enter");
  ASSERT_TRUE(shows("File: FIRST.vhx"));
  ASSERT_TRUE(shows("Band split: 136 - 174 Mhz"));

  // Channel 1: label, then Tx Freq; Enter goes field by field.
  session_.send_key("Enter");
  type("135.99");
  session_.send_key("Enter");
  ASSERT_TRUE(shows("ERROR: Frequency too low"));
  session_.send_key("Space");
  ASSERT_TRUE(stops_showing("PRESS A KEY"));
  press("BSpace", 6);  // the cursor stayed in the field, after its text
  type("151.625");
  session_.send_keys({"Enter", "Enter", "Enter"});  // Tx VT, I, Rx Freq
  type("180");
  session_.send_key("F10");  // the current field is checked before Done
  ASSERT_TRUE(shows("ERROR: Frequency too high"));
  session_.send_key("Space");
  ASSERT_TRUE(stops_showing("PRESS A KEY"));
  EXPECT_TRUE(shows("File: FIRST.vhx")) << "the editor stays after a refusal";
  EXPECT_FALSE(fs::exists(dir_ / "FIRST.vhx"));
  press("BSpace", 3);
  type("156.8");
  session_.send_key("F10");
  ASSERT_TRUE(menu_comes_back());

  const std::string bytes = file_bytes(dir_ / "FIRST.vhx");
  ASSERT_EQ(bytes.size(), 864u);
  EXPECT_EQ(text_at(bytes, 0), "FIRST.vhx");
  EXPECT_EQ(text_at(bytes, kChannel1TxFreq), "151.625");
  EXPECT_EQ(text_at(bytes, kChannel1RxFreq), "156.8");
  session_.send_key("x");
  EXPECT_TRUE(ends_with_status_0());
}

// ---- a county fire department's personality, built with the editor's own keys ----

// Where the personality file keeps a channel: the 48-byte channel records from offset 28.
std::size_t channel_at(int n) {
  return 28 + static_cast<std::size_t>(n - 1) * 48;
}

TEST_F(ProgramE2e, ACountyPersonalityIsBuiltWithTypedTonesCapitalsAndCopiedRows) {
  start();
  past_the_version_window();
  session_.send_key("N");
  ASSERT_TRUE(shows("File name:"));
  type("cofire");  // capitals only: entered as COFIRE
  session_.send_key("Enter");
  ASSERT_TRUE(shows("File: COFIRE.vhx"));

  // Channel 1, field by field with Enter: label, Tx Freq, Tx VT, I, Rx Freq, Rx VT, I, C, S, L.
  type("dispatch");
  session_.send_key("Enter");
  type("154.43");
  session_.send_key("Enter");
  type("156.7");  // the tone, typed
  session_.send_keys({"Enter", "Enter"});
  type("154.43");
  session_.send_key("Enter");
  type("156.7");
  ASSERT_TRUE(shows("DISPATCH  154.43     156.7"));
  press("Enter", 4);  // to channel 1's L
  // Channels 2 to 10: channel 1 copied (F5) and put into each (F6), then its label and transmit
  // frequency typed over.
  session_.send_key("F5");
  session_.send_key("Enter");
  const char* frequencies[] = {"154.07", "154.13", "154.19", "154.25", "154.28",
                               "154.31", "153.77", "153.89", "153.83"};
  for (int n = 2; n <= 10; ++n) {
    session_.send_key("F6");
    type("fire " + std::to_string(n));
    session_.send_key("Enter");
    type(frequencies[n - 2]);
    if (n < 10) press("Enter", 9);  // on to the next channel's label
  }
  ASSERT_TRUE(shows("FIRE 10   153.83     156.7"));

  // Tab goes to the option buttons; Shift+Tab comes back to channel 10's Tx Freq.
  session_.send_key("Tab");
  session_.send_key("Enter");
  ASSERT_TRUE(shows("Scan Wait (sec)"));
  session_.send_keys({"Tab", "Tab"});
  type("1");  // scan enable channel
  session_.send_key("F10");
  ASSERT_TRUE(stops_showing("Scan Wait (sec)"));
  session_.send_key("BTab");
  ASSERT_TRUE(session_.wait_for([&](const std::string&) {
    return session_.display("#{cursor_y} #{cursor_x}") == "12 16";
  })) << "the cursor stands in channel 10's Tx Freq: "
      << session_.display("#{cursor_y} #{cursor_x}");

  // Esc asks before the changes go; N comes back, F10 saves and the menu says so.
  session_.send_key("Escape");
  ASSERT_TRUE(shows("Discard the changes to COFIRE.vhx (Y/N)?"));
  session_.send_key("n");
  ASSERT_TRUE(stops_showing("Discard the changes"));
  session_.send_key("F10");
  ASSERT_TRUE(menu_comes_back());
  ASSERT_TRUE(shows("COFIRE.vhx saved"));
  session_.send_key("Down");
  ASSERT_TRUE(stops_showing("COFIRE.vhx saved"));

  const std::string bytes = file_bytes(dir_ / "COFIRE.vhx");
  ASSERT_EQ(bytes.size(), 864u);
  EXPECT_EQ(text_at(bytes, channel_at(1) + 2), "DISPATCH");
  EXPECT_EQ(text_at(bytes, channel_at(1) + 21), "156.7");
  EXPECT_EQ(text_at(bytes, channel_at(1) + 38), "156.7");
  for (int n = 2; n <= 10; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(static_cast<int>(bytes[channel_at(n)]), n) << "the channel keeps its number";
    EXPECT_EQ(text_at(bytes, channel_at(n) + 2), "FIRE " + std::to_string(n));
    EXPECT_EQ(text_at(bytes, channel_at(n) + 11), frequencies[n - 2]);
    EXPECT_EQ(text_at(bytes, channel_at(n) + 21), "156.7");
    EXPECT_EQ(text_at(bytes, channel_at(n) + 28), "154.43");
  }
  EXPECT_EQ(text_at(bytes, channel_at(11) + 2), "CHAN 11");

  // Opened again, changed and left with Esc and Y: the file stays as it was.
  session_.send_key("E");
  ASSERT_TRUE(shows("CHOOSE:"));
  session_.send_key("Enter");
  ASSERT_TRUE(shows("File: COFIRE.vhx"));
  session_.send_key("F8");  // channel 1 cleared
  ASSERT_TRUE(shows(" 1  CHAN 1 "));
  session_.send_key("Escape");
  ASSERT_TRUE(shows("Discard the changes to COFIRE.vhx (Y/N)?"));
  session_.send_key("y");
  ASSERT_TRUE(menu_comes_back());
  EXPECT_EQ(file_bytes(dir_ / "COFIRE.vhx"), bytes);

  session_.send_key("x");
  EXPECT_TRUE(ends_with_status_0());
}

// ---- programming a simulated radio and reading it back ----

struct Frequencies {
  const char* tx;
  const char* rx;
};

// What each model's image keeps, beyond the frequencies, VT tones, band, CCT, Tx Hang, Tx Lock,
// Mk Idle and Tone A/B that every model keeps.
enum Kept : unsigned {
  kMonitorInhibit = 1 << 0,
  kBeepOn = 1 << 1,
  kPowerSave = 1 << 2,     // power save, on and off times, delay
  kScanTimes = 1 << 3,     // scan wait, look back, scan speed
  kScanChoices = 1 << 4,   // scan enable and priority channels, the four scan flags
  kChannelFlags = 1 << 5,  // the two "I" flags, S and L
  kCFlag = 1 << 6,
};

struct ModelCase {
  const char* name;
  const char* model_key;    // typed in "mob_port"
  const char* model_shown;  // what "mob_port" then shows
  char memory;              // SIMRADIO.<memory>
  ImageModel image_model;
  bool uhf;
  Frequencies channels[3];
  unsigned kept;
};

void PrintTo(const ModelCase& c, std::ostream* out) {
  *out << c.name;
}

// Channel 3 of the VHF and 'P' cases receives only. A UHF frequency on an odd multiple of
// 6.25 kHz needs five decimals; 'S'+'W' alone keeps a 5 kHz raster on UHF.
constexpr unsigned kSKeeps =
    kMonitorInhibit | kBeepOn | kPowerSave | kScanTimes | kScanChoices | kChannelFlags;

// clang-format off
const ModelCase kModelCases[] = {
  {"M", "m", "M  radio (serial EEPROM)", 'M', ImageModel::M, false,
   {{"151.625", "156.8"}, {"150.005", "154.115"}, {"", "162.55"}}, kScanTimes},
  {"P", "p", "P  radio (short frames)", 'P', ImageModel::P, true,
   {{"460.125", "465.125"}, {"450.00625", "455.00625"}, {"", "462.5625"}},
   kMonitorInhibit | kPowerSave},
  {"S", "s", "S  radio (long frames)", 'S', ImageModel::S, false,
   {{"151.625", "156.8"}, {"150.005", "154.115"}, {"", "162.55"}}, kSKeeps},
  {"SW", "w", "W  S radio, W variant", 'S', ImageModel::SW, true,
   {{"460.125", "465.125"}, {"450.005", "455.005"}, {"450.00625", "455.00625"}},
   kSKeeps | kCFlag},
};
// clang-format on

class RadioRoundTrip : public ProgramE2e, public testing::WithParamInterface<ModelCase> {
 protected:
  // The setup's band split is the band of a new personality.
  void choose_uhf_band() {
    session_.send_key("S");
    ASSERT_TRUE(shows("Band split  : 136 - 174 Mhz"));
    session_.send_keys({"Tab", "Space"});
    ASSERT_TRUE(shows("Band split  : 400 - 520 Mhz"));
    session_.send_key("F10");
    ASSERT_TRUE(menu_comes_back());
  }

  // The same personality for every model, typed field by field as the editor orders them (label,
  // Tx Freq, Tx VT, I, Rx Freq, Rx VT, I, C, S, L); every option value is one that each model
  // that keeps it can hold. Ends on the Program Radio button.
  void type_the_personality(const ModelCase& c) {
    session_.send_key("Enter");
    type(c.channels[0].tx);
    session_.send_keys({"Enter", "Space", "Enter", "Space", "Enter"});  // Tx VT 67.0, I on
    type(c.channels[0].rx);
    session_.send_keys({"Enter", "Space", "Space", "Enter", "Space"});  // Rx VT 69.3, I on
    session_.send_keys(
        {"Enter", "Enter", "Space", "Enter", "Space", "Enter"});  // C stays, S and L on
    // Channel 2: C off.
    session_.send_key("Enter");
    type(c.channels[1].tx);
    session_.send_keys({"Enter", "Enter", "Enter"});
    type(c.channels[1].rx);
    session_.send_keys({"Enter", "Enter", "Enter", "Space", "Enter", "Enter", "Enter"});
    // Channel 3.
    session_.send_key("Enter");
    type(c.channels[2].tx);
    session_.send_keys({"Enter", "Enter", "Enter"});
    type(c.channels[2].rx);
    press("Enter", 6);  // to channel 4's label
    ASSERT_TRUE(shows(std::string(c.channels[2].rx)));
    // Straight down the label column to CCT, then the general options.
    press("Down", 13);
    type("120");
    for (int flag = 0; flag < 5; ++flag) session_.send_keys({"Tab", "Space"});
    ASSERT_TRUE(shows("Beep On: OFF"));
    ASSERT_TRUE(shows("CCT: 120"));

    session_.send_keys({"Tab", "Enter"});
    ASSERT_TRUE(shows("Scan Wait (sec)"));
    type("3");
    session_.send_key("Tab");
    type("2");
    session_.send_key("Tab");
    type("3");  // scan enable channel
    session_.send_key("Tab");
    type("500");
    session_.send_key("Tab");
    type("2");  // priority channel
    for (int flag = 0; flag < 4; ++flag) session_.send_keys({"Tab", "Space"});
    ASSERT_TRUE(shows("Scan w / VT          :   OFF"));
    session_.send_key("F10");
    ASSERT_TRUE(stops_showing("Scan Wait (sec)"));

    session_.send_keys({"Tab", "Enter"});
    ASSERT_TRUE(shows("Rx On Time (msec)"));
    session_.send_keys({"Space", "Tab"});
    type("150");
    session_.send_key("Tab");
    type("300");
    session_.send_key("Tab");
    type("3");
    session_.send_key("F10");
    ASSERT_TRUE(stops_showing("Rx On Time (msec)"));

    session_.send_keys({"Tab", "Enter"});
    ASSERT_TRUE(shows("Tone A (Hz)"));
    type("123.4");
    session_.send_key("Tab");
    type("88.5");
    session_.send_key("F10");
    ASSERT_TRUE(stops_showing("Tone A (Hz)"));
    session_.send_key("Tab");
  }

  void choose_model(const ModelCase& c) {
    ASSERT_TRUE(shows("Radio model"));
    type(c.model_key);
    ASSERT_TRUE(shows(std::string("Model : ") + c.model_shown));
    session_.send_key("Enter");
  }

  // Between the model and the write: the check's window when the radio would change a value
  // (Y programs anyway), then for 'P' and 'S' the backup question; a backup is read first.
  void past_the_check_and_backup(const ModelCase& c, bool backup) {
    ASSERT_TRUE(session_.wait_for([](const std::string& screen) {
      return screen.find("Check before programming") != std::string::npos ||
             screen.find("into backups/ before programming") != std::string::npos ||
             screen.find("0% Complete") != std::string::npos;
    })) << session_.screen_text();
    if (session_.screen_text().find("Check before programming") != std::string::npos) {
      session_.send_key("y");
      ASSERT_TRUE(stops_showing("Check before programming"));
    }
    if (c.memory == 'M') return;
    ASSERT_TRUE(shows("into backups/ before programming (Y/N)?"));
    session_.send_key(backup ? "y" : "n");
    if (!backup) return;
    ASSERT_TRUE(shows("Backup: RT.vhx"));
    session_.send_key("Space");
    ASSERT_TRUE(stops_showing("Backup: RT.vhx", kTransferTimeout));
  }

  // The write: a key starts it; 'P' and 'S' end with " Routine complete" and the verify
  // question, 'M' with its verify pass's result.
  void run_the_write(const ModelCase& c, bool verify) {
    ASSERT_TRUE(shows("0% Complete"));
    session_.send_key("Space");
    if (c.memory == 'M') {
      ASSERT_NO_FATAL_FAILURE(acknowledge(" Verified: the radio holds RT.vhx"));
      return;
    }
    ASSERT_TRUE(shows("Routine complete", kTransferTimeout));
    session_.send_key("Space");
    ASSERT_TRUE(shows("Read the radio back to verify RT.vhx (Y/N)?"));
    session_.send_key(verify ? "y" : "n");
    if (!verify) return;
    ASSERT_TRUE(shows("Verify: RT.vhx"));
    session_.send_key("Space");
    ASSERT_NO_FATAL_FAILURE(acknowledge(" Verified: the radio holds RT.vhx"));
  }

  // The transfer window: a key starts it, " Routine complete" ends it, a key dismisses that.
  void run_the_transfer() {
    ASSERT_TRUE(shows("0% Complete"));
    session_.send_key("Space");
    ASSERT_TRUE(shows("Routine complete", kTransferTimeout));
    session_.send_key("Space");
    ASSERT_TRUE(stops_showing("Routine complete"));
  }
};

// The channels and options the model keeps read back as they were typed.
void expect_kept(const Personality& typed, const Personality& read, unsigned kept) {
  EXPECT_STREQ(read.main.band_split, typed.main.band_split);
  for (int i = 0; i < personality::PersonalityMain::kChannelCount; ++i) {
    const personality::Channel& t = typed.main.channels[i];
    const personality::Channel& r = read.main.channels[i];
    SCOPED_TRACE("channel " + std::to_string(i + 1));
    EXPECT_DOUBLE_EQ(number_in(r.tx_freq), number_in(t.tx_freq)) << r.tx_freq;
    EXPECT_DOUBLE_EQ(number_in(r.rx_freq), number_in(t.rx_freq)) << r.rx_freq;
    EXPECT_STREQ(r.tx_vt, t.tx_vt);
    EXPECT_STREQ(r.rx_vt, t.rx_vt);
    if (kept & kChannelFlags) {
      EXPECT_EQ(r.tx_i_flag, t.tx_i_flag);
      EXPECT_EQ(r.rx_i_flag, t.rx_i_flag);
      EXPECT_EQ(r.s_flag, t.s_flag);
      EXPECT_EQ(r.l_flag, t.l_flag);
    }
    if (kept & kCFlag) {
      EXPECT_EQ(r.c_flag, t.c_flag);
    }
  }
  EXPECT_EQ(read.main.cct, typed.main.cct);
  EXPECT_EQ(read.main.tx_hang, typed.main.tx_hang);
  EXPECT_EQ(read.main.tx_lock, typed.main.tx_lock);
  EXPECT_EQ(read.main.mk_idle, typed.main.mk_idle);
  if (kept & kMonitorInhibit) {
    EXPECT_EQ(read.main.monitor_inhibit, typed.main.monitor_inhibit);
  }
  if (kept & kBeepOn) {
    EXPECT_EQ(read.main.beep_on, typed.main.beep_on);
  }
  if (kept & kPowerSave) {
    EXPECT_EQ(read.power.power_save, typed.power.power_save);
    EXPECT_EQ(std::atoi(read.power.rx_on_time), std::atoi(typed.power.rx_on_time));
    EXPECT_EQ(std::atoi(read.power.rx_off_time), std::atoi(typed.power.rx_off_time));
    EXPECT_EQ(std::atoi(read.power.ps_delay), std::atoi(typed.power.ps_delay));
  }
  if (kept & kScanTimes) {
    EXPECT_DOUBLE_EQ(number_in(read.scan.scan_wait), number_in(typed.scan.scan_wait));
    EXPECT_DOUBLE_EQ(number_in(read.scan.look_back), number_in(typed.scan.look_back));
    EXPECT_EQ(std::atoi(read.scan.scan_speed), std::atoi(typed.scan.scan_speed));
  }
  if (kept & kScanChoices) {
    EXPECT_EQ(std::atoi(read.scan.scan_enable_ch), std::atoi(typed.scan.scan_enable_ch));
    EXPECT_EQ(std::atoi(read.scan.priority_ch), std::atoi(typed.scan.priority_ch));
    EXPECT_EQ(read.scan.scan_indicator, typed.scan.scan_indicator);
    EXPECT_EQ(read.scan.scan_in_pri, typed.scan.scan_in_pri);
    EXPECT_EQ(read.scan.tx_on_pri, typed.scan.tx_on_pri);
    EXPECT_EQ(read.scan.scan_with_vt, typed.scan.scan_with_vt);
  }
  EXPECT_DOUBLE_EQ(number_in(read.tones.tone_a), number_in(typed.tones.tone_a));
  EXPECT_DOUBLE_EQ(number_in(read.tones.tone_b), number_in(typed.tones.tone_b));
}

TEST_P(RadioRoundTrip, ProgramFromTheEditorAndTheMenuThenReadBack) {
  const ModelCase& c = GetParam();
  const fs::path radio = dir_ / (std::string("SIMRADIO.") + c.memory);
  start();
  past_the_version_window();
  if (c.uhf) {
    ASSERT_NO_FATAL_FAILURE(choose_uhf_band());
  }

  session_.send_key("N");
  ASSERT_TRUE(shows("File name:"));
  type("RT");
  session_.send_key("Enter");
  ASSERT_TRUE(shows("File: RT.vhx"));
  ASSERT_NO_FATAL_FAILURE(type_the_personality(c));

  // The editor's Program Radio button programs what is being edited: no backup, no verify read.
  // RT.vhx is not on disk yet, so it asks first; Y saves it, and the radio holds the file.
  session_.send_key("Enter");
  ASSERT_TRUE(shows("Save RT.vhx first? (Y/N)"));
  session_.send_key("y");
  ASSERT_NO_FATAL_FAILURE(choose_model(c));
  ASSERT_NO_FATAL_FAILURE(past_the_check_and_backup(c, false));
  ASSERT_NO_FATAL_FAILURE(run_the_write(c, false));
  ASSERT_TRUE(shows("TAB = Go to options")) << "the editor's help line is back";
  session_.send_key("F10");
  ASSERT_TRUE(menu_comes_back());

  const std::optional<Personality> typed = personality_in(dir_ / "RT.vhx");
  ASSERT_TRUE(typed.has_value()) << "RT.vhx is an 864-byte personality file";
  EXPECT_STREQ(typed->main.channels[0].tx_freq, c.channels[0].tx);
  EXPECT_STREQ(typed->main.channels[1].rx_freq, c.channels[1].rx);
  EXPECT_STREQ(typed->main.channels[2].rx_freq, c.channels[2].rx);
  EXPECT_STREQ(typed->main.channels[0].tx_vt, " 67.0");
  EXPECT_STREQ(typed->main.channels[0].rx_vt, " 69.3");
  EXPECT_EQ(typed->main.channels[1].c_flag, 0);
  EXPECT_EQ(typed->main.cct, 120);
  EXPECT_STREQ(typed->scan.scan_speed, "500");
  EXPECT_STREQ(typed->power.rx_on_time, "150");
  EXPECT_STREQ(typed->tones.tone_a, "123.4");

  // The radio holds the image of the personality as the encoder makes it.
  const std::vector<std::uint8_t> expected_image =
      personality::encode_image(c.image_model, *typed, personality::ToneTable(kToneTable));
  EXPECT_EQ(image_in(radio), expected_image) << "programmed from the editor";

  // From the menu, into a radio that starts blank: backed up first, verified after.
  fs::remove(radio);
  session_.send_key("W");
  ASSERT_TRUE(shows("CHOOSE:"));
  ASSERT_TRUE(shows(" RT "));
  session_.send_key("Enter");
  ASSERT_NO_FATAL_FAILURE(choose_model(c));
  ASSERT_NO_FATAL_FAILURE(past_the_check_and_backup(c, true));
  ASSERT_NO_FATAL_FAILURE(run_the_write(c, true));
  ASSERT_TRUE(menu_comes_back());
  EXPECT_EQ(image_in(radio), expected_image) << "programmed from the menu";
  EXPECT_FALSE(fs::exists(dir_ / "TEMPWRT.MAX"));
  std::vector<std::string> backups;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_ / "backups")) {
    backups.push_back(entry.path().extension().string());
  }
  std::sort(backups.begin(), backups.end());
  // 'M' backs up every programming, the others only when asked to (here: from the menu).
  const std::ptrdiff_t programmings_backed_up = c.memory == 'M' ? 2 : 1;
  EXPECT_EQ(std::count(backups.begin(), backups.end(), ".img"), programmings_backed_up);
  EXPECT_EQ(std::count(backups.begin(), backups.end(), ".vhx"), programmings_backed_up);

  // Read it back into a new file.
  session_.send_key("R");
  ASSERT_TRUE(shows("Read into file:"));
  type("BACK");
  session_.send_key("Enter");
  ASSERT_NO_FATAL_FAILURE(choose_model(c));
  ASSERT_NO_FATAL_FAILURE(run_the_transfer());
  ASSERT_TRUE(file_appears(dir_ / "BACK.vhx"));
  ASSERT_TRUE(menu_comes_back());
  EXPECT_EQ(image_in(dir_ / "TEMPRD.MAX"), image_in(radio)) << "the image as read";
  const std::vector<std::string> record = lines_in(dir_ / "varnholt.log");
  ASSERT_FALSE(record.empty());
  EXPECT_NE(record.back().find(" read model=" + std::string(c.name) + " file=BACK.vhx "),
            std::string::npos)
      << record.back();

  const std::optional<Personality> read = personality_in(dir_ / "BACK.vhx");
  ASSERT_TRUE(read.has_value());
  EXPECT_STREQ(read->main.file_name, "BACK.vhx");
  expect_kept(*typed, *read, c.kept);

  session_.send_key("X");
  EXPECT_TRUE(ends_with_status_0());
}

INSTANTIATE_TEST_SUITE_P(EveryModel, RadioRoundTrip, testing::ValuesIn(kModelCases),
                         [](const testing::TestParamInfo<ModelCase>& info) {
                           return std::string(info.param.name);
                         });

// ---- programming a technician can trust ----

// COUNTY.vhx holds an Rx On Time of 50 msec, which a 'P' radio cannot hold.
TEST_F(ProgramE2e, APRadioIsCheckedBackedUpProgrammedVerifiedAndRecorded) {
  make_demo_files();
  start();
  past_the_version_window();
  const auto program_county = [&] {
    session_.send_key("W");
    ASSERT_TRUE(shows(" COUNTY "));
    session_.send_key("Enter");
    ASSERT_TRUE(shows("Radio model"));
    type("p");
    ASSERT_TRUE(shows("Model : P  radio (short frames)"));
    session_.send_key("Enter");
    ASSERT_TRUE(shows("Check before programming"));
    ASSERT_TRUE(shows("Power  Rx On Time  50 -> 130 msec"));
  };
  ASSERT_NO_FATAL_FAILURE(program_county());
  session_.send_key("n");
  ASSERT_TRUE(menu_comes_back());
  EXPECT_FALSE(fs::exists(dir_ / "SIMRADIO.P")) << "nothing was sent";
  EXPECT_FALSE(fs::exists(dir_ / "varnholt.log"));

  ASSERT_NO_FATAL_FAILURE(program_county());
  session_.send_key("y");
  ASSERT_TRUE(shows("into backups/ before programming (Y/N)?"));
  session_.send_key("y");
  ASSERT_TRUE(shows("Backup: COUNTY.vhx"));
  session_.send_key("Space");
  ASSERT_TRUE(stops_showing("Backup: COUNTY.vhx", kTransferTimeout));
  ASSERT_TRUE(shows("\u2500 COUNTY.vhx \u2500"));
  ASSERT_TRUE(shows("0% Complete"));
  session_.send_key("Space");
  ASSERT_TRUE(shows("Routine complete", kTransferTimeout));
  session_.send_key("Space");
  ASSERT_TRUE(shows("Read the radio back to verify COUNTY.vhx (Y/N)?"));
  session_.send_key("y");
  ASSERT_TRUE(shows("Verify: COUNTY.vhx"));
  session_.send_key("Space");
  ASSERT_TRUE(shows(" Verified: the radio holds COUNTY.vhx", kTransferTimeout));
  session_.send_key("Space");
  ASSERT_TRUE(menu_comes_back());

  std::vector<std::string> backups;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_ / "backups")) {
    backups.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(backups.size(), 2u);
  const std::vector<std::string> lines = lines_in(dir_ / "varnholt.log");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find(" backup model=P file=COUNTY.vhx "), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(" program model=P file=COUNTY.vhx "), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(" result=verified"), std::string::npos) << lines[2];

  session_.send_key("L");
  ASSERT_TRUE(shows("varnholt.log"));
  // The columns read first: time, action, model, file, result.
  ASSERT_TRUE(shows(" verify  P  COUNTY.vhx    verified "));
  session_.send_key("Escape");
  ASSERT_TRUE(menu_comes_back());
  session_.send_key("X");
  EXPECT_TRUE(ends_with_status_0());
}

TEST_F(ProgramE2e, TheSettingsFormFromTheSetupScreenWritesVarnholtToml) {
  start();
  past_the_version_window();
  session_.send_key("S");
  ASSERT_TRUE(shows("Setup ═"));
  press("Tab", 8);  // past the six fields and the Save and Exit buttons
  session_.send_key("Enter");
  ASSERT_TRUE(shows("Check before programming : ON"));
  session_.send_keys({"Space", "Tab", "Space", "Tab", "Space", "Space", "Tab"});
  type("office");
  session_.send_key("F10");
  ASSERT_TRUE(stops_showing("Check before programming"));
  session_.send_key("Escape");
  ASSERT_TRUE(menu_comes_back());
  const std::string toml = file_bytes(dir_ / "varnholt.toml");
  EXPECT_NE(toml.find("check  = false"), std::string::npos) << toml;
  EXPECT_NE(toml.find("backup = \"always\""), std::string::npos) << toml;
  EXPECT_NE(toml.find("verify = \"never\""), std::string::npos) << toml;
  EXPECT_NE(toml.find("queue = \"office\""), std::string::npos) << toml;
  EXPECT_FALSE(fs::exists(dir_ / "varnholt.cfg")) << "Done in this form writes only varnholt.toml";
  session_.send_key("X");
  EXPECT_TRUE(ends_with_status_0());
}

TEST_F(ProgramE2e, AFleetOfThreeSRadiosIsCountedAndRecorded) {
  make_demo_files();
  write_settings("[programming]\ncheck = false\nbackup = \"never\"\nverify = \"never\"\n");
  start();
  past_the_version_window();
  session_.send_key("F");
  ASSERT_TRUE(shows(" COUNTY "));
  session_.send_key("Enter");
  ASSERT_TRUE(shows("Radio model"));
  type("s");
  session_.send_key("Enter");
  for (int radio = 1; radio <= 3; ++radio) {
    SCOPED_TRACE("radio " + std::to_string(radio));
    ASSERT_TRUE(shows("0% Complete"));
    session_.send_key("Space");
    ASSERT_TRUE(shows("Routine complete", kTransferTimeout));
    session_.send_key("Space");
    ASSERT_TRUE(shows("Radio " + std::to_string(radio) + " done."));
    ASSERT_TRUE(shows("Connect the next radio and press a key (Esc ends)"));
    session_.send_key(radio < 3 ? "Space" : "Escape");
    if (radio < 3) {
      ASSERT_TRUE(stops_showing("Radio " + std::to_string(radio) + " done."));
    }
  }
  ASSERT_TRUE(shows(" Fleet of COUNTY.vhx: 3 programmed, 0 verified, 0 failed"));
  session_.send_key("Space");
  ASSERT_TRUE(menu_comes_back());
  const std::vector<std::string> lines = lines_in(dir_ / "varnholt.log");
  ASSERT_EQ(lines.size(), 3u);
  for (int radio = 1; radio <= 3; ++radio) {
    const std::string& line = lines[static_cast<std::size_t>(radio - 1)];
    EXPECT_NE(line.find(" program model=S file=COUNTY.vhx "), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with("result=ok radio=" + std::to_string(radio))) << line;
  }
  session_.send_key("X");
  EXPECT_TRUE(ends_with_status_0());
}

// ---- a machine without a parallel port ----

bool machine_has_a_parallel_port() {
  std::error_code error;
  for (const char* place : {"/proc/sys/dev/parport", "/dev"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(place, error)) {
      if (entry.path().filename().string().starts_with("parport")) return true;
    }
  }
  return false;
}

TEST_F(ProgramE2e, WithoutAPortWriteRadioSaysSoAndTheProgramGoesOn) {
  if (machine_has_a_parallel_port()) GTEST_SKIP() << "this machine has a parallel port";
  make_demo_files();
  write_settings("[programming]\ncheck = false\nbackup = \"never\"\nverify = \"never\"\n");
  start("");
  past_the_version_window();
  session_.send_key("W");
  ASSERT_TRUE(shows("CHOOSE:"));
  ASSERT_TRUE(shows(" COUNTY "));
  session_.send_key("Enter");
  ASSERT_TRUE(shows("Radio model"));
  type("p");
  ASSERT_TRUE(shows("Model : P  radio (short frames)"));
  session_.send_key("Enter");

  // The port may be found missing before the transfer window opens or after its start key.
  const auto told = [](const std::string& screen) {
    return screen.find("ERROR: No ") != std::string::npos ||
           screen.find("0% Complete") != std::string::npos;
  };
  ASSERT_TRUE(session_.wait_for(told)) << session_.screen_text();
  if (session_.screen_text().find("0% Complete") != std::string::npos) session_.send_key("Space");
  ASSERT_TRUE(session_.wait_for([](const std::string& screen) {
    return screen.find("ERROR: No parallel port at 0378") != std::string::npos ||
           screen.find("ERROR: No access to ") != std::string::npos ||
           screen.find("ERROR: No /dev/parport") != std::string::npos;
  })) << session_.screen_text();
  session_.send_key("Space");
  ASSERT_TRUE(menu_comes_back());
  session_.send_key("X");
  EXPECT_TRUE(ends_with_status_0());
}

// ---- the mouse ----

// Where the forms of the library put things (screen rows and columns from 0).
constexpr int kMenuRow = 7;  // the first entry; the menu's frame is at row 6, column 29
constexpr int kMenuCol = 31;
constexpr int kSetupExitRow = 5 + 7;  // the setup form at (5, 4), its Exit button at (7, 26)
constexpr int kSetupExitCol = 4 + 27;
constexpr int kChooserFirstRow = 9;
constexpr int kChooserCol = 36;
constexpr int kChannel1RxRow = 3;  // the editor at (0, 0)
constexpr int kChannel1RxCol = 38;
constexpr int kEditorDoneRow = 22;
constexpr int kEditorDoneCol = 65;

TEST_F(ProgramE2e, TheMouseChoosesInTheMenuTheFormsAndTheFileList) {
  make_demo_files();
  start();
  past_the_version_window();
  ASSERT_EQ(session_.display("#{mouse_any_flag} #{mouse_sgr_flag}"), "1 1")
      << "the program asks the terminal for mouse reports";

  click(menu_row("║ Setup "), kMenuCol);
  ASSERT_TRUE(shows("Setup ═"));
  click(kSetupExitRow, kSetupExitCol);
  ASSERT_TRUE(menu_comes_back());

  click(kMenuRow, kMenuCol);  // Edit personality
  ASSERT_TRUE(shows("CHOOSE:"));
  ASSERT_TRUE(shows(" MARINE "));
  // The pointer selects the name under it (the second, MARINE), wherever it came from, and a
  // click on a name chooses that very name.
  move_mouse(0, kChooserCol);
  move_mouse(kChooserFirstRow + 1, kChooserCol);
  ASSERT_TRUE(session_.wait_for([&](const std::string&) {
    const ScreenCapture capture(session_.screen_with_escapes());
    return capture.at(kChooserFirstRow + 1, kChooserCol).glyph == "A" &&
           capture.at(kChooserFirstRow + 1, kChooserCol).foreground == 11;  // yellow: chosen
  })) << session_.screen_with_escapes();
  click(kChooserFirstRow + 1, kChooserCol);
  ASSERT_TRUE(shows("File: MARINE.vhx"));

  click(kChannel1RxRow, kChannel1RxCol);
  ASSERT_TRUE(session_.wait_for([&](const std::string&) {
    return session_.display("#{cursor_y} #{cursor_x}") == "3 37";
  })) << "the cursor stands in channel 1's Rx Freq: "
      << session_.display("#{cursor_y} #{cursor_x}");
  type("156.65");
  ASSERT_TRUE(shows("156.65 "));
  click(kEditorDoneRow, kEditorDoneCol);
  ASSERT_TRUE(menu_comes_back());
  EXPECT_EQ(text_at(file_bytes(dir_ / "MARINE.vhx"), kChannel1RxFreq), "156.65");
  EXPECT_EQ(text_at(file_bytes(dir_ / "MARINE.vhx"), kChannel1TxFreq), "156.8000");

  click(menu_row("║ Exit "), kMenuCol);
  EXPECT_TRUE(ends_with_status_0());
}

// ---- SIGTERM in the middle of an edit ----

TEST_F(ProgramE2e, SigtermInTheEditorGivesTheTerminalBackAndLeavesTheFileAsItWas) {
  make_demo_files();
  const std::string before = file_bytes(dir_ / "COUNTY.vhx");
  ASSERT_EQ(before.size(), 864u);
  // The shell stays to report the status and the terminal's modes.
  ASSERT_TRUE(session_.start(
      "ulimit -c 0; " + kVarnholt + " --simulate; echo \"status=$?\"; stty -a; exec sleep 600",
      dir_.string()));
  past_the_version_window();
  session_.send_key("E");
  ASSERT_TRUE(shows("CHOOSE:"));
  session_.send_key("Enter");
  ASSERT_TRUE(shows("File: COUNTY.vhx"));
  session_.send_key("Enter");
  type("160.5");
  session_.send_key("Enter");  // stored in memory, not yet in the file
  ASSERT_TRUE(shows("160.5 "));

  const int pid = session_.program_pid();
  ASSERT_NE(pid, session_.pane_pid());
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  ASSERT_TRUE(shows("status=")) << session_.screen_text();
  ASSERT_TRUE(shows("eol2"));  // stty's report is in
  const std::string screen = session_.screen_text();
  EXPECT_NE(screen.find("status=" + std::to_string(128 + SIGTERM)), std::string::npos) << screen;
  const std::vector<std::string> words = words_of(screen);
  EXPECT_TRUE(has_word(words, "echo")) << screen;
  EXPECT_TRUE(has_word(words, "icanon")) << screen;
  EXPECT_TRUE(has_word(words, "icrnl")) << screen;
  EXPECT_EQ(session_.display("mouse #{mouse_any_flag}#{mouse_sgr_flag} alternate #{alternate_on} "
                             "cursor #{cursor_flag}"),
            "mouse 00 alternate 0 cursor 1");

  EXPECT_EQ(file_bytes(dir_ / "COUNTY.vhx"), before);
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    if (name != "varnholt.cfg") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"COUNTY.vhx", "MARINE.vhx", "SITE_UHF.vhx"}))
      << "no temporary file is left behind";
}

// ---- SIGTERM in the middle of a write ----

TEST_F(ProgramE2e, SigtermInAWriteIsRecordedAsAbandonedAndSaysTheRadioMayHoldPartOfIt) {
  make_demo_files();
  ASSERT_TRUE(session_.start(
      "ulimit -c 0; " + kVarnholt + " --simulate; echo \"status=$?\"; exec sleep 600",
      dir_.string()));
  past_the_version_window();
  session_.send_key("W");
  ASSERT_TRUE(shows(" COUNTY "));
  session_.send_key("Enter");
  ASSERT_TRUE(shows("Radio model"));
  session_.send_keys({"p", "Enter"});
  ASSERT_TRUE(shows("Check before programming"));
  session_.send_key("y");
  ASSERT_TRUE(shows("into backups/ before programming (Y/N)?"));
  session_.send_key("n");
  ASSERT_TRUE(shows("0% Complete"));
  session_.send_key("Space");
  ASSERT_TRUE(session_.wait_for([](const std::string& screen) {
    return screen.find("0% Complete") == std::string::npos && screen.find("% Complete") != std::string::npos;
  })) << session_.screen_text();

  ASSERT_EQ(::kill(session_.program_pid(), SIGTERM), 0);
  ASSERT_TRUE(shows("status=", kTransferTimeout));
  const std::string screen = session_.screen_text();
  EXPECT_NE(screen.find("status=" + std::to_string(128 + SIGTERM)), std::string::npos) << screen;
  EXPECT_NE(screen.find("varnholt: Write cut off, the radio may hold part of the image"),
            std::string::npos)
      << screen;
  const std::vector<std::string> lines = lines_in(dir_ / "varnholt.log");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(" program model=P file=COUNTY.vhx "), std::string::npos) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(" result=abandoned")) << lines[0];
}

// ---- a kernel port by name, and the connection test ----

TEST_F(ProgramE2e, AKernelPortIsChosenInSetupAndTheConnectionTestRunsOnIt) {
  start();
  past_the_version_window();
  session_.send_key("S");
  ASSERT_TRUE(shows("Port        : STANDARD LPT1"));
  session_.send_keys({"Tab", "Tab", "Tab", "Tab"});  // to the port
  session_.send_keys({"P", "Space"});                // the first PARPORT, then the next one
  ASSERT_TRUE(shows("Port        : PARPORT1"));
  session_.send_key("F10");
  ASSERT_TRUE(menu_comes_back());

  session_.send_key("T");
  // Under --simulate no port is used: "mob_port" names the radio that answers instead.
  ASSERT_TRUE(shows("Port  : simulated radio (--simulate)"));
  session_.send_keys({"M", "Enter"});
  ASSERT_TRUE(shows("Connect the radio and switch it on."));
  session_.send_key("Enter");
  ASSERT_TRUE(shows("Every step passed.  Press a key.")) << "the simulated radio answers";
  EXPECT_TRUE(shows("word 0 read twice:"));
  session_.send_key("Enter");
  ASSERT_TRUE(menu_comes_back());

  session_.send_key("X");
  ASSERT_TRUE(ends_with_status_0());
  EXPECT_EQ(text_at(file_bytes(dir_ / "varnholt.cfg"), 98), "PARPORT1");
}

}  // namespace
}  // namespace e2e
