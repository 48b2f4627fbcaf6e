// compare and check on the command line: the words for a table of differences and the exit
// status a script tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "personality/model_names.h"
#include "personality/personality.h"
#include "personality/text_field.h"
#include "tests/shell/command_run.h"
#include "tests/support/scratch_dir.h"

namespace shell {
namespace {

using personality::Personality;
using personality::set_field;

// The common starting point: two calls give personalities that compare as the same, so a case's
// output comes from its own changes. The expected lines lean on the reset values, such as tone
// NONE, label CHAN 12 on the twelfth channel and a scan wait of 4.
Personality fresh() {
  Personality p{};
  personality::personality_reset(p, "A.vhx", personality::kBandSplitVhf);
  return p;
}

// One row of the table: change edits two fresh personalities before they are saved, model is added
// to the command line, and out is the whole of standard output, not a part of it.
struct CompareCase {
  const char* what;
  std::function<void(Personality& a, Personality& b)> change;
  std::vector<std::string> model;  // {} or {"--model", "P"}
  std::string out;
  int status;
};

TEST(CompareCommand, SaysEachDifferenceInWordsAndExitsOneWhenAny) {
  const std::vector<CompareCase> cases = {
      {"nothing", [](Personality&, Personality&) {}, {}, "The personalities are the same\n", 0},
      {"a tone",
       [](Personality&, Personality& b) { set_field(b.main.channels[6].tx_vt, "123.0"); },
       {},
       "Ch 7   Tx VT       NONE -> 123.0\n",
       1},
      {"a label and an option, channel fields first",
       [](Personality&, Personality& b) {
         // Indexes start at 0 and printed channels at 1, so channels[11] is Ch 12. Channel lines
         // come before scan lines, and the unit follows the second value only: 4 -> 1.0 sec.
         set_field(b.scan.scan_wait, "1.0");
         set_field(b.main.channels[11].label, "YARD");
       },
       {},
       "Ch 12  Label       CHAN 12 -> YARD\nScan   Scan Wait   4 -> 1.0 sec\n",
       1},
      {"the same meaning in other words",
       [](Personality& a, Personality& b) {
         // Each pair differs as stored but not in meaning: a trailing zero in a frequency, "0" and
         // an empty field for no tone, trailing spaces after the default label, and the flag
         // values 2 and 1. A plain comparison of the bytes would report them all.
         set_field(a.main.channels[0].tx_freq, "155.745");
         set_field(b.main.channels[0].tx_freq, "155.7450");
         set_field(a.main.channels[0].rx_vt, "0");
         set_field(b.main.channels[0].rx_vt, "");
         set_field(a.main.channels[1].label, "CHAN 2  ");
         a.main.channels[2].s_flag = 2;
         b.main.channels[2].s_flag = 1;
       },
       {},
       "The personalities are the same\n",
       0},
      {"what a P radio keeps: no labels",
       [](Personality&, Personality& b) { set_field(b.main.channels[3].label, "YARD"); },
       {"--model", "P"},
       "The personalities are the same\n"
       "Not stored by this radio: Label, Tx I, Rx I, C, S, L, Beep On, Scan Wait, Look Back "
       "Time, Scan Enable Ch., Scan Speed, Priority Ch., Scan Indicator, Scan In Pri., Tx On "
       "Pri., Scan w / VT\n",
       0},
      {"what a P radio holds of each: the raster step below, in both",
       [](Personality& a, Personality& b) {
         // With the P model both sides come to 150.0050, so no line is printed although the files
         // differ.
         set_field(a.main.channels[0].tx_freq, "150.00625");
         set_field(b.main.channels[0].tx_freq, "150.0050");
       },
       {"--model", "P"},
       "The personalities are the same\n"
       "Not stored by this radio: Label, Tx I, Rx I, C, S, L, Beep On, Scan Wait, Look Back "
       "Time, Scan Enable Ch., Scan Speed, Priority Ch., Scan Indicator, Scan In Pri., Tx On "
       "Pri., Scan w / VT\n",
       0},
      {"what an S radio numbers: each channel by its place",
       [](Personality&, Personality& b) {
         for (int i = 0; i < personality::PersonalityMain::kChannelCount; ++i) {
           // Index 0 gets 16 and the last index gets 1, while the other file keeps its reset
           // numbers. With the S model this is neither a difference nor listed as not stored.
           b.main.channels[i].number =
               static_cast<std::int16_t>(personality::PersonalityMain::kChannelCount - i);
         }
       },
       {"--model", "S"},
       "The personalities are the same\nNot stored by this radio: Label, C\n",
       0},
      {"what an S radio keeps: the tone",
       [](Personality&, Personality& b) { set_field(b.main.channels[3].rx_vt, " 67.0"); },
       {"--model", "S"},
       "Ch 4   Rx VT       NONE -> 67.0\nNot stored by this radio: Label, C\n",
       1},
  };
  for (const CompareCase& c : cases) {
    // A new directory for each case. The files are saved and named by relative paths, so it has to
    // exist before the first save.
    test_support::ScratchDir dir;
    Personality a = fresh();
    Personality b = fresh();
    c.change(a, b);
    // ASSERT ends the test here, since a failed save would otherwise show up as a confusing error
    // from compare.
    ASSERT_TRUE(personality::personality_save(a, "A.vhx"));
    ASSERT_TRUE(personality::personality_save(b, "B.vhx"));
    std::vector<std::string> words{"varnholt", "compare", "A.vhx", "B.vhx"};
    words.insert(words.end(), c.model.begin(), c.model.end());
    const CommandRun run = run_words(words);
    EXPECT_EQ(run.out, c.out) << c.what;
    // The status is optional: if the words were left to the screen program it is empty, which
    // equals no number, so that fails here too.
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.err, "") << c.what;
  }
}

TEST(CheckCommand, SaysWhatTheModelCannotHold) {
  test_support::ScratchDir dir;
  Personality p = fresh();
  set_field(p.scan.scan_wait, "1.5");
  // 150.00625 MHz is 30001.25 steps of 5 kHz. The S model holds 30001 of them, which is the
  // 150.0050 expected below.
  set_field(p.main.channels[0].tx_freq, "150.00625");
  ASSERT_TRUE(personality::personality_save(p, "A.vhx"));
  ASSERT_TRUE(personality::personality_save(fresh(), "PLAIN.vhx"));

  const CommandRun s = run_words({"varnholt", "check", "A.vhx", "--model", "S"});
  EXPECT_EQ(s.status, kExitDiffers);
  // Compares only the lines of changed values. Were "Not stored" absent, find would give npos and
  // substr the whole output.
  EXPECT_EQ(s.out.substr(0, s.out.find("Not stored")),
            "Ch 1   Tx Freq     150.00625 -> 150.0050  (this radio steps 5 kHz on VHF)\n"
            "Scan   Scan Wait   1.5 -> 1 sec\n");
  // The option may stand before the file, and the model name may be in small letters. Fields that
  // are merely not stored leave the status at kExitDone.
  const CommandRun plain = run_words({"varnholt", "check", "--model", "sw", "PLAIN.vhx"});
  EXPECT_EQ(plain.status, kExitDone);
  EXPECT_EQ(plain.out, "The radio holds every value\nNot stored by this radio: Label\n");
}

// A personality numbered 16 to 1 (import and files allow it) holds every value, but not its
// numbers: the check names them where it names the labels, with the same exit status.
TEST(CheckCommand, NamesChannelNumbersThatARadioDoesNotKeep) {
  test_support::ScratchDir dir;
  Personality p = fresh();
  for (int i = 0; i < personality::PersonalityMain::kChannelCount; ++i) {
    p.main.channels[i].number =
        static_cast<std::int16_t>(personality::PersonalityMain::kChannelCount - i);
  }
  ASSERT_TRUE(personality::personality_save(p, "BACK.vhx"));
  const CommandRun run = run_words({"varnholt", "check", "BACK.vhx", "--model", "S"});
  EXPECT_EQ(run.out, "The radio holds every value\nNot stored by this radio: Channel, Label, C\n");
  EXPECT_EQ(run.status, kExitDone);

  // Saved over the same file, now with a value the S model changes. That value replaces the "holds
  // every value" line and raises the status; the channel numbers alone did neither.
  set_field(p.scan.scan_wait, "1.5");
  ASSERT_TRUE(personality::personality_save(p, "BACK.vhx"));
  const CommandRun changed = run_words({"varnholt", "check", "BACK.vhx", "--model", "S"});
  EXPECT_EQ(changed.out,
            "Scan   Scan Wait   1.5 -> 1 sec\nNot stored by this radio: Channel, Label, C\n");
  EXPECT_EQ(changed.status, kExitDiffers);
}

// A folder of files in one call: each file's lines under its heading, a file that cannot be read
// said on standard error without stopping the rest, and the exit status of the worst.
TEST(CheckAndCompare, ManyFilesEachUnderItsHeadingAndTheWorstStatus) {
  test_support::ScratchDir dir;
  Personality odd = fresh();
  set_field(odd.main.channels[0].tx_freq, "150.00625");
  Personality toned = fresh();
  set_field(toned.main.channels[6].tx_vt, "123.0");
  ASSERT_TRUE(personality::personality_save(fresh(), "A.vhx"));
  ASSERT_TRUE(personality::personality_save(odd, "ODD.vhx"));
  ASSERT_TRUE(personality::personality_save(toned, "TONED.vhx"));
  // What check prints for a file whose values all fit the S model. The tone in TONED.vhx fits, so
  // that file gives the same text as A.vhx.
  const std::string holds = "The radio holds every value\nNot stored by this radio: Label, C\n";
  const std::string same = "The personalities are the same\n";

  struct Case {
    std::vector<std::string> words;
    std::string out;
    std::string err;
    int status;
  };
  // A blank line stands before each heading except the first one printed, and an unreadable file
  // gets no heading at all. ODD.vhx differs under S but fits SW, so the same file appears with
  // both results. compare sets its first file against each later one; when that first file is
  // missing there is one error and no output.
  const Case cases[] = {
      {{"check", "A.vhx", "TONED.vhx", "--model", "S"},
       "==> A.vhx <==\n" + holds + "\n==> TONED.vhx <==\n" + holds, "", kExitDone},
      {{"check", "A.vhx", "ODD.vhx", "TONED.vhx", "--model", "S"},
       "==> A.vhx <==\n" + holds +
           "\n==> ODD.vhx <==\nCh 1   Tx Freq     150.00625 -> 150.0050  (this radio steps 5 kHz on "
           "VHF)\n" +
           holds.substr(holds.find("Not")) + "\n==> TONED.vhx <==\n" + holds,
       "", kExitDiffers},
      {{"check", "ODD.vhx", "GONE.vhx", "A.vhx", "--model", "SW"},
       "==> ODD.vhx <==\nThe radio holds every value\nNot stored by this radio: Label\n"
       "\n==> A.vhx <==\nThe radio holds every value\nNot stored by this radio: Label\n",
       "varnholt: GONE.vhx: no such file\n", kExitUsage},
      {{"compare", "A.vhx", "A.vhx", "TONED.vhx"},
       "==> A.vhx -> A.vhx <==\n" + same +
           "\n==> A.vhx -> TONED.vhx <==\nCh 7   Tx VT       NONE -> 123.0\n",
       "", kExitDiffers},
      {{"compare", "A.vhx", "GONE.vhx", "A.vhx"}, "==> A.vhx -> A.vhx <==\n" + same,
       "varnholt: GONE.vhx: no such file\n", kExitUsage},
      {{"compare", "GONE.vhx", "A.vhx", "TONED.vhx"}, "", "varnholt: GONE.vhx: no such file\n",
       kExitUsage},
      // A name is shown with its control characters escaped, on standard output and error.
      {{"compare", "A.vhx", "A.vhx", "\033[2J.vhx"}, "==> A.vhx -> A.vhx <==\n" + same,
       "varnholt: \\033[2J.vhx: no such file\n", kExitUsage},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words{"varnholt"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    const CommandRun run = run_words(words);
    // The messages read words[2], so every case needs at least three words.
    EXPECT_EQ(run.out, c.out) << c.words[0] << " " << c.words[2];
    EXPECT_EQ(run.err, c.err) << c.words[0] << " " << c.words[2];
    EXPECT_EQ(run.status, c.status) << c.words[0] << " " << c.words[2];
  }
}

// A VARNHOLT.COD too large to read (2 GB, sparse) would have every tone judged " NONE": the
// commands that judge by a model say so and judge nothing; a compare without a model needs no
// table.
TEST(CompareAndCheck, ATableTooLargeToReadIsAFileError) {
  test_support::ScratchDir dir;
  Personality p = fresh();
  set_field(p.main.channels[0].tx_vt, "100.0");
  ASSERT_TRUE(personality::personality_save(p, "A.vhx"));
  ASSERT_TRUE(personality::personality_save(fresh(), "B.vhx"));
  // The temporary stream is closed at the end of this statement, so its text is in the file before
  // the resize. An open stream could still hold it in its buffer.
  std::ofstream("VARNHOLT.COD") << " NONE\n";
  // 2 << 30 is 2147483648, one more than a 32-bit int can hold, hence the wider type.
  std::filesystem::resize_file("VARNHOLT.COD", std::uintmax_t{2} << 30);
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"varnholt", "check", "A.vhx", "--model", "P"},
        std::vector<std::string>{"varnholt", "compare", "A.vhx", "B.vhx", "--model", "S"}}) {
    const CommandRun run = run_words(words);
    EXPECT_EQ(run.status, kExitUsage) << words[1];
    EXPECT_EQ(run.err, "varnholt: VARNHOLT.COD is too large\n") << words[1];
    EXPECT_EQ(run.out, "") << words[1];
  }
  // The same two files without a model: the tone 100.0 in A.vhx against none in B.vhx is still
  // found while the oversized table lies there.
  const CommandRun plain = run_words({"varnholt", "compare", "A.vhx", "B.vhx"});
  EXPECT_EQ(plain.status, kExitDiffers);
  EXPECT_EQ(plain.err, "");
}

// The usage lines and errors list the models of the model table: "M|P|S|SW", "M, P, S or SW".
TEST(CompareAndCheck, WrongWordsAreUsageErrors) {
  test_support::ScratchDir dir;
  ASSERT_TRUE(personality::personality_save(fresh(), "A.vhx"));
  // The expected text is built from the model table, so a model added there changes both sides of
  // the comparison together.
  const std::string bar(personality::kModelChoices.view());
  const std::string words(personality::kModelWords.view());
  const std::string check_usage = "Usage: varnholt check FILE.vhx... --model " + bar + "\n";
  const std::string compare_usage =
      "Usage: varnholt compare A.vhx B.vhx... [--model " + bar + "]\n";
  // Each error is one line followed by the usage of the command that was named, never the list of
  // commands. A.vhx exists, so these errors come from the words and not from a missing file.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"check", "A.vhx"}, "varnholt: check takes personality files and --model\n" + check_usage},
      {{"check", "A.vhx", "--model", "Q"},
       "varnholt: no radio model Q (" + words + ")\n" + check_usage},
      {{"check", "A.vhx", "--model"},
       "varnholt: --model needs a model: " + words + "\n" + check_usage},
      {{"compare", "A.vhx"},
       "varnholt: compare takes two or more personality files\n" + compare_usage},
      {{"compare", "A.vhx", "A.vhx", "--quick"},
       "varnholt: unknown option --quick\n" + compare_usage},
  };
  for (const auto& [args, err] : cases) {
    std::vector<std::string> line{"varnholt"};
    line.insert(line.end(), args.begin(), args.end());
    const CommandRun run = run_words(line);
    EXPECT_EQ(run.status, kExitUsage) << args.back();
    EXPECT_EQ(run.err, err);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace shell
