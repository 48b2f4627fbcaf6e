// The steps of programming a radio against lock-step simulated radios that keep their memory
// from one transfer to the next: the check, the backup, the transfer, the verify and the record.

#include "radiolink/programming_steps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "personality/differences.h"
#include "personality/personality.h"
#include "personality/radio_image.h"
#include "personality/text_field.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/port_io.h"
#include "radiolink/fleet_programming.h"
#include "radiolink/programming_log.h"
#include "shell/resources.h"
#include "shell/sample_personalities.h"
#include "sim/simulated_port.h"
#include "sim/simulated_radios.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace keys = platform::keys;
using personality::ImageModel;
using radiolink::RadioOutcome;
using radiolink::StepPolicy;

constexpr platform::Key kY{21, 'y'};
constexpr platform::Key kN{49, 'n'};

std::vector<std::uint8_t> bytes_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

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

// Lock-step radios that keep their memory in SIMRADIO.<model> of the working directory, as the
// radios of --simulate do; each transfer can be given its own radio settings.
class KeptRadios {
 public:
  KeptRadios() {
    platform::set_port_provider([this](const platform::PortRequest& request) {
      const int transfer = transfers_++;
      std::vector<std::uint8_t> memory = sim::load_radio_memory(".", request.model, {});
      std::unique_ptr<sim::SimulatedPort> port;
      if (request.model == 'M') {
        sim::EepromSettings settings;
        if (eeprom_settings) settings = eeprom_settings(transfer);
        port = std::make_unique<sim::EepromRadioPort>(sim::EepromChip(memory, settings));
      } else {
        sim::ClockedRadioSettings settings;
        if (clocked_settings) settings = clocked_settings(transfer);
        const auto frames =
            request.model == 'S' ? sim::FrameLength::long_frames : sim::FrameLength::short_frames;
        auto clocked = std::make_unique<sim::ClockedRadioPort>(
            sim::ClockedRadio(frames, memory, std::move(settings)));
        if (stall_transfer == transfer) clocked->stall_at(700, 1);
        port = std::move(clocked);
      }
      port->keep_memory_in(sim::memory_file_of(".", request.model));
      return platform::PortOpening{std::move(port), {}};
    });
  }
  ~KeptRadios() { platform::set_port_provider({}); }
  KeptRadios(const KeptRadios&) = delete;
  KeptRadios& operator=(const KeptRadios&) = delete;

  void hold(char model, const std::vector<std::uint8_t>& memory) {
    std::ofstream out(sim::memory_file_of(".", model), std::ios::binary);
    out.write(reinterpret_cast<const char*>(memory.data()),
              static_cast<std::streamsize>(memory.size()));
  }
  std::vector<std::uint8_t> memory(char model) const {
    return bytes_of(sim::memory_file_of(".", model));
  }
  int transfers() const { return transfers_; }

  std::function<sim::ClockedRadioSettings(int transfer)> clocked_settings;
  std::function<sim::EepromSettings(int transfer)> eeprom_settings;
  int stall_transfer = -1;

 private:
  int transfers_ = 0;
};

std::vector<std::uint8_t> pattern(std::size_t size) {
  std::vector<std::uint8_t> image(size);
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 29 + 7);
  return image;
}

// A personality that every model holds as typed: no value the check would list.
personality::Personality plain_personality(const char* file) {
  personality::Personality p{};
  personality::personality_reset(p, file, "136 - 174 Mhz");
  personality::set_field(p.main.channels[0].tx_freq, "151.6250");
  personality::set_field(p.main.channels[0].rx_freq, "156.8000");
  personality::set_field(p.scan.scan_speed, "250");
  personality::set_field(p.power.rx_on_time, "150");
  return p;
}

class ProgrammingSteps : public ::testing::Test {
 protected:
  radiolink::ProgrammingJob job(ImageModel model, StepPolicy backup, StepPolicy verify) {
    radiolink::ProgrammingJob j{
        &p, "COUNTY.vhx", &personality::radio_model(model),
        1,  &tones,       radiolink::ProgrammingChoices{false, backup, verify},
        0};
    return j;
  }
  std::vector<std::uint8_t> encoded(ImageModel model) {
    return personality::encode_image(model, p, tones);
  }

  test_support::ScratchDir dir;
  platform::HeadlessConsole console;
  KeptRadios radios;
  personality::ToneTable tones{shell::resource_path("VARNHOLT.COD")};
  personality::Personality p = plain_personality("COUNTY.vhx");
  radiolink::ProgrammingLog& log = radiolink::programming_log();

  void SetUp() override { log = radiolink::ProgrammingLog{}; }
};

TEST_F(ProgrammingSteps, CheckListsWhatTheRadioWouldChangeAndOnlyYGoesOn) {
  personality::set_field(p.power.rx_on_time, "50");
  personality::set_field(p.scan.scan_wait, "4.5");
  struct Case {
    ImageModel model;
    const char* line;
  };
  for (const Case& c : {Case{ImageModel::P, "Power  Rx On Time  50 -> 130 msec"},
                        Case{ImageModel::S, "Scan   Scan Wait   4.5 -> 4 sec"}}) {
    for (const platform::Key answer : {kN, keys::kEsc, kY}) {
      platform::HeadlessConsole fresh;
      fresh.push_key(answer);
      const bool go_on = radiolink::check_before_programming(c.model, p, tones, "COUNTY.vhx");
      EXPECT_EQ(go_on, answer.scan == kY.scan);
      ASSERT_FALSE(fresh.screens_at_waits().empty());
      EXPECT_TRUE(fresh.showed(c.line)) << fresh.last_screen();
    }
  }
  EXPECT_EQ(radios.transfers(), 0);
}

// The fields a radio does not store are one line of names that the window breaks after a comma:
// each name stands whole on one row.
TEST_F(ProgrammingSteps, CheckWindowNeverSplitsAFieldName) {
  personality::set_field(p.power.rx_on_time, "50");
  const personality::ModelView held = personality::model_view(ImageModel::P, p, tones);
  const std::string line = personality::not_stored_line(held.not_stored);
  ASSERT_GT(line.size(), 74u) << "a line the window must break";
  console.push_key(kN);
  EXPECT_FALSE(radiolink::check_before_programming(ImageModel::P, p, tones, "COUNTY.vhx"));
  ASSERT_EQ(console.screens_at_waits().size(), 1u);
  const platform::ScreenShot& shot = console.screens_at_waits()[0];
  std::size_t start = line.find(':') + 2;
  while (start < line.size()) {
    const std::size_t comma = line.find(", ", start);
    const std::string name = line.substr(start, comma == std::string::npos ? comma : comma - start);
    EXPECT_TRUE(shot.shows(name)) << name << "\n" << shot.text();
    start = comma == std::string::npos ? line.size() : comma + 2;
  }
}

TEST_F(ProgrammingSteps, CheckShowsNothingWhenTheRadioKeepsEveryValueItStores) {
  personality::set_field(p.main.channels[0].label, "FIRE");  // 'P' keeps no labels
  EXPECT_TRUE(radiolink::check_before_programming(ImageModel::P, p, tones, "COUNTY.vhx"));
  EXPECT_TRUE(console.screens_at_waits().empty()) << "no window, no key asked for";
}

TEST_F(ProgrammingSteps, ClockedRadioIsBackedUpProgrammedVerifiedAndRecorded) {
  const std::vector<std::uint8_t> before = pattern(128);
  radios.hold('P', before);
  std::filesystem::path tempread = "TEMPRD.MAX";
  { std::ofstream(tempread) << "old read"; }
  // The backup read, the write and its " Routine complete", the verify read, " Verified".
  console.push_keys({keys::kEnter, keys::kEnter, keys::kEnter, keys::kEnter, keys::kEnter});

  EXPECT_EQ(radiolink::program_radio(job(ImageModel::P, StepPolicy::always, StepPolicy::always)),
            RadioOutcome::verified);
  EXPECT_EQ(radios.memory('P'), encoded(ImageModel::P));
  EXPECT_TRUE(console.showed(" Verified: the radio holds COUNTY.vhx"));
  EXPECT_TRUE(console.showed("Backup: COUNTY.vhx"));
  EXPECT_TRUE(console.showed("Verify: COUNTY.vhx"));
  EXPECT_EQ(bytes_of(tempread), std::vector<std::uint8_t>({'o', 'l', 'd', ' ', 'r', 'e', 'a', 'd'}))
      << "the backup and verify reads leave TEMPRD.MAX as it was";
  EXPECT_FALSE(std::filesystem::exists("TEMPWRT.MAX"));

  const std::vector<std::filesystem::path> backups = files_in("backups");
  ASSERT_EQ(backups.size(), 2u);
  EXPECT_TRUE(
      std::regex_match(backups[0].filename().string(), std::regex(R"(COUNTY-P-\d{8}-\d{6}\.img)")))
      << backups[0];
  EXPECT_EQ(bytes_of(backups[0]), before);
  personality::Personality decoded{};
  personality::personality_load(decoded, backups[1].c_str(), personality::LoadPreparation::editor,
                                "");
  EXPECT_STREQ(decoded.main.file_name, "COUNTY.vhx") << "an 8.3 name in the stored field";
  personality::Personality expected{};
  personality::decode_image(ImageModel::P, before, tones, expected);
  EXPECT_STREQ(decoded.main.channels[0].tx_freq, expected.main.channels[0].tx_freq);

  const std::vector<std::string> lines = lines_of(radiolink::kLogFile);
  ASSERT_EQ(lines.size(), 3u);
  const std::string sent = radiolink::sha256_hex(encoded(ImageModel::P));
  const std::string kept = "backup=backups/" + backups[0].filename().string();
  EXPECT_NE(lines[0].find(" backup model=P file=COUNTY.vhx sha256=" +
                          radiolink::sha256_hex(before) + " " + kept + " result=ok"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(
      lines[1].find(" program model=P file=COUNTY.vhx sha256=" + sent + " " + kept + " result=ok"),
      std::string::npos)
      << lines[1];
  EXPECT_NE(lines[2].find(" verify model=P file=COUNTY.vhx sha256=" + sent), std::string::npos);
  EXPECT_NE(lines[2].find(" result=verified"), std::string::npos) << lines[2];
}

TEST_F(ProgrammingSteps, AVerifyThatFindsADifferenceSaysWhereAndIsNeverASuccess) {
  radios.hold('S', pattern(160));
  // The radio keeps word 0 (channel 1's transmit frequency) wrong on the write.
  radios.clocked_settings = [](int transfer) {
    sim::ClockedRadioSettings settings;
    if (transfer == 0) settings.wrong_word = 0;
    return settings;
  };
  console.push_keys({keys::kEnter, keys::kEnter, kY, keys::kEnter, keys::kEnter});
  EXPECT_EQ(radiolink::program_radio(job(ImageModel::S, StepPolicy::never, StepPolicy::ask)),
            RadioOutcome::differs);
  EXPECT_TRUE(console.showed("ERROR: The radio does not hold COUNTY.vhx:"));
  EXPECT_TRUE(console.showed("Ch 1")) << console.last_screen();
  EXPECT_FALSE(console.showed("Verified"));
  const std::vector<std::string> lines = lines_of(radiolink::kLogFile);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find(" verify model=S "), std::string::npos);
  EXPECT_NE(lines[1].find(" result=differs"), std::string::npos) << lines[1];
}

TEST_F(ProgrammingSteps, AVerifyReadAbandonedOrDisturbedIsRecordedAsNotVerified) {
  for (const bool disturbed : {false, true}) {
    test_support::ScratchDir own;
    platform::HeadlessConsole fresh;
    radios.stall_transfer = disturbed ? radios.transfers() + 1 : -1;
    // The write, " Routine complete", Y to verify, then the verify read's start key: Esc, or a
    // key and the disturbed read's error.
    fresh.push_keys({keys::kEnter, keys::kEnter, kY});
    if (disturbed) {
      fresh.push_keys({keys::kEnter, keys::kEnter});
    } else {
      fresh.push_key(keys::kEsc);
    }
    EXPECT_EQ(radiolink::program_radio(job(ImageModel::P, StepPolicy::never, StepPolicy::ask)),
              RadioOutcome::programmed);
    EXPECT_EQ(fresh.showed("ERROR: Read disturbed, read the radio again"), disturbed);
    const std::vector<std::string> lines = lines_of(radiolink::kLogFile);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find(" verify model=P "), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(" result=not-verified"), std::string::npos) << lines[1];
  }
}

TEST_F(ProgrammingSteps, EepromRadioIsBackedUpAndVerifiedWithoutQuestions) {
  const std::vector<std::uint8_t> before = pattern(128);
  radios.hold('M', before);
  console.push_keys({keys::kEnter, keys::kEnter});  // the start key, " Verified"
  EXPECT_EQ(radiolink::program_radio(job(ImageModel::M, StepPolicy::never, StepPolicy::never)),
            RadioOutcome::verified);
  EXPECT_TRUE(console.showed(" Verified: the radio holds COUNTY.vhx"));
  EXPECT_FALSE(console.showed("Routine complete"));
  EXPECT_EQ(radios.memory('M'), encoded(ImageModel::M));
  const std::vector<std::filesystem::path> backups = files_in("backups");
  ASSERT_EQ(backups.size(), 2u);
  EXPECT_EQ(bytes_of(backups[0]), before);
  EXPECT_EQ(lines_of(radiolink::kLogFile).size(), 3u);

  // A word the chip does not keep: the difference is listed.
  radios.eeprom_settings = [](int) {
    sim::EepromSettings settings;
    settings.ignored_write_address = 5;
    return settings;
  };
  radios.hold('M', before);
  platform::HeadlessConsole fresh;
  fresh.push_keys({keys::kEnter, keys::kEnter});
  EXPECT_EQ(radiolink::program_radio(job(ImageModel::M, StepPolicy::never, StepPolicy::never)),
            RadioOutcome::differs);
  EXPECT_TRUE(fresh.showed("ERROR: The radio does not hold COUNTY.vhx:"));
}

TEST_F(ProgrammingSteps, BackupsThatCannotBeMadeAskBeforeAnythingIsSent) {
  { std::ofstream("backups") << "a file where the directory would be"; }
  const std::vector<std::uint8_t> before = pattern(128);
  for (const bool go_on : {false, true}) {
    radios.hold('P', before);
    platform::HeadlessConsole fresh;
    fresh.push_key(go_on ? kY : kN);
    if (go_on) fresh.push_keys({keys::kEnter, keys::kEnter});  // the write, " Routine complete"
    const RadioOutcome outcome =
        radiolink::program_radio(job(ImageModel::P, StepPolicy::always, StepPolicy::never));
    EXPECT_TRUE(fresh.showed("ERROR: Cannot make or write backups/"));
    EXPECT_EQ(outcome, go_on ? RadioOutcome::programmed : RadioOutcome::abandoned);
    EXPECT_EQ(radios.memory('P'), go_on ? encoded(ImageModel::P) : before);
    EXPECT_FALSE(std::filesystem::exists("TEMPWRT.MAX"));
  }
}

// The backup read worked but its files could not be written (files held to 700 bytes: the
// 128-byte image goes, its 864-byte personality does not). N at "Program without a backup?"
// sends nothing to the radio; Y programs it.
TEST_F(ProgrammingSteps, ABackupThatCannotBeWrittenAsksAndNSendsNothing) {
  const std::vector<std::uint8_t> before = pattern(128);
  for (const bool go_on : {false, true}) {
    SCOPED_TRACE(go_on ? "Y" : "N");
    radios.hold('P', before);
    const int transfers_before = radios.transfers();
    platform::HeadlessConsole fresh;
    fresh.push_keys({keys::kEnter, go_on ? kY : kN});  // the backup read, the answer
    if (go_on) fresh.push_keys({keys::kEnter, keys::kEnter});  // the write, " Routine complete"
    RadioOutcome outcome;
    {
      const test_support::FileSizeLimit full_disk(700);
      outcome =
          radiolink::program_radio(job(ImageModel::P, StepPolicy::always, StepPolicy::never));
    }
    EXPECT_TRUE(fresh.showed("ERROR: Cannot write the backup in backups/"));
    EXPECT_EQ(outcome, go_on ? RadioOutcome::programmed : RadioOutcome::abandoned);
    EXPECT_EQ(radios.transfers() - transfers_before, go_on ? 2 : 1) << "the backup read only";
    EXPECT_EQ(radios.memory('P'), go_on ? encoded(ImageModel::P) : before);
    EXPECT_TRUE(files_in("backups").empty());
    EXPECT_FALSE(std::filesystem::exists("TEMPWRT.MAX"));
  }
}

TEST_F(ProgrammingSteps, AnUnwritableRecordIsSaidOnceAndTheProgrammingStands) {
  std::filesystem::create_directory(radiolink::kLogFile);  // no file can be appended there
  console.push_keys({kY, keys::kEnter, keys::kEnter});     // go on, the write, " Routine complete"
  EXPECT_EQ(radiolink::program_radio(job(ImageModel::P, StepPolicy::never, StepPolicy::never)),
            RadioOutcome::programmed);
  EXPECT_TRUE(console.showed("ERROR: Cannot write varnholt.log"));
  platform::HeadlessConsole again;
  again.push_keys({keys::kEnter, keys::kEnter});
  EXPECT_EQ(radiolink::program_radio(job(ImageModel::P, StepPolicy::never, StepPolicy::never)),
            RadioOutcome::programmed);
  EXPECT_FALSE(again.showed("varnholt.log")) << "said once";
}

TEST_F(ProgrammingSteps, AbandoningAtTheBackupQuestionSendsNothing) {
  const std::vector<std::uint8_t> before = pattern(128);
  radios.hold('P', before);
  console.push_key(keys::kEsc);
  EXPECT_EQ(radiolink::program_radio(job(ImageModel::P, StepPolicy::ask, StepPolicy::ask)),
            RadioOutcome::abandoned);
  EXPECT_EQ(radios.transfers(), 0);
  EXPECT_EQ(radios.memory('P'), before);
  EXPECT_FALSE(std::filesystem::exists("TEMPWRT.MAX"));
}

TEST_F(ProgrammingSteps, AFleetOfThreeCountsEveryRadioAndRecordsItsNumber) {
  radios.hold('S', pattern(160));
  // Radio 2 keeps a wrong word.
  radios.clocked_settings = [](int transfer) {
    sim::ClockedRadioSettings settings;
    if (transfer == 2) settings.wrong_word = 3;
    return settings;
  };
  for (int radio = 1; radio <= 3; ++radio) {
    // The write, " Routine complete", the verify read, then " Verified" or the differences.
    console.push_keys({keys::kEnter, keys::kEnter, keys::kEnter, keys::kEnter});
    console.push_key(radio < 3 ? keys::kEnter : keys::kEsc);  // the next radio, or the end
  }
  console.push_key(keys::kEnter);  // the summary
  const radiolink::FleetCounts counts =
      radiolink::program_fleet(job(ImageModel::S, StepPolicy::never, StepPolicy::always));
  EXPECT_EQ(counts.programmed, 3);
  EXPECT_EQ(counts.verified, 2);
  EXPECT_EQ(counts.failed, 1);
  EXPECT_TRUE(console.showed("Radio 1 done."));
  EXPECT_TRUE(console.showed("Radio 2 failed."));
  EXPECT_TRUE(console.showed("Connect the next radio and press a key (Esc ends)"));
  EXPECT_TRUE(console.showed(" Fleet of COUNTY.vhx: 3 programmed, 2 verified, 1 failed"));
  const std::vector<std::string> lines = lines_of(radiolink::kLogFile);
  ASSERT_EQ(lines.size(), 6u);
  for (int radio = 1; radio <= 3; ++radio) {
    const std::string& verify = lines[static_cast<std::size_t>(2 * radio - 1)];
    EXPECT_TRUE(verify.ends_with(" radio=" + std::to_string(radio))) << verify;
    EXPECT_NE(verify.find(radio == 2 ? "result=differs" : "result=verified"), std::string::npos)
        << verify;
  }
}

TEST_F(ProgrammingSteps, AFleetRadioLeftWithEscIsCountedAsNotProgrammed) {
  console.push_keys({keys::kEsc, keys::kEnter});  // radio 1: Esc at the start key; the next
  console.push_keys({keys::kEnter, keys::kEnter, keys::kEsc});  // radio 2 programmed; the end
  console.push_key(keys::kEnter);                               // the summary
  const radiolink::FleetCounts counts =
      radiolink::program_fleet(job(ImageModel::P, StepPolicy::never, StepPolicy::never));
  EXPECT_EQ(counts.programmed, 1);
  EXPECT_EQ(counts.not_programmed, 1);
  EXPECT_TRUE(console.showed("Radio 1 not programmed."));
  EXPECT_TRUE(
      console.showed(" Fleet of COUNTY.vhx: 1 programmed, 0 verified, 0 failed, "
                     "1 not programmed"))
      << console.last_screen();
}

}  // namespace
