// export, import and report on the command line: files in a scratch working directory.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "editing/channel_csv.h"
#include "editing/report.h"
#include "editing/report_text.h"
#include "personality/text_field.h"
#include "shell/sample_personalities.h"
#include "shell/setup_record.h"
#include "tests/shell/command_run.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace shell {
namespace {

using personality::Personality;
namespace fs = std::filesystem;

template <typename T>
void put(std::string& bytes, std::size_t offset, const T& value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// `p` in the layout of a file of `version` (10, 20, 30, 40 or 50).
std::string file_of_version(const Personality& p, int version) {
  if (version == 50) {
    std::string bytes(personality::kPersonalityFileSize, '\0');
    put(bytes, 0, p);
    put(bytes, sizeof p, p.tones);
    return bytes;
  }
  if (version == 10 || version == 20) {
    std::string bytes(version == 10 ? 738 : 754, '\0');
    for (std::size_t i = 0; i < 16; ++i) {
      const personality::Channel& ch = p.main.channels[i];
      put(bytes, 44 * i + 11, ch.tx_freq);
      put(bytes, 44 * i + 21, ch.tx_vt);
      put(bytes, 44 * i + 27, ch.rx_freq);
      put(bytes, 44 * i + 37, ch.rx_vt);
    }
    put(bytes, 704, p.main.cct);
    put(bytes, 724, p.main.band_split);
    return bytes;
  }
  std::string bytes(version == 30 ? 820 : 832, '\0');
  put(bytes, 0, p.main.file_name);
  put(bytes, 13, p.main.band_split);
  for (std::size_t i = 0; i < 16; ++i) {
    const personality::Channel& ch = p.main.channels[i];
    const std::size_t base = 28 + 46 * i;
    put(bytes, base, ch.number);
    put(bytes, base + 2, ch.label);
    put(bytes, base + 11, ch.tx_freq);
    put(bytes, base + 21, ch.tx_vt);
    put(bytes, base + 27, ch.rx_freq);
    put(bytes, base + 37, ch.rx_vt);
    put(bytes, base + 43, ch.c_flag);
    put(bytes, base + 44, ch.s_flag);
    put(bytes, base + 45, ch.l_flag);
  }
  put(bytes, 772, p.scan);
  put(bytes, 796, p.power);
  put(bytes, 808, p.tones);
  return bytes;
}

Personality loaded(const char* path) {
  Personality p{};
  personality::personality_load(p, path, personality::LoadPreparation::editor,
                                personality::kBandSplitVhf);
  return p;
}

class ChannelCommands : public ::testing::Test {
 protected:
  test_support::ScratchDir dir_;
};

TEST_F(ChannelCommands, ExportThenImportIntoACopyGivesBackTheSameChannels) {
  struct Source {
    std::string what;
    std::string bytes;
  };
  std::vector<Source> sources;
  for (const SamplePersonality& sample : sample_personalities()) {
    sources.push_back({sample.file_name, file_of_version(sample.personality, 50)});
  }
  Personality marked = sample_personalities().back().personality;
  marked.main.channels[2].s_flag = 1;
  marked.main.channels[5].l_flag = 1;
  marked.main.channels[5].c_flag = 0;
  marked.main.channels[7].tx_i_flag = 1;
  std::swap(marked.main.channels[0].number, marked.main.channels[15].number);
  for (int version : {10, 20, 30, 40, 50}) {
    sources.push_back({"version " + std::to_string(version), file_of_version(marked, version)});
  }

  for (const Source& source : sources) {
    test_support::write_bytes("ORIG.vhx", source.bytes);
    test_support::write_bytes("COPY.vhx", source.bytes);
    const CommandRun exported = run_words({"varnholt", "export", "ORIG.vhx"});
    ASSERT_EQ(exported.status, kExitDone) << source.what << exported.err;
    test_support::write_bytes("ORIG.csv", exported.out);
    const CommandRun imported = run_words({"varnholt", "import", "ORIG.csv", "COPY.vhx"});
    ASSERT_EQ(imported.status, kExitDone) << source.what << imported.err;
    EXPECT_EQ(imported.err, "");

    const Personality before = loaded("ORIG.vhx");
    const Personality after = loaded("COPY.vhx");
    EXPECT_EQ(std::memcmp(before.main.channels, after.main.channels, sizeof before.main.channels),
              0)
        << source.what;
    EXPECT_EQ(std::memcmp(&before.scan, &after.scan,
                          sizeof before.scan + sizeof before.power + sizeof before.tones),
              0)
        << source.what << ": the options are as they were";
    if (source.bytes.size() == personality::kPersonalityFileSize) {
      EXPECT_EQ(test_support::file_bytes("COPY.vhx"), source.bytes) << source.what;
    }
  }
}

TEST_F(ChannelCommands, ImportMakesANewPersonalityWithTheSetupsBandSplit) {
  SetupRecord setup{};
  setup_defaults(setup);
  personality::set_field(setup.band_split, personality::kBandSplitUhf);
  ASSERT_TRUE(setup_write(setup));
  Personality uhf{};
  personality::personality_reset(uhf, "X.vhx", personality::kBandSplitUhf);
  personality::set_field(uhf.main.channels[0].tx_freq, "462.5625");
  test_support::write_bytes("X.vhx", file_of_version(uhf, 50));
  test_support::write_bytes("uhf.csv", run_words({"varnholt", "export", "X.vhx"}).out);
  fs::remove("X.vhx");

  const CommandRun run = run_words({"varnholt", "import", "uhf.csv", "NEW_1.vhx"});
  ASSERT_EQ(run.status, kExitDone) << run.err;
  Personality expected{};
  personality::personality_reset(expected, "NEW_1.vhx", personality::kBandSplitUhf);
  expected.main.channels[0] = uhf.main.channels[0];
  EXPECT_EQ(test_support::file_bytes("NEW_1.vhx"), file_of_version(expected, 50));
  EXPECT_EQ(test_support::file_bytes(kSetupFile).size(), sizeof(SetupRecord))
      << "the setup is only read";
}

// Rows are the record's order and the numbers are kept as written, so that export and import
// stay exact; rows sorted by another column are imported as they stand, with one warning when
// the file they go into was in order.
TEST_F(ChannelCommands, ImportWarnsOnceWhenRowsAreOutOfOrderAndStillImportsThem) {
  const auto numbered = [](std::vector<int> numbers) {
    Personality p{};
    personality::personality_reset(p, "ROWS.vhx", personality::kBandSplitVhf);
    for (int i = 0; i < personality::PersonalityMain::kChannelCount; ++i) {
      p.main.channels[i].number = static_cast<std::int16_t>(numbers[i]);
    }
    return p;
  };
  std::vector<int> in_order(personality::PersonalityMain::kChannelCount);
  for (int i = 0; i < personality::PersonalityMain::kChannelCount; ++i) in_order[i] = i + 1;
  const std::vector<int> reversed(in_order.rbegin(), in_order.rend());
  std::vector<int> swapped = in_order;
  std::swap(swapped[3], swapped[4]);

  const std::string kRest =
      "; the rows are kept in their order, so this row is the radio's channel ";
  const struct {
    const char* what;
    std::vector<int> rows;
    std::optional<std::vector<int>> target;  // nothing: a new file
    std::string err;
  } cases[] = {
      {"rows in order into a new file", in_order, std::nullopt, ""},
      {"rows 16 to 1 into a new file", reversed, std::nullopt,
       "varnholt: rows.csv:3: warning: Channel 15 comes after Channel 16" + kRest + "2\n"},
      {"channels 4 and 5 swapped, into a file in order", swapped, in_order,
       "varnholt: rows.csv:6: warning: Channel 4 comes after Channel 5" + kRest + "5\n"},
      {"rows 16 to 1 into a file numbered 16 to 1", reversed, reversed, ""},
      {"rows in order into a file numbered 16 to 1", in_order, reversed, ""},
  };
  for (const auto& c : cases) {
    std::error_code ignored;
    fs::remove("ROWS.vhx", ignored);
    if (c.target) test_support::write_bytes("ROWS.vhx", file_of_version(numbered(*c.target), 50));
    test_support::write_bytes("rows.csv", editing::channels_csv(numbered(c.rows)));
    const CommandRun run = run_words({"varnholt", "import", "rows.csv", "ROWS.vhx"});
    EXPECT_EQ(run.status, kExitDone) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    const Personality imported = loaded("ROWS.vhx");
    for (int i = 0; i < personality::PersonalityMain::kChannelCount; ++i) {
      EXPECT_EQ(imported.main.channels[i].number, c.rows[i]) << c.what << ": row " << i + 1;
    }
  }

  // The warning names the CSV as every other message does: a control character in its name
  // shows as itself and never reaches the terminal.
  test_support::write_bytes("ROWS.vhx", file_of_version(numbered(in_order), 50));
  test_support::write_bytes("\033]2;x\007.csv", editing::channels_csv(numbered(swapped)));
  const CommandRun named = run_words({"varnholt", "import", "\033]2;x\007.csv", "ROWS.vhx"});
  EXPECT_EQ(named.status, kExitDone);
  EXPECT_EQ(named.err, "varnholt: \\033]2;x\\007.csv:6: warning: Channel 4 comes after Channel 5" +
                           kRest + "5\n");
}

// Labels come in as the editor's label field takes the same keys; a label that a spreadsheet
// would run as a formula goes out marked as text and is refused coming back, with its line.
TEST_F(ChannelCommands, ImportTakesLabelsAsTheEditorDoesAndRefusesAFormulaLabel) {
  Personality p{};
  personality::personality_reset(p, "LABELS.vhx", personality::kBandSplitVhf);
  test_support::write_bytes("LABELS.vhx", file_of_version(p, 50));
  std::string csv = run_words({"varnholt", "export", "LABELS.vhx"}).out;
  csv.replace(csv.find("2,CHAN 2,"), 9, "2,yard 2,");
  test_support::write_bytes("lower.csv", csv);
  const CommandRun lower = run_words({"varnholt", "import", "lower.csv", "LABELS.vhx"});
  EXPECT_EQ(lower.status, kExitDone) << lower.err;
  EXPECT_EQ(personality::field_text(loaded("LABELS.vhx").main.channels[1].label), "YARD 2");

  personality::set_field(p.main.channels[4].label, "=HYPERL");  // made elsewhere
  test_support::write_bytes("FORMULA.vhx", file_of_version(p, 50));
  const CommandRun exported = run_words({"varnholt", "export", "FORMULA.vhx"});
  EXPECT_NE(exported.out.find("\r\n5,'=HYPERL,"), std::string::npos) << exported.out;
  test_support::write_bytes("formula.csv", exported.out);
  const CommandRun refused = run_words({"varnholt", "import", "formula.csv", "FORMULA.vhx"});
  EXPECT_EQ(refused.status, kExitUsage);
  EXPECT_EQ(refused.err, "formula.csv:6: Label: ERROR: Only A to Z, 0 to 9, SPACE and _ allowed\n");
  EXPECT_EQ(test_support::file_bytes("FORMULA.vhx"), file_of_version(p, 50));
}

TEST_F(ChannelCommands, BadInputIsRefusedWithItsPlaceAndNothingIsWritten) {
  Personality p{};
  personality::personality_reset(p, "KEEP.vhx", personality::kBandSplitVhf);
  test_support::write_bytes("KEEP.vhx", file_of_version(p, 50));
  test_support::write_bytes("good.csv", run_words({"varnholt", "export", "KEEP.vhx"}).out);
  std::string bad = test_support::file_bytes("good.csv");
  bad.replace(bad.find("5,CHAN 5,"), 9, "5,CHAN 5,450");
  test_support::write_bytes("bad.csv", bad);
  const std::string header = bad.substr(0, bad.find("\r\n") + 2);
  test_support::write_bytes("narrow.csv", header + "1\r\n");
  test_support::write_bytes("short.csv", header + bad.substr(header.size(), bad.find("\r\n", header.size()) + 2 - header.size()));
  fs::create_directory("dir.csv");
  ASSERT_EQ(::mkfifo("pipe.csv", 0600), 0);
  fs::create_symlink("loop.csv", "loop.csv");  // a file that cannot be opened, even by root

  struct Case {
    std::vector<std::string> words;
    std::string err;
  } cases[] = {
      {{"import", "bad.csv", "KEEP.vhx"}, "bad.csv:6: Tx Freq: ERROR: Frequency too high\n"},
      {{"import", "bad.csv", "NEW.vhx"}, "bad.csv:6: Tx Freq: ERROR: Frequency too high\n"},
      {{"import", "narrow.csv", "NEW.vhx"},
       "narrow.csv:2: ERROR: 1 column; a line has 11: " + header.substr(0, header.size() - 2) +
           "\n"},
      {{"import", "short.csv", "NEW.vhx"},
       "short.csv:2: ERROR: 1 channel; the file needs all 16\n"},
      {{"import", "missing.csv", "NEW.vhx"},
       "missing.csv:1: ERROR: Cannot open file: no such file\n"},
      {{"import", "dir.csv", "NEW.vhx"},
       "dir.csv:1: ERROR: Cannot open file: a directory, not a file\n"},
      {{"import", "pipe.csv", "NEW.vhx"},
       "pipe.csv:1: ERROR: Cannot open file: a named pipe, not a file\n"},
      {{"import", "good.csv", "new.vhx"},
       "varnholt: new.vhx: ERROR: Invalid characters in filename\n"},
      {{"import", "good.csv", "../NEW.vhx"},
       "varnholt: ../NEW.vhx: ERROR: Invalid characters in filename\n"},
      {{"import", "good.csv", "NINE_CHAR.vhx"},
       "varnholt: NINE_CHAR.vhx: ERROR: A file name is 1 to 8 of A to Z, 0 to 9 and _\n"},
      {{"import", "good.csv", ".vhx"},
       "varnholt: .vhx: ERROR: A file name is 1 to 8 of A to Z, 0 to 9 and _\n"},
      {{"import", "good.csv", "NEW.csv"},
       "varnholt: NEW.csv: a personality file's name ends in .vhx\n"},
      {{"import", "good.csv", "dir.csv"},
       "varnholt: dir.csv: a personality file's name ends in .vhx\n"},
      {{"import", "good.csv", "KEEP.VHX"},
       "varnholt: KEEP.VHX: a personality file's name ends in .vhx\n"},
      {{"import", "loop.csv", "NEW.vhx"},
       "loop.csv:1: ERROR: Cannot open file: cannot be read (Too many levels of symbolic "
       "links)\n"},
      {{"import", "good.csv"},
       "varnholt: import takes a CSV file and a personality file\n"
       "Usage: varnholt import FILE.csv NAME.vhx [--from LOCATION]\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words{"varnholt"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    const CommandRun run = run_words(words);
    EXPECT_EQ(run.status, kExitUsage) << c.words[1];
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(test_support::file_bytes("KEEP.vhx"), file_of_version(p, 50));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"KEEP.vhx", "bad.csv", "dir.csv", "good.csv", "loop.csv",
                                      "narrow.csv", "pipe.csv", "short.csv"}));
}

TEST_F(ChannelCommands, PersonalityArgumentsThatAreNoPersonalityFileAreRefused) {
  test_support::write_bytes("SHORT.vhx", std::string(100, 'x'));
  test_support::write_bytes("BYTE.vhx", "x");
  fs::create_directory("DIR.vhx");
  ASSERT_EQ(::mkfifo("PIPE.vhx", 0600), 0);
  fs::create_symlink("LOOP.vhx", "LOOP.vhx");
  const std::pair<const char*, const char*> cases[] = {
      {"MISSING.vhx", "varnholt: MISSING.vhx: no such file\n"},
      {"SHORT.vhx",
       "varnholt: SHORT.vhx: not a personality file (100 bytes; a personality file has 738, "
       "754, 820, 832 or 864)\n"},
      {"BYTE.vhx",
       "varnholt: BYTE.vhx: not a personality file (1 byte; a personality file has 738, "
       "754, 820, 832 or 864)\n"},
      {"DIR.vhx", "varnholt: DIR.vhx: a directory, not a file\n"},
      {"PIPE.vhx", "varnholt: PIPE.vhx: a named pipe, not a file\n"},
      {"LOOP.vhx", "varnholt: LOOP.vhx: cannot be read (Too many levels of symbolic links)\n"},
  };
  for (const auto& [file, message] : cases) {
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{"varnholt", "export", file},
                                               {"varnholt", "report", file},
                                               {"varnholt", "check", file, "--model", "P"},
                                               {"varnholt", "compare", file, file},
                                               {"varnholt", "import", "none.csv", file}}) {
      if (words[1] == "import" && words[3] == "MISSING.vhx") continue;  // a new personality
      const CommandRun run = run_words(words);
      EXPECT_EQ(run.status, kExitUsage) << words[1] << " " << file;
      EXPECT_EQ(run.err, message) << words[1];
      EXPECT_EQ(run.out, "");
    }
  }
}

TEST_F(ChannelCommands, ReportGivesThePrintersBytesOrTheTextOnPaper) {
  const Personality county = sample_personalities().front().personality;
  test_support::write_bytes("COUNTY.vhx", file_of_version(county, 50));
  const CommandRun bytes = run_words({"varnholt", "report", "COUNTY.vhx"});
  EXPECT_EQ(bytes.status, kExitDone);
  EXPECT_EQ(bytes.out, editing::personality_report(county));
  const CommandRun text = run_words({"varnholt", "report", "--text", "COUNTY.vhx"});
  EXPECT_EQ(text.status, kExitDone);
  EXPECT_EQ(text.out, editing::report_text(editing::personality_report(county)));

  // An old file gets the defaults under it, as the editor reads it: numbers and labels.
  test_support::write_bytes("OLD.vhx", file_of_version(county, 10));
  const CommandRun old = run_words({"varnholt", "report", "OLD.vhx", "--text"});
  EXPECT_NE(old.out.find("\n               16  CHAN 16 "), std::string::npos) << old.out;

  const CommandRun wrong = run_words({"varnholt", "report", "COUNTY.vhx", "--pdf"});
  EXPECT_EQ(wrong.status, kExitUsage);
  EXPECT_EQ(wrong.err,
            "varnholt: unknown option --pdf\nUsage: varnholt report FILE.vhx... [--text]\n");
}

TEST_F(ChannelCommands, ReportOfManyFilesKeepsThePrintersBytesAndHeadsTheText) {
  const std::vector<SamplePersonality> samples = sample_personalities();
  test_support::write_bytes("ONE.vhx", file_of_version(samples[0].personality, 50));
  test_support::write_bytes("TWO.vhx", file_of_version(samples[1].personality, 50));
  const std::string one = editing::personality_report(samples[0].personality);
  const std::string two = editing::personality_report(samples[1].personality);

  const CommandRun bytes = run_words({"varnholt", "report", "ONE.vhx", "TWO.vhx"});
  EXPECT_EQ(bytes.status, kExitDone);
  EXPECT_EQ(bytes.out, one + two) << "nothing but the printer's bytes";
  const CommandRun text = run_words({"varnholt", "report", "--text", "ONE.vhx", "GONE.vhx", "TWO.vhx"});
  EXPECT_EQ(text.status, kExitUsage);
  EXPECT_EQ(text.out, "==> ONE.vhx <==\n" + editing::report_text(one) + "\n==> TWO.vhx <==\n" +
                          editing::report_text(two));
  EXPECT_EQ(text.err, "varnholt: GONE.vhx: no such file\n");
}

TEST_F(ChannelCommands, ExportIntoADirectoryWritesEachFilesCsvWhole) {
  const std::vector<SamplePersonality> samples = sample_personalities();
  fs::create_directories("in/more");
  test_support::write_bytes("in/ONE.vhx", file_of_version(samples[0].personality, 50));
  test_support::write_bytes("in/more/TWO.VHX", file_of_version(samples[1].personality, 50));
  test_support::write_bytes("in/more/ONE.vhx", file_of_version(samples[1].personality, 50));
  fs::create_directory("csv");
  // A link planted at a CSV's name is replaced, never written through.
  test_support::write_bytes("target.txt", "keep");
  fs::create_symlink("../target.txt", "csv/TWO.csv");
  const std::string one = run_words({"varnholt", "export", "in/ONE.vhx"}).out;
  const std::string two = run_words({"varnholt", "export", "in/more/TWO.VHX"}).out;
  ASSERT_FALSE(one.empty());

  const CommandRun run = run_words({"varnholt", "export", "in/ONE.vhx", "--output-dir", "csv",
                                    "in/GONE.vhx", "in/more/TWO.VHX", "in/more/ONE.vhx"});
  EXPECT_EQ(run.status, kExitUsage);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "varnholt: in/GONE.vhx: no such file\n"
            "varnholt: in/more/ONE.vhx: csv/ONE.csv is written already from another file\n");
  EXPECT_EQ(test_support::file_bytes("csv/ONE.csv"), one);
  EXPECT_EQ(test_support::file_bytes("csv/TWO.csv"), two);
  EXPECT_FALSE(fs::is_symlink("csv/TWO.csv"));
  EXPECT_EQ(test_support::file_bytes("target.txt"), "keep");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("csv")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ONE.csv", "TWO.csv"})) << "no temporary file left";

  fs::create_directory("blocked");
  fs::create_directory("blocked/ONE.csv");
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"in/ONE.vhx", "in/more/TWO.VHX"},
       "varnholt: export of many files takes --output-dir DIR\n"
       "Usage: varnholt export FILE.vhx... [--format chirp] [--output-dir DIR]\n"},
      {{"in/ONE.vhx", "--output-dir", "nowhere"}, "varnholt: nowhere: no such directory\n"},
      {{"in/ONE.vhx", "--output-dir", "target.txt"}, "varnholt: target.txt: not a directory\n"},
      {{"in/ONE.vhx", "--output-dir"},
       "varnholt: --output-dir needs a directory\n"
       "Usage: varnholt export FILE.vhx... [--format chirp] [--output-dir DIR]\n"},
      {{"in/ONE.vhx", "--output-dir", "blocked"},
       "varnholt: cannot write blocked/ONE.csv: Is a directory\n"},
  };
  for (const auto& [args, err] : refused) {
    std::vector<std::string> words{"varnholt", "export"};
    words.insert(words.end(), args.begin(), args.end());
    const CommandRun refusal = run_words(words);
    EXPECT_EQ(refusal.status, kExitUsage) << args.back();
    EXPECT_EQ(refusal.err, err);
    EXPECT_EQ(refusal.out, "");
  }
}

}  // namespace
}  // namespace shell
