// Every transfer's lines recorded into captures/ against the lock-step simulated radios of
// --simulate, and the captures read by sigrok-cli: the 'M' radio's with our Microwire decoder
// under sigrok's own 93xx EEPROM decoder (and, with the leading zeros cut away, with sigrok's own
// Microwire decoder), the 'P' and 'S' radios' with our decoder of their frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "personality/personality.h"
#include "personality/radio_image.h"
#include "personality/text_field.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/port_io.h"
#include "radiolink/programming_log.h"
#include "radiolink/programming_steps.h"
#include "shell/resources.h"
#include "sim/simulated_port.h"
#include "sim/simulated_radios.h"
#include "tests/support/lock_step_radios.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace keys = platform::keys;
using personality::ImageModel;
using radiolink::RadioOutcome;
using radiolink::StepPolicy;

std::vector<std::string> lines_of(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void write_lines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path);
  for (const std::string& line : lines) out << line << '\n';
}

// The captures in captures/ whose names end in "-ACTION.vcd".
std::vector<std::filesystem::path> captures_of(const std::string& action) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("captures", error)) {
    if (entry.path().filename().string().ends_with("-" + action + ".vcd")) found.push_back(entry);
  }
  return found;
}

std::vector<std::uint8_t> pattern(std::size_t size, int seed) {
  std::vector<std::uint8_t> image(size);
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 29 + seed);
  return image;
}

std::string hex_word(const std::vector<std::uint8_t>& image, std::size_t word) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x%02x", image[2 * word], image[2 * word + 1]);
  return text;
}

bool sigrok_installed() {
  return std::system("sigrok-cli --version >/dev/null 2>&1") == 0;
}

// Skips where sigrok-cli is missing, except in CI (VARNHOLT_REQUIRE_SIGROK), which installs it.
#define NEEDS_SIGROK()                                                                \
  do {                                                                                \
    if (sigrok_installed()) break;                                                    \
    if (std::getenv("VARNHOLT_REQUIRE_SIGROK") != nullptr) FAIL() << "no sigrok-cli"; \
    GTEST_SKIP() << "sigrok-cli is not installed (scripts/setup installs it)";        \
  } while (false)

// What sigrok-cli says, with our decoders (tools/sigrok/) loaded. A capture whose times run
// wild (sigrok makes a sample of every step of its timescale) fails in a minute, not never.
std::vector<std::string> sigrok(const std::string& words) {
  const std::string command =
      "SIGROKDECODE_DIR='" TEST_SIGROK_DECODERS "' timeout 60 sigrok-cli " + words;
  std::vector<std::string> lines;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return lines;
  std::string line;
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    lines.push_back(line);
    line.clear();
  }
  ::pclose(pipe);
  return lines;
}

// The 93xx EEPROM decoder's commands, one line each: "read 0x0003 0x1234", "write 0x0003
// 0x1234", "enable", "disable"; anything else it says as it says it.
std::vector<std::string> eeprom_commands(const std::vector<std::string>& said) {
  std::vector<std::string> commands;
  for (const std::string& line : said) {
    const std::string text = line.substr(line.find(": ") + 2);
    if (text == "Read word") {
      commands.push_back("read");
    } else if (text == "Write word") {
      commands.push_back("write");
    } else if (text == "Write enable") {
      commands.push_back("enable");
    } else if (text == "Write disable") {
      commands.push_back("disable");
    } else if ((text.starts_with("Address: ") || text.starts_with("Data: ")) && !commands.empty()) {
      commands.back() += " " + text.substr(text.find(' ') + 1);
    } else {
      commands.push_back(text);
    }
  }
  return commands;
}

std::vector<std::string> eeprom_decoded(const std::filesystem::path& capture,
                                        const std::string& microwire) {
  return eeprom_commands(sigrok("-I vcd -i '" + capture.string() + "' -P " + microwire +
                                ":cs=cs:sk=sk:si=di:so=do,eeprom93xx:addresssize=8:wordsize=16"
                                " -A eeprom93xx"));
}

// The capture with the zeros clocked before each command's start bit cut away: their clock
// pulses are dropped, so that each command's first clocked bit is its start bit.
std::filesystem::path without_leading_zeros(const std::filesystem::path& capture) {
  std::map<std::string, char> id_of;
  std::vector<std::string> kept;
  bool before_start = false;
  bool dropping_pulse = false;
  char cs = '0';
  char di = '0';
  for (const std::string& line : lines_of(capture)) {
    if (line.starts_with("$var wire 1 ")) {
      std::istringstream words(line.substr(12));
      std::string id, name;
      words >> id >> name;
      id_of[name] = id[0];
    }
    if (line.size() == 2 && (line[0] == '0' || line[0] == '1')) {
      const char value = line[0];
      const char id = line[1];
      if (id == id_of["cs"]) {
        if (value == '1' && cs == '0') before_start = true;
        cs = value;
      } else if (id == id_of["di"]) {
        di = value;
      } else if (id == id_of["sk"] && value == '1' && before_start) {
        if (di == '0') {
          dropping_pulse = true;
          continue;
        }
        before_start = false;  // the start bit
      } else if (id == id_of["sk"] && value == '0' && dropping_pulse) {
        dropping_pulse = false;
        continue;
      }
    }
    kept.push_back(line);
  }
  const std::filesystem::path cut = "cut.vcd";
  write_lines(cut, kept);
  return cut;
}

// Our decoder's words of the 'P' or 'S' frames ("Word 0x1234 radio to PC", "Header 0x1234 PC to
// radio") and its warnings.
struct Frames {
  std::vector<std::string> words;
  std::vector<std::string> warnings;
};
Frames frames_decoded(const std::filesystem::path& capture, const char* frames) {
  Frames decoded;
  for (const std::string& line :
       sigrok("-I vcd -i '" + capture.string() +
              "' -P varnholt_clocked:clock=clock:radio_data=radio_data:pc_data=pc_data:gate=gate:"
              "frames=" +
              frames + " -A varnholt_clocked=fields:warnings")) {
    const std::string text = line.substr(line.find(": ") + 2);
    if (text.starts_with("Word ") || text.starts_with("Header ")) {
      decoded.words.push_back(text);
    } else if (!text.starts_with("Head ")) {
      decoded.warnings.push_back(text);
    } else if (text.find("expected") != std::string::npos) {
      decoded.warnings.push_back(text);
    }
  }
  return decoded;
}

std::vector<std::string> frame_words(const std::vector<std::uint8_t>& image, const char* word,
                                     const char* direction) {
  std::vector<std::string> words;
  for (std::size_t n = 0; n < image.size() / 2; ++n) {
    words.push_back(std::string(word) + " " + hex_word(image, n) + " " + direction);
  }
  return words;
}

class Captures : public ::testing::Test {
 protected:
  explicit Captures(sim::SimulatedLink link = sim::SimulatedLink::parallel_port)
      : radios(test_support::LockStepRadios::KeptInWorkingDirectory{}, link) {}

  radiolink::ProgrammingJob job(ImageModel model) {
    return radiolink::ProgrammingJob{
        &p,
        "COUNTY.vhx",
        &personality::radio_model(model),
        1,
        &tones,
        radiolink::ProgrammingChoices{false, StepPolicy::always, StepPolicy::always, true},
        0};
  }
  void SetUp() override { log = radiolink::ProgrammingLog{}; }
  void hold(char model, const std::vector<std::uint8_t>& memory) {
    std::ofstream out(sim::memory_file_of(".", model), std::ios::binary);
    out.write(reinterpret_cast<const char*>(memory.data()),
              static_cast<std::streamsize>(memory.size()));
  }
  // The record's lines of `action`.
  std::vector<std::string> logged(const std::string& action) {
    std::vector<std::string> found;
    for (const std::string& line : lines_of("varnholt.log")) {
      if (line.find(" " + action + " model=") != std::string::npos) found.push_back(line);
    }
    return found;
  }

  test_support::ScratchDir dir;
  platform::HeadlessConsole console;
  test_support::LockStepRadios radios;
  personality::ToneTable tones{shell::resource_path("VARNHOLT.COD")};
  personality::Personality p = [] {
    personality::Personality p{};
    personality::personality_reset(p, "COUNTY.vhx", "136 - 174 Mhz");
    personality::set_field(p.main.channels[0].tx_freq, "151.6250");
    personality::set_field(p.main.channels[0].rx_freq, "156.8000");
    personality::set_field(p.main.channels[1].tx_freq, "155.2250");
    return p;
  }();
  radiolink::ProgrammingLog& log = radiolink::programming_log();
};

// Over the adapter the chip reports no time of its own: the file says whose times it holds.
constexpr char kAdapterTimes[] =
    "$comment over the FT232H adapter: times are the order of the chip's commands";

bool says_adapter_times(const std::filesystem::path& capture) {
  for (const std::string& line : lines_of(capture)) {
    if (line.starts_with(kAdapterTimes)) return true;
  }
  return false;
}

std::string link_name(sim::SimulatedLink link) {
  return link == sim::SimulatedLink::ft232h ? "FT232H" : "ParallelPort";
}

// The same radios on the parallel port and behind the simulated FT232H.
class LinkedCaptures : public Captures, public ::testing::WithParamInterface<sim::SimulatedLink> {
 protected:
  LinkedCaptures() : Captures(GetParam()) {}
};

// The 'M' radio's one capture holds the backup pass, the write and the verify pass.
TEST_P(LinkedCaptures, EepromWordsReadAndWrittenAreTheImagesByAddress) {
  NEEDS_SIGROK();
  const std::vector<std::uint8_t> before = pattern(128, 7);
  hold('M', before);
  for (int i = 0; i < 4; ++i) console.push_key(keys::kEnter);
  ASSERT_EQ(radiolink::program_radio(job(ImageModel::M)), RadioOutcome::verified);
  const std::vector<std::uint8_t> image = personality::encode_image(ImageModel::M, p, tones);

  const std::vector<std::filesystem::path> captures = captures_of("program");
  ASSERT_EQ(captures.size(), 1u);
  const std::string capture = captures[0].string();
  EXPECT_TRUE(captures[0].filename().string().starts_with("COUNTY-M-")) << capture;
  for (const char* action : {"program", "verify"}) {
    ASSERT_EQ(logged(action).size(), 1u);
    EXPECT_TRUE(logged(action)[0].ends_with(" capture=" + capture)) << logged(action)[0];
  }

  const auto address = [](std::size_t a) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04zx", a);
    return std::string(text);
  };
  // The backup pass, each word enabled, written and disabled by itself, the verify pass.
  std::vector<std::string> expected;
  for (std::size_t a = 0; a < 64; ++a)
    expected.push_back("read " + address(a) + " " + hex_word(before, a));
  for (std::size_t a = 0; a < 64; ++a) {
    expected.insert(expected.end(),
                    {"enable", "write " + address(a) + " " + hex_word(image, a), "disable"});
  }
  for (std::size_t a = 0; a < 64; ++a)
    expected.push_back("read " + address(a) + " " + hex_word(image, a));
  const std::vector<std::string> ours = eeprom_decoded(captures[0], "varnholt_microwire");
  EXPECT_EQ(ours, expected);

  // sigrok's own decoder takes each command's leading zero for a status check...
  const std::vector<std::string> stock = eeprom_decoded(captures[0], "microwire");
  EXPECT_EQ(std::count(stock.begin(), stock.end(), "read 0x0000 " + hex_word(before, 0)), 0);
  // ... and reads the same commands once the zeros are cut away.
  EXPECT_EQ(eeprom_decoded(without_leading_zeros(captures[0]), "microwire"), expected);
  EXPECT_EQ(says_adapter_times(captures[0]), GetParam() == sim::SimulatedLink::ft232h);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedCaptures,
                         ::testing::Values(sim::SimulatedLink::parallel_port,
                                           sim::SimulatedLink::ft232h),
                         [](const auto& info) { return link_name(info.param); });

struct ClockedCase {
  ImageModel model;
  char letter;
  const char* frames;
  sim::SimulatedLink link;
};

void PrintTo(const ClockedCase& c, std::ostream* out) {
  *out << c.letter << ' ' << link_name(c.link);
}

class ClockedCaptures : public Captures, public ::testing::WithParamInterface<ClockedCase> {
 protected:
  ClockedCaptures() : Captures(GetParam().link) {}
};

TEST_P(ClockedCaptures, EveryFrameCarriesTheImagesWordsInOrder) {
  NEEDS_SIGROK();
  const ClockedCase& c = GetParam();
  const std::size_t size = personality::image_size(c.model);
  const std::vector<std::uint8_t> before = pattern(size, 3);
  hold(c.letter, before);
  for (int i = 0; i < 6; ++i) console.push_key(keys::kEnter);
  ASSERT_EQ(radiolink::program_radio(job(c.model)), RadioOutcome::verified);
  const std::vector<std::uint8_t> image = personality::encode_image(c.model, p, tones);

  for (const char* action : {"backup", "program", "verify"}) {
    ASSERT_EQ(captures_of(action).size(), 1u) << action;
    ASSERT_EQ(logged(action).size(), 1u) << action;
    EXPECT_TRUE(logged(action)[0].ends_with(" capture=" + captures_of(action)[0].string()))
        << logged(action)[0];
  }
  // A read: two frames that carry nothing, then the words.
  for (const auto& [action, memory] : {std::pair{"backup", before}, std::pair{"verify", image}}) {
    const Frames read = frames_decoded(captures_of(action)[0], c.frames);
    EXPECT_EQ(read.warnings, std::vector<std::string>{}) << action;
    ASSERT_EQ(read.words.size(), size / 2 + 2) << action;
    EXPECT_EQ(std::vector<std::string>(read.words.begin() + 2, read.words.end()),
              frame_words(memory, "Word", "radio to PC"))
        << action;
  }
  // A write: a long-frame radio takes the first word as its header first.
  std::vector<std::string> sent = frame_words(image, "Word", "PC to radio");
  if (c.model == ImageModel::S)
    sent.insert(sent.begin(), "Header " + hex_word(image, 0) + " PC to radio");
  const Frames written = frames_decoded(captures_of("program")[0], c.frames);
  EXPECT_EQ(written.warnings, std::vector<std::string>{});
  EXPECT_EQ(written.words, sent);

  std::vector<std::string> lines = lines_of(captures_of("program")[0]);
  if (c.link == sim::SimulatedLink::ft232h) {
    for (const char* action : {"backup", "program", "verify"}) {
      EXPECT_TRUE(says_adapter_times(captures_of(action)[0])) << action;
    }
  } else {
    // The capture keeps the radio's clock as the PC saw it: after the first, every rising edge
    // comes one period (16 us in lock-step) after the one before, to within a look of the
    // PC's, also where the PC had just set its data line.
    EXPECT_FALSE(says_adapter_times(captures_of("program")[0]));
    std::map<long, int> periods;  // the periods after the first, and how often each came
    long time = 0;
    std::vector<long> rise_times;
    for (const std::string& line : lines) {
      if (line.starts_with("#")) time = std::stol(line.substr(1));
      if (line == "1a") rise_times.push_back(time);
    }
    for (std::size_t n = 2; n < rise_times.size(); ++n)
      ++periods[rise_times[n] - rise_times[n - 1]];
    ASSERT_FALSE(periods.empty());
    EXPECT_GE(periods.begin()->first, 14) << periods.begin()->second << " times";
    EXPECT_LE(periods.rbegin()->first, 18) << periods.rbegin()->second << " times";
  }

  // One rising edge of the radio's clock taken out, in the middle: every frame after it is out
  // of step, and the first of them is flagged.
  const std::string clock_rises = "1a";  // the clock is the first wire
  std::vector<std::size_t> rises;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == clock_rises) rises.push_back(i);
  }
  ASSERT_GT(rises.size(), 1000u);
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(rises[rises.size() / 2]));
  write_lines("edge_lost.vcd", lines);
  const Frames shifted = frames_decoded("edge_lost.vcd", c.frames);
  ASSERT_FALSE(shifted.warnings.empty());
  EXPECT_NE(shifted.warnings[0].find("a clock edge lost?"), std::string::npos)
      << shifted.warnings[0];
}

constexpr sim::SimulatedLink kPort = sim::SimulatedLink::parallel_port;
constexpr sim::SimulatedLink kAdapter = sim::SimulatedLink::ft232h;
INSTANTIATE_TEST_SUITE_P(Models, ClockedCaptures,
                         ::testing::Values(ClockedCase{ImageModel::P, 'P', "short", kPort},
                                           ClockedCase{ImageModel::S, 'S', "long", kPort},
                                           ClockedCase{ImageModel::P, 'P', "short", kAdapter},
                                           ClockedCase{ImageModel::S, 'S', "long", kAdapter}),
                         [](const auto& info) {
                           return info.param.letter + link_name(info.param.link);
                         });

// A capture that cannot be written costs the programming nothing: the record says
// capture=failed, one notice says why, and nothing goes through a link in the folder's place.
TEST_F(Captures, ALinkForTheFolderFailsTheCaptureNotTheProgramming) {
  std::filesystem::create_directory("elsewhere");
  std::filesystem::create_directory_symlink("elsewhere", "captures");
  for (int i = 0; i < 8; ++i) console.push_key(keys::kEnter);
  EXPECT_EQ(radiolink::program_radio(job(ImageModel::M)), RadioOutcome::verified);
  ASSERT_EQ(logged("program").size(), 1u);
  EXPECT_TRUE(logged("program")[0].ends_with(" result=ok capture=failed")) << logged("program")[0];
  EXPECT_TRUE(logged("verify")[0].ends_with(" result=verified capture=failed"));
  EXPECT_TRUE(console.showed("ERROR: Cannot write the capture"));
  EXPECT_TRUE(console.showed("captures/ is a link"));
  EXPECT_TRUE(std::filesystem::is_empty("elsewhere"));
}

// The most useful capture is of a failure: a radio that never clocks still leaves its lines.
TEST_F(Captures, AFailedReadStillLeavesItsCapture) {
  sim::ClockedRadioSettings off;
  off.in_programming_mode = false;
  sim::ClockedRadioPort silent(
      sim::ClockedRadio(sim::FrameLength::short_frames, std::vector<std::uint8_t>(128), off));
  platform::set_port_provider(sim::lending_provider(silent));
  for (int i = 0; i < 4; ++i) console.push_key(keys::kEnter);
  EXPECT_EQ(radiolink::program_radio(job(ImageModel::P)), RadioOutcome::failed);
  EXPECT_TRUE(console.showed("ERROR: Radio not responding"));
  ASSERT_EQ(captures_of("backup").size(), 1u);
  ASSERT_EQ(logged("backup").size(), 1u);
  EXPECT_TRUE(
      logged("backup")[0].ends_with(" result=failed capture=" + captures_of("backup")[0].string()))
      << logged("backup")[0];
  const std::vector<std::string> lines = lines_of(captures_of("backup")[0]);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "$var wire 1 d gate $end"), lines.end());
  EXPECT_EQ(captures_of("program").size(), 0u) << "nothing was sent";
}

// Esc at the start key: the lines were never touched, so there is no capture to name.
TEST_F(Captures, EscAtTheStartKeyLeavesNoCapture) {
  console.push_key(keys::kEsc);
  EXPECT_EQ(radiolink::program_radio(job(ImageModel::P)), RadioOutcome::abandoned);
  ASSERT_EQ(logged("backup").size(), 1u);
  EXPECT_TRUE(logged("backup")[0].ends_with(" result=abandoned")) << logged("backup")[0];
  EXPECT_FALSE(std::filesystem::exists("captures"));
}

}  // namespace
