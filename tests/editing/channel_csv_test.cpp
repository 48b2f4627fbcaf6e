#include "editing/channel_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "personality/text_field.h"

namespace editing {
namespace {

using personality::field_text;

const std::vector<std::string> kTones = {" NONE", " 67.0", "100.0", "123.0", "254.1"};

personality::Personality fresh(const char* band_split = personality::kBandSplitVhf) {
  personality::Personality p{};
  personality::personality_reset(p, "TEST.vhx", band_split);
  return p;
}

// The CSV of a new personality with file line `line` (from 1) replaced by `text`.
std::string with_line(int line, const std::string& text) {
  std::string csv = channels_csv(fresh());
  std::size_t start = 0;
  for (int i = 1; i < line; ++i) start = csv.find("\r\n", start) + 2;
  const std::size_t end = csv.find("\r\n", start);
  return csv.replace(start, end - start, text);
}

std::string without_last_line() {
  std::string csv = channels_csv(fresh());
  csv.resize(csv.size() - 2);
  return csv.substr(0, csv.rfind("\r\n") + 2);
}

CsvChannels read(const std::string& csv, const char* band_split = personality::kBandSplitVhf) {
  return read_channels_csv(csv, CsvRules{band_split, kTones});
}

std::string problem_of(const std::string& csv) {
  const CsvChannels result = read(csv);
  return result.problem ? describe(*result.problem, "x.csv") : "";
}

TEST(ChannelCsv, WritesTheHeaderAndSixteenRowsAsTheEditorShowsThem) {
  personality::Personality p = fresh();
  personality::Channel& ch = p.main.channels[6];
  personality::set_field(ch.label, " YARD  ");
  personality::set_field(ch.tx_freq, "150.00625");
  personality::set_field(ch.tx_vt, " 67.0");
  ch.tx_i_flag = 1;
  ch.c_flag = 0;
  ch.l_flag = 2;  // any non-zero byte is a set flag
  personality::set_field(p.main.channels[8].label, "\x82T\xB0");  // code page 437 bytes
  const std::string csv = channels_csv(p);
  EXPECT_EQ(csv.substr(0, csv.find("\r\n", csv.find("\r\n") + 2) + 2),
            "Channel,Label,Tx Freq,Tx VT,Tx I,Rx Freq,Rx VT,Rx I,C,S,L\r\n"
            "1,CHAN 1,,NONE,,,NONE,,X,,\r\n");
  EXPECT_NE(csv.find("\r\n7,\" YARD\",150.00625,67.0,X,,NONE,,,,X\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\n9,éT░,,NONE,,,NONE,,X,,\r\n"), std::string::npos) << "as UTF-8";
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 17);
  EXPECT_NE(csv.substr(0, 3), "\xEF\xBB\xBF");
}

TEST(ChannelCsv, ReadsSpreadsheetHabitsAsTheFieldsTakeThem) {
  std::string csv =
      with_line(2, " 16 , \"YARD_1\" , 155.745 , 67 , yes , 150.00625 , none , on , 1 , x , X ");
  const std::string last_row = "16,CHAN 16,,NONE,,,NONE,,X,,";
  csv.replace(csv.rfind(last_row), last_row.size(), "1,,0,0,0,,,no,off,0,");
  // LF alone ends lines too; blank lines and a row of empty cells are nothing; a byte order
  // mark is skipped.
  for (std::size_t at = csv.find("\r\n"); at != std::string::npos; at = csv.find("\r\n", at)) {
    csv.erase(at, 1);
  }
  csv.insert(csv.find('\n') + 1, "\n   \n,,,,,,,,,,\n");
  csv = "\xEF\xBB\xBF" + csv;
  const CsvChannels result = read(csv);
  ASSERT_FALSE(result.problem) << describe(*result.problem, "x.csv");

  const personality::Channel& first = result.channels[0];
  EXPECT_EQ(first.number, 16);
  EXPECT_EQ(field_text(first.label), "YARD_1");
  EXPECT_EQ(field_text(first.tx_freq), "155.7450");
  EXPECT_EQ(field_text(first.tx_vt), " 67.0");
  EXPECT_EQ(field_text(first.rx_freq), "150.00625");
  EXPECT_EQ(field_text(first.rx_vt), " NONE");
  EXPECT_EQ(first.tx_i_flag + first.rx_i_flag + first.c_flag + first.s_flag + first.l_flag, 5);

  const personality::Channel& last = result.channels[15];
  EXPECT_EQ(last.number, 1);
  EXPECT_EQ(field_text(last.label), "");
  EXPECT_EQ(field_text(last.tx_freq), "");
  EXPECT_EQ(field_text(last.tx_vt), " NONE");
  EXPECT_EQ(field_text(last.rx_vt), " NONE");
  EXPECT_EQ(last.tx_i_flag + last.rx_i_flag + last.c_flag + last.s_flag + last.l_flag, 0);
}

TEST(ChannelCsv, ReadsBackWhatItWrites) {
  personality::Personality p = fresh(personality::kBandSplitUhf);
  personality::Channel& ch = p.main.channels[3];
  personality::set_field(ch.label, " A B");
  personality::set_field(ch.tx_freq, "450.00625");
  personality::set_field(ch.rx_freq, "462.5625");
  personality::set_field(ch.rx_vt, "254.1");
  ch.s_flag = 1;
  ch.rx_i_flag = 1;
  std::swap(p.main.channels[0].number, p.main.channels[9].number);
  const CsvChannels result = read(channels_csv(p), personality::kBandSplitUhf);
  ASSERT_FALSE(result.problem) << describe(*result.problem, "x.csv");
  for (int i = 0; i < personality::PersonalityMain::kChannelCount; ++i) {
    EXPECT_EQ(std::memcmp(&result.channels[i], &p.main.channels[i], sizeof ch), 0) << "row " << i;
  }
}

// A label is taken as the editor's label field takes the same keys: letters as capitals.
TEST(ChannelCsv, ReadsALabelAsTheLabelFieldTakesItsKeys) {
  const struct {
    const char* cell;
    const char* label;
  } cases[] = {
      {"yard", "YARD"},
      {"\"Yard 2\"", "YARD 2"},
      {"north_b", "NORTH_B"},
      {"\" ab\"", " AB"},
      {"abcdefgh", "ABCDEFGH"},
  };
  for (const auto& c : cases) {
    const CsvChannels result =
        read(with_line(2, std::string("1,") + c.cell + ",,NONE,,,NONE,,X,,"));
    ASSERT_FALSE(result.problem) << c.cell << ": " << describe(*result.problem, "x.csv");
    EXPECT_EQ(field_text(result.channels[0].label), c.label) << c.cell;
  }
}

// A file made elsewhere can hold a label that a spreadsheet would run as a formula; its cell gets
// a ' in front, and reading takes it away again.
TEST(ChannelCsv, WritesAFormulaLikeCellSoThatASpreadsheetShowsItAsText) {
  const struct {
    const char* label;
    const char* cell;
  } cases[] = {
      {"=1+1", "'=1+1"},
      {"+A", "'+A"},
      {"-A", "'-A"},
      {"@SUM", "'@SUM"},
      {" =A", "' =A"},
      {"\t=A", "\xE2\x97\x8B=A"},  // a tab is its glyph, which no spreadsheet runs
      {"=A,B", "\"'=A,B\""},
      {"A=B", "A=B"},
      {"A-1", "A-1"},
      {"'A", "'A"},
  };
  for (const auto& c : cases) {
    personality::Personality p = fresh();
    std::memcpy(p.main.channels[1].label, c.label, std::strlen(c.label) + 1);
    const std::string csv = channels_csv(p);
    const std::string row = std::string("\r\n2,") + c.cell + ",,NONE,,,NONE,,X,,\r\n";
    EXPECT_NE(csv.find(row), std::string::npos) << c.label << "\n" << csv;
  }
  // A frequency or a tone that a file made elsewhere holds as a negative number, likewise.
  personality::Personality p = fresh();
  personality::set_field(p.main.channels[0].tx_freq, "-150.0000");
  personality::set_field(p.main.channels[0].rx_vt, "-67.0");
  const std::string csv = channels_csv(p);
  EXPECT_NE(csv.find("\r\n1,CHAN 1,'-150.0000,NONE,,,'-67.0,,X,,\r\n"), std::string::npos) << csv;
}

TEST(ChannelCsv, TellsTheFirstChannelOutOfOrder) {
  personality::Personality p = fresh();
  EXPECT_EQ(first_out_of_order(p.main.channels), std::nullopt);
  std::swap(p.main.channels[6].number, p.main.channels[7].number);
  EXPECT_EQ(first_out_of_order(p.main.channels), std::optional<std::size_t>(7));
  std::reverse(std::begin(p.main.channels), std::end(p.main.channels));
  EXPECT_EQ(first_out_of_order(p.main.channels), std::optional<std::size_t>(1));
}

struct BadCase {
  const char* what;
  std::string csv;
  std::string problem;
};

TEST(ChannelCsv, RefusesTheFirstBadCellOrLineWithItsPlace) {
  const std::string good_row = "3,CHAN 3,,NONE,,,NONE,,X,,";
  const std::vector<BadCase> cases = {
      {"empty file", "", "x.csv:1: ERROR: The file holds no header and no channels"},
      {"only a byte order mark and blank lines", "\xEF\xBB\xBF\r\n\r\n",
       "x.csv:1: ERROR: The file holds no header and no channels"},
      {"a header column missing",
       with_line(1, "Channel,Label,Tx Freq,Tx VT,Tx I,Rx Freq,Rx VT,C,S,L"),
       "x.csv:1: ERROR: 10 columns; a line has 11: Channel,Label,Tx Freq,Tx VT,Tx I,Rx Freq,Rx "
       "VT,Rx I,C,S,L"},
      {"a header column misnamed",
       with_line(1, "Channel,Label,Tx Freq,Tx VT,Tx I,Rx Freq,Rx VT,Rx I,C,S,X"),
       "x.csv:1: ERROR: Column 11 of the header must be L"},
      {"a row with a column more", with_line(4, good_row + ","),
       "x.csv:4: ERROR: 12 columns; a line has 11: Channel,Label,Tx Freq,Tx VT,Tx I,Rx Freq,Rx "
       "VT,Rx I,C,S,L"},
      {"fifteen rows", without_last_line(), "x.csv:16: ERROR: 15 channels; the file needs all 16"},
      {"seventeen rows", channels_csv(fresh()) + good_row + "\r\n",
       "x.csv:18: ERROR: More than 16 channels"},
      {"channel 0", with_line(4, "0,CHAN 3,,NONE,,,NONE,,X,,"),
       "x.csv:4: Channel: ERROR: Channel must be a number from 1 to 16"},
      {"channel 17", with_line(4, "17,CHAN 3,,NONE,,,NONE,,X,,"),
       "x.csv:4: Channel: ERROR: Channel must be a number from 1 to 16"},
      {"channel 2.5", with_line(4, "2.5,CHAN 3,,NONE,,,NONE,,X,,"),
       "x.csv:4: Channel: ERROR: Channel must be a number from 1 to 16"},
      {"channel twice", with_line(5, good_row),
       "x.csv:5: Channel: ERROR: Channel 3 is on line 4 already"},
      {"a quote not closed", with_line(6, "5,\"CHAN 5,,NONE,,,NONE,,X,,"),
       "x.csv:6: ERROR: A quote that is not closed"},
      {"a quote inside a cell", with_line(6, "5,CH\"AN 5,,NONE,,,NONE,,X,,"),
       "x.csv:6: ERROR: A quote inside a cell that is not quoted"},
      {"a line of 1 MB", with_line(3, std::string(1 << 20, 'A')),
       "x.csv:3: ERROR: Line longer than 1000 characters"},
      {"a file of more than 1 MB", channels_csv(fresh()) + std::string(1 << 20, '\n'),
       "x.csv:1: ERROR: The file is larger than 1 MB"},
      {"binary bytes", with_line(7, std::string("6,CHAN\0 6,,NONE,,,NONE,,X,,", 27)),
       "x.csv:7: ERROR: Binary data, not a CSV text"},
      {"a label with a character the field refuses, in quotes",
       with_line(2, "1,\"yard-2\",,NONE,,,NONE,,X,,"),
       "x.csv:2: Label: ERROR: Only A to Z, 0 to 9, SPACE and _ allowed"},
      {"a formula label marked as text", with_line(3, "2,'=CMD,,NONE,,,NONE,,X,,"),
       "x.csv:3: Label: ERROR: Only A to Z, 0 to 9, SPACE and _ allowed"},
      {"a mark before a label that is no formula", with_line(3, "2,'ABC,,NONE,,,NONE,,X,,"),
       "x.csv:3: Label: ERROR: Only A to Z, 0 to 9, SPACE and _ allowed"},
      {"a negative frequency marked as text", with_line(4, "3,A,'-150,NONE,,,NONE,,X,,"),
       "x.csv:4: Tx Freq: ERROR: Frequency too low"},
      {"a label of 9 characters", with_line(2, "1,ABCDEFGHI,,NONE,,,NONE,,X,,"),
       "x.csv:2: Label: ERROR: A label holds at most 8 characters"},
      {"a frequency below the band", with_line(2, "1,A,135.99,NONE,,,NONE,,X,,"),
       "x.csv:2: Tx Freq: ERROR: Frequency too low"},
      {"a UHF frequency in a VHF personality", with_line(2, "1,A,,NONE,,450,NONE,,X,,"),
       "x.csv:2: Rx Freq: ERROR: Frequency too high"},
      {"a frequency off the raster", with_line(2, "1,A,150.0025,NONE,,,NONE,,X,,"),
       "x.csv:2: Tx Freq: ERROR: Frequency must be evenly divisible by 0.00625 or 0.005"},
      {"a frequency with its unit", with_line(2, "1,A,155.745 MHz,NONE,,,NONE,,X,,"),
       "x.csv:2: Tx Freq: ERROR: A frequency is a number of MHz, as 155.7450"},
      {"a tone below the range", with_line(2, "1,A,,54.9,,,NONE,,X,,"),
       "x.csv:2: Tx VT: ERROR: Tone VT frequency must be at least 55.0 Hz"},
      {"a tone between tenths", with_line(2, "1,A,,NONE,,,67.05,,X,,"),
       "x.csv:2: Rx VT: ERROR: Tone VT frequency must be divisible by 0.1 Hz"},
      {"a tone the list lacks", with_line(2, "1,A,,NONE,,,103.5,,X,,"),
       "x.csv:2: Rx VT: ERROR: VT tone not in the tone list"},
      {"a tone that is no number", with_line(2, "1,A,,CSQ,,,NONE,,X,,"),
       "x.csv:2: Tx VT: ERROR: A VT tone is NONE or a number of Hz, as 67.0"},
      {"a flag that is neither", with_line(2, "1,A,,NONE,,,NONE,,maybe,,"),
       "x.csv:2: C: ERROR: A flag is X, 1, yes or on when set; empty, 0, no or off when not"},
  };
  for (const BadCase& c : cases) EXPECT_EQ(problem_of(c.csv), c.problem) << c.what;
}

}  // namespace
}  // namespace editing
