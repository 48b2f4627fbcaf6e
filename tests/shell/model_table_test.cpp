// The model table is the gate: every row of personality/radio_model.h, in each band, is
// programmed into a lock-step simulated radio and read back from it through the program's own
// steps (the simulated radios of --simulate, in lock-step), and what the check window and the
// compare say of it agree with what the radio gave back. A row without its golden image, or
// one that no simulated radio answers, fails here with the row named.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "personality/differences.h"
#include "personality/personality.h"
#include "personality/radio_image.h"
#include "personality/radio_model.h"
#include "personality/tone_table.h"
#include "platform/headless_console.h"
#include "platform/keys.h"
#include "radiolink/programming_log.h"
#include "radiolink/programming_steps.h"
#include "sim/simulated_radios.h"
#include "tests/personality/golden/golden_images.h"
#include "tests/shell/command_run.h"
#include "tests/support/lock_step_radios.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace keys = platform::keys;
using golden::GoldenImage;
using personality::Personality;
using personality::RadioModel;

constexpr platform::Key kY{21, 'y'};

std::vector<std::uint8_t> bytes_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string differences_in_words(const Personality& a, const Personality& b) {
  std::string words;
  for (const personality::Difference& d : personality::differences(a, b)) {
    words += "\n  " + personality::describe(d);
  }
  return words;
}

// One row in one band, in a fresh working directory with the golden images' tone table.
class ModelTableWalk {
 public:
  ModelTableWalk(const RadioModel& row, const GoldenImage& g) : row_(row), g_(g) {
    std::ofstream("VARNHOLT.COD") << golden::kToneTable;
    tones_.emplace("VARNHOLT.COD");
    personality::personality_reset(programmed_, "GOLDEN.vhx", g.band_split);
    g.programmed(programmed_);
    golden::read_back_basics(read_back_, g.band_split);
    g.read_back(read_back_);
  }

  // Programmed through the steps of Write radio (no check, backup or verify asked for; the 'M'
  // radio's own verify pass runs): the radio then holds the golden image.
  void write() {
    platform::HeadlessConsole console;
    console.push_keys({keys::kEnter, keys::kEnter, keys::kEnter, keys::kEnter});
    const radiolink::ProgrammingJob job{
        &programmed_,
        "GOLDEN.vhx",
        &row_,
        1,
        &*tones_,
        radiolink::ProgrammingChoices{false, radiolink::StepPolicy::never,
                                      radiolink::StepPolicy::never},
        0};
    const radiolink::RadioOutcome outcome = radiolink::program_radio(job);
    EXPECT_TRUE(outcome == radiolink::RadioOutcome::programmed ||
                outcome == radiolink::RadioOutcome::verified)
        << where() << ": the simulated write did not go through\n"
        << console.last_screen();
    EXPECT_EQ(bytes_of(sim::memory_file_of(".", row_.letter)), g_.bytes)
        << where() << ": the simulated radio does not hold the golden image";
  }

  // Read as Read radio reads: the image into TEMPRD.MAX, decoded into READ.vhx, which then holds
  // the golden personality read back.
  void read() {
    platform::HeadlessConsole console;
    console.push_keys({keys::kEnter, keys::kEnter});
    radiolink::TransferOptions options;
    options.title = "READ.vhx";
    const radiolink::TransferReport report = radiolink::read_radio_image(row_, 1, options);
    ASSERT_EQ(report.end, radiolink::TransferEnd::done)
        << where() << ": the simulated read did not go through\n"
        << console.last_screen();
    EXPECT_EQ(bytes_of("TEMPRD.MAX"), g_.bytes) << where() << ": the read image";
    Personality decoded{};
    ASSERT_EQ(personality::decode_read_image(row_.image_model, "READ.vhx", *tones_, decoded), 1);
    Personality loaded{};
    personality::personality_load(loaded, "READ.vhx", personality::LoadPreparation::editor, "");
    EXPECT_STREQ(loaded.main.file_name, "READ.vhx");
    std::memcpy(read_back_.main.file_name, loaded.main.file_name, sizeof loaded.main.file_name);
    EXPECT_EQ(std::memcmp(&loaded, &read_back_, sizeof loaded), 0)
        << where() << ": READ.vhx is not the golden personality read back"
        << differences_in_words(loaded, read_back_);
  }

  // The check window says, before programming, each value the radio changed of what was
  // programmed, and nothing else: no window when it changed none.
  void check() {
    const personality::ModelView view =
        personality::model_view(row_.image_model, programmed_, *tones_);
    std::vector<std::string> changed;
    for (const personality::Difference& d : personality::differences(programmed_, read_back_)) {
      const bool stored = std::find(view.not_stored.begin(), view.not_stored.end(), d.field) ==
                          view.not_stored.end();
      if (stored) changed.push_back(personality::describe(d));
    }
    std::vector<std::string> foretold;
    for (personality::Difference d : view.changes) {
      d.note.clear();  // why the radio changes it, said in the window only
      foretold.push_back(personality::describe(d));
    }
    EXPECT_EQ(foretold, changed) << where() << ": the check foretells what the radio changes";
    platform::HeadlessConsole console;
    console.push_key(kY);
    EXPECT_TRUE(
        radiolink::check_before_programming(row_.image_model, programmed_, *tones_, "GOLDEN.vhx"));
    EXPECT_EQ(console.screens_at_waits().empty(), changed.empty())
        << where() << ": the check window\n"
        << console.last_screen();
    for (const std::string& line : changed) {
      EXPECT_TRUE(console.showed(line))
          << where() << ": the check window does not say \"" << line << "\"\n"
          << console.last_screen();
    }
  }

  // `varnholt compare --model` finds the file programmed and the file read the same.
  void compare() {
    ASSERT_TRUE(personality::personality_save(programmed_, "GOLDEN.vhx"));
    const shell::CommandRun run =
        shell::run_words({"varnholt", "compare", "GOLDEN.vhx", "READ.vhx", "--model", row_.name});
    EXPECT_EQ(run.status, 0) << where() << ": compare --model " << row_.name << "\n"
                             << run.out << run.err;
    EXPECT_NE(run.out.find("The personalities are the same"), std::string::npos)
        << where() << ": " << run.out;
  }

 private:
  std::string where() const {
    return std::string("model ") + row_.name + ", " + golden::band_name(g_.band_split);
  }

  const RadioModel& row_;
  const GoldenImage& g_;
  std::optional<personality::ToneTable> tones_;
  Personality programmed_{};
  Personality read_back_{};
};

// One test per row of the model table and link, named by the row: the radios on the parallel
// port, and behind a simulated FT232H adapter.
class ModelTable
    : public ::testing::TestWithParam<std::tuple<std::size_t, sim::SimulatedLink>> {};

TEST_P(ModelTable, EachBandIsProgrammedReadCheckedAndCompared) {
  const RadioModel& row = personality::kRadioModels[std::get<0>(GetParam())];
  const sim::SimulatedLink link = std::get<1>(GetParam());
  for (const char* band_split : golden::kBandSplits) {
    SCOPED_TRACE(std::string("model ") + row.name + ", " + golden::band_name(band_split));
    const GoldenImage* g = golden::golden_image_of(row.image_model, band_split);
    if (g == nullptr) {
      ADD_FAILURE() << "model " << row.name << ", " << golden::band_name(band_split)
                    << ": no golden image in kGoldenImages (tests/personality/golden)";
      continue;
    }
    test_support::ScratchDir dir;
    radiolink::programming_log() = radiolink::ProgrammingLog{};
    test_support::LockStepRadios radios(test_support::LockStepRadios::KeptInWorkingDirectory{},
                                        link);
    ModelTableWalk walk(row, *g);
    walk.write();
    walk.read();
    walk.check();
    walk.compare();
    EXPECT_EQ(radios.models(), std::string(2, row.letter))
        << "the write and the read, each to the radio of the row's letter";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ModelTable,
    ::testing::Combine(::testing::Range<std::size_t>(0, std::size(personality::kRadioModels)),
                       ::testing::Values(sim::SimulatedLink::parallel_port,
                                         sim::SimulatedLink::ft232h)),
    [](const ::testing::TestParamInfo<std::tuple<std::size_t, sim::SimulatedLink>>& info) {
      return std::string(personality::kRadioModels[std::get<0>(info.param)].name) +
             (std::get<1>(info.param) == sim::SimulatedLink::ft232h ? "_OverAdapter" : "");
    });

}  // namespace
