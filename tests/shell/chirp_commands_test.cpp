// CHIRP channel lists on the command line: export --format chirp and import of CHIRP's CSV, in a
// scratch working directory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "personality/personality.h"
#include "personality/text_field.h"
#include "shell/command.h"
#include "shell/sample_personalities.h"
#include "tests/shell/command_run.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace shell {
namespace {

using personality::field_text;
using personality::Personality;
namespace fs = std::filesystem;

Personality loaded(const char* path) {
  Personality p{};
  personality::personality_load(p, path, personality::LoadPreparation::editor,
                                personality::kBandSplitVhf);
  return p;
}

std::vector<std::string> files_here() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  std::ranges::sort(names);
  return names;
}

class ChirpCommands : public ::testing::Test {
 protected:
  test_support::ScratchDir dir_;
};

TEST_F(ChirpCommands, EverySampleFileComesBackFromItsChirpListIntoANewFile) {
  for (const SamplePersonality& sample : sample_personalities()) {
    SCOPED_TRACE(sample.file_name);
    ASSERT_TRUE(personality::personality_save(sample.personality, "ORIG.vhx"));
    const CommandRun exported = run_words({"varnholt", "export", "ORIG.vhx", "--format", "chirp"});
    ASSERT_EQ(exported.status, kExitDone) << exported.err;
    EXPECT_EQ(exported.err,
              "varnholt: ORIG.vhx: not held by a CHIRP file: the channel flags (C, S, L, Tx I, "
              "Rx I)\n");
    EXPECT_TRUE(exported.out.starts_with("Location,Name,Frequency,Duplex,Offset,Tone,"));
    EXPECT_EQ(exported.out.find('\r'), std::string::npos) << "lines end in LF";
    test_support::write_bytes("list.csv", exported.out);

    fs::remove("COPY.vhx");
    const CommandRun imported = run_words({"varnholt", "import", "list.csv", "COPY.vhx"});
    ASSERT_EQ(imported.status, kExitDone) << imported.err;
    EXPECT_EQ(imported.err, "varnholt: list.csv: not carried: TStep\n");
    const Personality before = sample.personality;
    const Personality after = loaded("COPY.vhx");
    EXPECT_STREQ(after.main.band_split, before.main.band_split) << "the band of the first row";
    EXPECT_EQ(std::memcmp(before.main.channels, after.main.channels, sizeof before.main.channels),
              0)
        << "numbers, labels, frequencies, tones and the new file's flags";
  }
}

TEST_F(ChirpCommands, RefusedRowsAreNamedTheRestWrittenAndTheStatusSaysWhich) {
  Personality target{};
  personality::personality_reset(target, "HILLS.vhx", personality::kBandSplitVhf);
  target.main.channels[1].s_flag = 1;
  target.main.channels[1].c_flag = 0;
  personality::set_field(target.main.channels[2].label, "KEEP ME");
  target.main.cct = 90;
  ASSERT_TRUE(personality::personality_save(target, "HILLS.vhx"));
  std::string csv =
      "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
      "Mode,Power,Comment\n"
      "1,W1AW-R,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,FM,50W,\n"
      "2,Hill,147.060000,+,0.600000,TSQL,88.5,123.0,023,NN,FM,5W,club\n"
      "3,Dcs,146.640000,-,0.600000,DTCS,88.5,88.5,023,NN,FM,,\n"
      "4,Air,122.800000,,0.000000,,88.5,88.5,023,NN,AM,,\n";
  for (int i = 5; i <= 20; ++i) csv += std::to_string(i) + ",More,151.625,,,,,,,,FM,,\n";
  test_support::write_bytes("LIST.csv", csv);

  const CommandRun run = run_words({"varnholt", "import", "LIST.csv", "HILLS.vhx"});
  EXPECT_EQ(run.status, kExitDiffers);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "LIST.csv:2: Name: note: \"W1AW-R\" is taken as \"W1AW R\" (a label holds 8 of A to "
            "Z, 0 to 9, blank and _)\n"
            "LIST.csv:4: Tone: ERROR: DTCS 023 is not carried (no digital codes)\n"
            "LIST.csv:5: Mode: ERROR: AM is not this radio's\n"
            "varnholt: LIST.csv: rows 17 to 20 not taken: a personality holds 16 channels; use "
            "--from\n"
            "varnholt: LIST.csv: not carried: Power, Comment\n");
  const Personality after = loaded("HILLS.vhx");
  EXPECT_STREQ(after.main.channels[0].label, "W1AW R");
  EXPECT_STREQ(after.main.channels[0].tx_freq, "146.3400");
  EXPECT_STREQ(after.main.channels[1].rx_vt, "123.0");
  EXPECT_EQ(after.main.channels[1].s_flag, 1) << "the file's own flags stay";
  EXPECT_EQ(after.main.channels[1].c_flag, 0);
  EXPECT_STREQ(after.main.channels[2].label, "KEEP ME") << "a refused row leaves its channel";
  EXPECT_STREQ(after.main.channels[15].label, "MORE");
  EXPECT_EQ(after.main.cct, 90) << "the options are as they were";

  // From a location on, every row taken whole: status 0.
  const CommandRun later =
      run_words({"varnholt", "import", "LIST.csv", "HILLS.vhx", "--from", "10"});
  EXPECT_EQ(later.status, kExitDone) << later.err;
  EXPECT_EQ(later.err, "");
  const Personality from_10 = loaded("HILLS.vhx");
  EXPECT_STREQ(from_10.main.channels[2].label, "MORE") << "Location 12 is the third row taken";
  EXPECT_STREQ(from_10.main.channels[2].rx_freq, "151.6250");
}

TEST_F(ChirpCommands, AFileThatIsNoCsvOrAWrongWordWritesNothing) {
  const std::string header = "Location,Name,Frequency\n";
  std::string with_nul = header;  // appended: g++'s optimiser warns on header + text
  with_nul.append("1,A\0B,151.625\n", 14);
  test_support::write_bytes("nul.csv", with_nul);
  test_support::write_bytes("nofreq.csv", "Location,Name,Freq\n1,A,151.625\n");
  test_support::write_bytes("ok.csv", header + "1,A,151.625\n");
  test_support::write_bytes("ours.csv",
                            "Channel,Label,Tx Freq,Tx VT,Tx I,Rx Freq,Rx VT,Rx I,C,S,L\n");
  {
    // Two gigabytes that take no room: only the first 4 MB and a byte are ever read.
    test_support::write_bytes("huge.csv", header);
    fs::resize_file("huge.csv", 2ull << 30);
  }
  const std::vector<std::string> before = files_here();
  struct Case {
    std::vector<std::string> words;
    std::string err;
  } cases[] = {
      {{"import", "nul.csv", "NEW.vhx"}, "nul.csv:2: ERROR: Binary data, not a CSV text\n"},
      {{"import", "nofreq.csv", "NEW.vhx"},
       "nofreq.csv:1: ERROR: The header has no Frequency column\n"},
      {{"import", "huge.csv", "NEW.vhx"}, "huge.csv:1: ERROR: The file is larger than 4 MB\n"},
      {{"import", "ok.csv", "NEW.vhx", "--from", "9"},
       "ok.csv:1: Location: ERROR: No row has Location 9\n"},
      {{"import", "ours.csv", "NEW.vhx", "--from", "1"},
       "varnholt: --from is for a CHIRP list; our own CSV holds 16 rows\n"
       "Usage: varnholt import FILE.csv NAME.vhx [--from LOCATION]\n"},
      {{"import", "ok.csv", "NEW.vhx", "--from"},
       "varnholt: --from needs a location\n"
       "Usage: varnholt import FILE.csv NAME.vhx [--from LOCATION]\n"},
      {{"export", "NONE.vhx", "--format", "chirpy"},
       "varnholt: --format takes chirp (without it: our own CSV)\n"
       "Usage: varnholt export FILE.vhx... [--format chirp] [--output-dir DIR]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[1]);
    std::vector<std::string> words{"varnholt"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    const CommandRun run = run_words(words);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(files_here(), before);
}

TEST_F(ChirpCommands, ExportIntoADirectoryWritesEachFilesChirpList) {
  for (const SamplePersonality& sample : sample_personalities()) {
    ASSERT_TRUE(personality::personality_save(sample.personality, sample.file_name));
  }
  fs::create_directory("lists");
  const CommandRun run = run_words({"varnholt", "export", "COUNTY.vhx", "SITE_UHF.vhx", "--format",
                                    "chirp", "--output-dir", "lists"});
  EXPECT_EQ(run.status, kExitDone) << run.err;
  const std::string site = test_support::file_bytes("lists/SITE_UHF.csv");
  EXPECT_NE(site.find("\n1,SITE A,465.125000,split,460.125000,TSQL,88.5,131.8,"), std::string::npos)
      << site;
  EXPECT_NE(site.find("\n3,SIMPLEX,462.562500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,"),
            std::string::npos)
      << site;
}

}  // namespace
}  // namespace shell
