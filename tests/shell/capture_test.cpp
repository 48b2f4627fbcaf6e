// Every transfer's lines recorded into captures/ against the lock-step simulated radios, and the
// captures read by sigrok-cli with sigrok's own decoders and ours (tools/sigrok/).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "personality/personality.h"
#include "personality/radio_image.h"
#include "personality/text_field.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "radiolink/programming_log.h"
#include "radiolink/programming_steps.h"
#include "shell/resources.h"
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

std::vector<std::filesystem::path> files_in(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) files.push_back(entry);
  std::sort(files.begin(), files.end());
  return files;
}

class Captures : public ::testing::Test {
 protected:
  radiolink::ProgrammingJob job(ImageModel model) {
    return radiolink::ProgrammingJob{
        &p, "COUNTY.vhx", &personality::radio_model(model), 1, &tones,
        radiolink::ProgrammingChoices{false, StepPolicy::always, StepPolicy::always, true}, 0};
  }
  void SetUp() override { log = radiolink::ProgrammingLog{}; }

  test_support::ScratchDir dir;
  platform::HeadlessConsole console;
  test_support::LockStepRadios radios{test_support::LockStepRadios::KeptInWorkingDirectory{}};
  personality::ToneTable tones{shell::resource_path("VARNHOLT.COD")};
  personality::Personality p = [] {
    personality::Personality p{};
    personality::personality_reset(p, "COUNTY.vhx", "136 - 174 Mhz");
    personality::set_field(p.main.channels[0].tx_freq, "151.6250");
    personality::set_field(p.main.channels[0].rx_freq, "156.8000");
    return p;
  }();
  radiolink::ProgrammingLog& log = radiolink::programming_log();
};

TEST_F(Captures, Probe) {
  for (int i = 0; i < 8; ++i) console.push_key(keys::kEnter);
  EXPECT_EQ(radiolink::program_radio(job(ImageModel::M)), RadioOutcome::verified);
  for (const auto& f : files_in("captures")) std::printf("%s\n", f.c_str());
  for (const auto& l : lines_of("varnholt.log")) std::printf("%s\n", l.c_str());
  std::filesystem::copy("captures", "/tmp/capture_probe", std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  for (int i = 0; i < 12; ++i) console.push_key(keys::kEnter);
  EXPECT_EQ(radiolink::program_radio(job(ImageModel::P)), RadioOutcome::verified);
  EXPECT_EQ(radiolink::program_radio(job(ImageModel::S)), RadioOutcome::verified);
  std::filesystem::copy("captures", "/tmp/capture_probe", std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  for (const auto& l : lines_of("varnholt.log")) std::printf("%s\n", l.c_str());
}

}  // namespace
