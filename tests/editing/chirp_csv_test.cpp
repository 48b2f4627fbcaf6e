#include "editing/chirp_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "personality/text_field.h"

namespace editing {
namespace {

using personality::Channel;
using personality::field_text;
using personality::Personality;

// The tone code table of resources/VARNHOLT.COD, as the commands read it.
const std::vector<std::string>& table_tones() {
  static const std::vector<std::string> tones = tone_texts(personality::ToneTable(
      std::string(VARNHOLT_RESOURCES) + "/VARNHOLT.COD", personality::ToneLookup::once));
  return tones;
}

constexpr const char* kNewerHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";

Personality fresh(const char* band_split = personality::kBandSplitVhf) {
  Personality p{};
  personality::personality_reset(p, "TEST.vhx", band_split);
  return p;
}

ChirpChannels read(const std::string& csv, const Personality& target = fresh(),
                   std::optional<std::string> from = std::nullopt, bool new_file = false) {
  const ChirpRules rules{std::string(field_text(target.main.band_split)), new_file, table_tones(),
                         std::move(from)};
  return read_chirp_csv(csv, rules, target.main.channels);
}

// Each remark as the command prints it.
std::vector<std::string> remarks_of(const ChirpChannels& read) {
  std::vector<std::string> lines;
  for (const ChirpRemark& remark : read.remarks)
    lines.push_back(describe(remark.where, "LIST.csv"));
  return lines;
}

// A row of the newer column set with the cells that matter here, CHIRP's fill in the rest.
std::string row(const std::string& frequency, const std::string& duplex, const std::string& offset,
                const std::string& tone, const std::string& r_tone, const std::string& c_tone,
                const std::string& cross = "Tone->Tone", const std::string& mode = "FM",
                const std::string& dtcs = "023") {
  return "1,TEST," + frequency + "," + duplex + "," + offset + "," + tone + "," + r_tone + "," +
         c_tone + "," + dtcs + ",NN,023," + cross + "," + mode + ",5.00,,,,,,,";
}

TEST(ChirpCsv, EachDuplexAndToneModeGivesItsChannelOrItsRefusal) {
  struct Case {
    std::string row;
    // The channel it gives: tx, tx tone, rx, rx tone; or the refusal as printed.
    const char* tx_freq;
    const char* tx_vt;
    const char* rx_freq;
    const char* rx_vt;
    const char* refusal = nullptr;
  };
  const Case cases[] = {
      // Duplex
      {row("146.520000", "", "0.000000", "", "88.5", "88.5"), "146.5200", " NONE", "146.5200",
       " NONE"},
      {row("146.940000", "-", "0.600000", "Tone", "100.0", "88.5"), "146.3400", "100.0", "146.9400",
       " NONE"},
      {row("147.060000", "+", "0.600000", "Tone", "100.0", "88.5"), "147.6600", "100.0", "147.0600",
       " NONE"},
      {row("155.745", "split", "158.1", "", "88.5", "88.5"), "158.1000", " NONE", "155.7450",
       " NONE"},
      {row("162.550000", "off", "0.000000", "", "88.5", "88.5"), "", " NONE", "162.5500", " NONE"},
      {row("150.00625", "", "0", "", "88.5", "88.5"), "150.00625", " NONE", "150.00625", " NONE"},
      {row("155", "", "", "", "", ""), "155.0000", " NONE", "155.0000", " NONE"},
      {row("146.52", "dup", "0.6", "", "88.5", "88.5"), "", "", "", "",
       "LIST.csv:2: Duplex: ERROR: dup is not a duplex (+, -, split or off)"},
      {row("155.745", "split", "", "", "88.5", "88.5"), "", "", "", "",
       "LIST.csv:2: Offset: ERROR: A split channel's Offset is its transmit frequency"},
      {row("155.745", "split", "446.000000", "", "88.5", "88.5"), "", "", "", "",
       "LIST.csv:2: Offset: ERROR: transmit 446.0000 is outside this personality's band"},
      {row("146.52", "+", "six", "", "88.5", "88.5"), "", "", "", "",
       "LIST.csv:2: Offset: ERROR: six is not a number of MHz"},
      {row("446.00625", "", "0", "", "88.5", "88.5"), "", "", "", "",
       "LIST.csv:2: Frequency: ERROR: 446.00625 is outside this personality's band"},
      {row("146.5213", "", "0", "", "88.5", "88.5"), "", "", "", "",
       "LIST.csv:2: Frequency: ERROR: 146.5213 is not on the 5 kHz or 6.25 kHz raster"},
      {row("146.5200001", "", "0", "", "88.5", "88.5"), "", "", "", "",
       "LIST.csv:2: Frequency: ERROR: 146.5200001 is not on the 5 kHz or 6.25 kHz raster"},
      {row("146.52", "+", "0.6000001", "", "88.5", "88.5"), "", "", "", "",
       "LIST.csv:2: Offset: ERROR: transmit 147.1200 is not on the 5 kHz or 6.25 kHz raster"},
      {row("=cmd|' /C calc'!A0", "", "0", "", "88.5", "88.5"), "", "", "", "",
       "LIST.csv:2: Frequency: ERROR: =cmd|' /C calc'!A0 is not a frequency in MHz"},
      // Tone modes; TSQL reads cToneFreq only (CHIRP leaves rToneFreq at 88.5)
      {row("151.625", "", "0", "TSQL", "88.5", "67.0"), "151.6250", " 67.0", "151.6250", " 67.0"},
      {row("151.625", "", "0", "Tone", "69.3", "88.5"), "151.6250", " 69.3", "151.6250", " NONE"},
      {row("151.625", "", "0", "Cross", "100.0", "123.0", "Tone->Tone"), "151.6250", "100.0",
       "151.6250", "123.0"},
      {row("151.625", "", "0", "Cross", "88.5", "123.0", "->Tone"), "151.6250", " NONE", "151.6250",
       "123.0"},
      {row("151.625", "", "0", "Cross", "100.0", "88.5", "Tone->"), "151.6250", "100.0", "151.6250",
       " NONE"},
      {row("151.625", "", "0", "Tone", "69.4", "88.5"), "", "", "", "",
       "LIST.csv:2: rToneFreq: ERROR: 69.4 is not in VARNHOLT.COD (nearest 69.3)"},
      {row("151.625", "", "0", "TSQL", "88.5", "67"), "151.6250", " 67.0", "151.6250", " 67.0"},
      {row("151.625", "", "0", "TSQL", "88.5", "ten"), "", "", "", "",
       "LIST.csv:2: cToneFreq: ERROR: ten is not a tone in Hz"},
      {row("151.625", "", "0", "DTCS", "88.5", "88.5", "Tone->Tone", "FM", "23"), "", "", "", "",
       "LIST.csv:2: Tone: ERROR: DTCS 023 is not carried (no digital codes)"},
      {row("151.625", "", "0", "DTCS-R", "88.5", "88.5", "Tone->Tone", "FM", "754"), "", "", "", "",
       "LIST.csv:2: Tone: ERROR: DTCS-R 754 is not carried (no digital codes)"},
      {row("151.625", "", "0", "TSQL-R", "88.5", "100.0"), "", "", "", "",
       "LIST.csv:2: Tone: ERROR: TSQL-R is not carried (no reversed tone squelch)"},
      {row("151.625", "", "0", "Cross", "88.5", "88.5", "Tone->DTCS"), "", "", "", "",
       "LIST.csv:2: CrossMode: ERROR: Tone->DTCS is not carried (no digital codes)"},
      {row("151.625", "", "0", "Cross", "88.5", "88.5", "DTCS->DTCS"), "", "", "", "",
       "LIST.csv:2: CrossMode: ERROR: DTCS->DTCS is not carried (no digital codes)"},
      {row("151.625", "", "0", "Cross", "88.5", "88.5", "Tone=>Tone"), "", "", "", "",
       "LIST.csv:2: CrossMode: ERROR: Tone=>Tone is not a cross mode"},
      {row("151.625", "", "0", "Squelch", "88.5", "88.5"), "", "", "", "",
       "LIST.csv:2: Tone: ERROR: Squelch is not a tone mode (Tone, TSQL or Cross)"},
      // Modes
      {row("151.625", "", "0", "", "88.5", "88.5", "Tone->Tone", "NFM"), "151.6250", " NONE",
       "151.6250", " NONE"},
      {row("151.625", "", "0", "", "88.5", "88.5", "Tone->Tone", ""), "151.6250", " NONE",
       "151.6250", " NONE"},
      {row("151.625", "", "0", "", "88.5", "88.5", "Tone->Tone", "AM"), "", "", "", "",
       "LIST.csv:2: Mode: ERROR: AM is not this radio's"},
      {row("151.625", "", "0", "", "88.5", "88.5", "Tone->Tone", "DV"), "", "", "", "",
       "LIST.csv:2: Mode: ERROR: DV is not this radio's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const Personality target = fresh();
    const ChirpChannels result = read(std::string(kNewerHeader) + "\n" + c.row + "\n", target);
    ASSERT_FALSE(result.problem) << result.problem->message;
    const Channel& ch = result.channels[0];
    if (c.refusal != nullptr) {
      EXPECT_EQ(remarks_of(result), std::vector<std::string>{c.refusal});
      EXPECT_EQ(result.refused, 1);
      EXPECT_FALSE(result.taken[0]);
      EXPECT_EQ(std::memcmp(&ch, &target.main.channels[0], sizeof ch), 0) << "left as it was";
      continue;
    }
    EXPECT_TRUE(remarks_of(result).empty()) << remarks_of(result)[0];
    EXPECT_TRUE(result.taken[0]);
    EXPECT_EQ(field_text(ch.tx_freq), c.tx_freq);
    EXPECT_EQ(field_text(ch.tx_vt), c.tx_vt);
    EXPECT_EQ(field_text(ch.rx_freq), c.rx_freq);
    EXPECT_EQ(field_text(ch.rx_vt), c.rx_vt);
    EXPECT_EQ(field_text(ch.label), "TEST");
  }
}

// The frequencies of the channels taken, in place order ("" for a channel not taken).
std::vector<std::string> rx_of(const ChirpChannels& read) {
  std::vector<std::string> rx;
  for (std::size_t i = 0; i < kChannelCount; ++i) {
    rx.push_back(read.taken[i] ? std::string(field_text(read.channels[i].rx_freq)) : "");
  }
  while (!rx.empty() && rx.back().empty()) rx.pop_back();
  return rx;
}

TEST(ChirpCsv, EachColumnSetIsReadByItsHeaderNames) {
  struct Case {
    const char* what;
    std::string csv;
  };
  const Case cases[] = {
      {"the first eleven columns",
       "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode\n"
       "1,Net,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,FM\n"},
      {"without RxDtcsCode, CrossMode and Power",
       "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
       "Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL\n"
       "1,Net,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,FM,5.00,,,,,\n"},
      {"the newer set with DVCODE",
       std::string(kNewerHeader) + "\n" +
           "1,Net,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,,,,,\n"},
      {"columns in another order, with one CHIRP does not know",
       "Frequency,Sheriff,Tone,Name,rToneFreq,Offset,Duplex\n146.94,x,Tone,Net,100.0,0.6,-\n"},
      {"only a Frequency",  // no tone, same frequency both ways; Name empty
       "Frequency\n146.34\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(is_chirp_csv(c.csv));
    const ChirpChannels result = read(c.csv);
    ASSERT_FALSE(result.problem) << result.problem->message;
    EXPECT_TRUE(result.remarks.empty());
    const Channel& ch = result.channels[0];
    EXPECT_EQ(field_text(ch.tx_freq), "146.3400");
    if (std::string(c.what) == "only a Frequency") {
      EXPECT_EQ(field_text(ch.rx_freq), "146.3400");
      EXPECT_EQ(field_text(ch.label), "");
      continue;
    }
    EXPECT_EQ(field_text(ch.rx_freq), "146.9400");
    EXPECT_EQ(field_text(ch.tx_vt), "100.0");
    EXPECT_EQ(field_text(ch.label), "NET");
  }
}

TEST(ChirpCsv, FilesFromTheWildAreReadRowByRowWithTheirLines) {
  // A byte order mark, # comments, CR LF, a lone CR and LF, a blank line, a row of commas, an
  // empty and a zero Frequency (unused locations), a quoted Name with a comma and a quote,
  // repeated Locations, extra cells, a short row and no line end at the last.
  const std::string csv =
      "\xEF\xBB\xBF"
      "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq\r\n"  // line 1
      "# exported from a repeater directory\r\n"                            // 2
      "0,\"Hill, \"\"North\"\"\",146.94,-,0.6,Tone,100.0,88.5\r"            // 3
      ",,,,,,,\n"                                                           // 4
      "\n"                                                                  // 5
      "1,Unused,,,,,,\n"                                                    // 6
      "1,Zero,0.000000,,,,,\n"                                              // 7
      "1,Yard,151.625,,,,,,extra,cells\n"                                   // 8
      "2,Short,151.700\n"                                                   // 9
      "\"3\",\"Multi\nline\",155.745,,,TSQL,88.5,123.0";                    // 10-11
  const ChirpChannels result = read(csv);
  ASSERT_FALSE(result.problem) << result.problem->message;
  EXPECT_EQ(rx_of(result), (std::vector<std::string>{"146.9400", "151.6250", "", "155.7450"}));
  EXPECT_EQ(field_text(result.channels[0].label), "HILL   N");
  EXPECT_EQ(field_text(result.channels[3].label), "MULTI LI");
  EXPECT_EQ(field_text(result.channels[3].rx_vt), "123.0");
  EXPECT_EQ(remarks_of(result),
            (std::vector<std::string>{
                "LIST.csv:3: Name: note: \"Hill, \"North\"\" is taken as \"HILL   N\" (a label "
                "holds 8 of A to Z, 0 to 9, blank and _)",
                "LIST.csv:9: ERROR: 3 cells; the header has 8",
                "LIST.csv:10: Name: note: \"Multi\nline\" is taken as \"MULTI LI\" (a label holds "
                "8 of A to Z, 0 to 9, blank and _)"}));
  EXPECT_EQ(result.refused, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(result.channels[i].number, i + 1);
  EXPECT_TRUE(result.beyond.empty());
}

// `count` rows 146.000, 146.005, ... with Location 100, 101, ...
std::string many_rows(int count) {
  std::string csv = "Location,Name,Frequency\n";
  for (int i = 0; i < count; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%d,R%d,%d.%03d\n", 100 + i, i, 146 + i * 5 / 1000,
                  i * 5 % 1000);
    csv += line;
  }
  return csv;
}

TEST(ChirpCsv, SixteenRowsAreTakenAndTheRestNamedOrTakenFromALocation) {
  const ChirpChannels first = read(many_rows(200));
  ASSERT_FALSE(first.problem);
  EXPECT_EQ(rx_of(first).size(), 16u);
  EXPECT_EQ(field_text(first.channels[15].rx_freq), "146.0750");
  EXPECT_EQ(first.beyond, "rows 17 to 200 not taken: a personality holds 16 channels; use --from");

  const ChirpChannels later = read(many_rows(200), fresh(), "290");
  ASSERT_FALSE(later.problem);
  EXPECT_EQ(rx_of(later),
            (std::vector<std::string>{"146.9500", "146.9550", "146.9600", "146.9650", "146.9700",
                                      "146.9750", "146.9800", "146.9850", "146.9900", "146.9950"}));
  EXPECT_EQ(field_text(later.channels[0].label), "R190");
  EXPECT_EQ(later.channels[0].number, 1);
  EXPECT_TRUE(later.beyond.empty());
  // The channels not reached stay as the target has them.
  EXPECT_EQ(field_text(later.channels[10].label), "CHAN 11");

  EXPECT_EQ(read(many_rows(17)).beyond,
            "row 17 not taken: a personality holds 16 channels; use --from");
  const ChirpChannels missing = read(many_rows(3), fresh(), "7");
  ASSERT_TRUE(missing.problem);
  EXPECT_EQ(describe(*missing.problem, "LIST.csv"),
            "LIST.csv:1: Location: ERROR: No row has Location 7");
  EXPECT_EQ(read(many_rows(3), fresh(), "0101").channels[0].number, 1) << "101 by its number";
  EXPECT_EQ(field_text(read(many_rows(3), fresh(), "0101").channels[0].label), "R1");
}

TEST(ChirpCsv, AnExistingFileKeepsItsFlagsAndANewOneTakesTheBandOfItsFirstRow) {
  Personality target = fresh();
  target.main.channels[0].c_flag = 0;
  target.main.channels[0].s_flag = 1;
  target.main.channels[0].tx_i_flag = 1;
  target.main.channels[0].number = 9;
  const std::string uhf = "Location,Name,Frequency\n1,Site,462.5625\n2,Yard,151.625\n";
  const ChirpChannels kept = read(uhf, target);
  EXPECT_EQ(kept.band_split, personality::kBandSplitVhf);
  EXPECT_EQ(remarks_of(kept),
            std::vector<std::string>{"LIST.csv:2: Frequency: ERROR: 462.5625 is outside this "
                                     "personality's band"});
  EXPECT_EQ(kept.channels[0].number, 9) << "a refused row leaves its channel";
  EXPECT_EQ(field_text(kept.channels[1].rx_freq), "151.6250");

  const std::string vhf_first = "Location,Name,Frequency\n1,Yard,151.625\n2,Site,462.5625\n";
  const ChirpChannels taken = read(vhf_first, target);
  EXPECT_EQ(taken.channels[0].number, 1);
  EXPECT_EQ(taken.channels[0].c_flag, 0);
  EXPECT_EQ(taken.channels[0].s_flag, 1);
  EXPECT_EQ(taken.channels[0].tx_i_flag, 1);

  const ChirpChannels made = read(uhf, fresh(), std::nullopt, true);
  EXPECT_EQ(made.band_split, personality::kBandSplitUhf);
  EXPECT_EQ(field_text(made.channels[0].rx_freq), "462.5625");
  EXPECT_EQ(made.refused, 1) << "the VHF row is then the refused one";
  EXPECT_EQ(made.channels[1].c_flag, 1) << "a new file's default";
  EXPECT_EQ(read(uhf, fresh(personality::kBandSplitUhf), std::nullopt, true).band_split,
            personality::kBandSplitUhf);
  EXPECT_EQ(read(vhf_first, fresh(personality::kBandSplitUhf), std::nullopt, true).band_split,
            personality::kBandSplitVhf);
}

TEST(ChirpCsv, NamesBecomeLabelsAsTypedAndEachChangeIsANote) {
  struct Case {
    const char* name;
    const char* label;
    bool noted;
  };
  const Case cases[] = {
      {"Yard 2", "YARD 2", false},       {"FIRE_1", "FIRE_1", false},
      {"W1AW-R", "W1AW R", true},        {"K/9.x", "K 9 X", true},
      {"Longer Name", "LONGER N", true}, {"Caf\xC3\xA9", "CAF", true},
      {"=cmd|x", " CMD X", true},        {"", "", false},
      {"  Yard  ", "  YARD", false},  // a label may begin with blanks; its end drops them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChirpChannels result = read(std::string("Name,Frequency\n\"") + c.name + "\",151.625\n");
    EXPECT_EQ(field_text(result.channels[0].label), c.label);
    EXPECT_EQ(result.remarks.size(), c.noted ? 1u : 0u);
    EXPECT_EQ(result.refused, 0);
  }
}

TEST(ChirpCsv, BadInputIsAClearProblemOrRefusalInBoundedMemory) {
  struct Case {
    const char* what;
    std::string csv;
    const char* problem;  // the file's problem, or nullptr when the row is refused instead
    const char* refusal = nullptr;
  };
  std::string huge_cell =
      "Location,Name,Frequency\n1,\"" + std::string(100'000, 'x') + "\",151.625\n2,Yard,151.7\n";
  std::string many_lines = "Location,Name,Frequency\n1,\"";
  for (int i = 0; i < 50'000; ++i) many_lines += "x\n";
  many_lines += "\",151.625\n2,Yard,151.7\n";
  const Case cases[] = {
      {"NUL bytes", std::string("Location,Name,Frequency\n1,A\0B,151.625\n", 38),
       "LIST.csv:2: ERROR: Binary data, not a CSV text"},
      {"no Frequency column", "Location,Name,Freq\n1,A,151.625\n",
       "LIST.csv:1: ERROR: The header has no Frequency column"},
      {"an unclosed quote", "Location,Name,Frequency\n1,\"A,151.625\n",
       "LIST.csv:2: ERROR: A quote that is not closed"},
      {"no row with a frequency", "Location,Name,Frequency\n1,A,\n2,B,0\n",
       "LIST.csv:3: ERROR: No row has a Frequency; nothing to take"},
      {"more than 4 MB", "Location,Name,Frequency\n" + std::string(kLargestChirpCsv, '\n'),
       "LIST.csv:1: ERROR: The file is larger than 4 MB"},
      {"a cell of 100,000 characters", huge_cell, nullptr,
       "LIST.csv:2: ERROR: A line or a cell longer than 4096 characters"},
      {"a quoted cell of 50,000 short lines", many_lines, nullptr,
       "LIST.csv:2: ERROR: A line or a cell longer than 4096 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChirpChannels result = read(c.csv);
    if (c.problem != nullptr) {
      ASSERT_TRUE(result.problem);
      EXPECT_EQ(describe(*result.problem, "LIST.csv"), c.problem);
      continue;
    }
    ASSERT_FALSE(result.problem) << result.problem->message;
    EXPECT_EQ(remarks_of(result), std::vector<std::string>{c.refusal});
    EXPECT_EQ(field_text(result.channels[1].rx_freq), "151.7000") << "the next row is taken";
  }
}

// ---- export ----

TEST(ChirpCsv, ExportWritesTheNewerColumnsAsChirpFillsThem) {
  Personality p = fresh();
  const auto put = [&](int i, const char* label, const char* tx, const char* tx_vt, const char* rx,
                       const char* rx_vt) {
    Channel& ch = p.main.channels[i];
    personality::set_field(ch.label, label);
    personality::set_field(ch.tx_freq, tx);
    personality::set_field(ch.tx_vt, tx_vt);
    personality::set_field(ch.rx_freq, rx);
    personality::set_field(ch.rx_vt, rx_vt);
  };
  put(0, "SIMPLEX", "146.5200", " NONE", "146.5200", " NONE");
  put(1, "RPT", "146.3400", "100.0", "146.9400", " NONE");
  put(2, "RPT UP", "147.6600", " 67.0", "147.0600", " 67.0");
  put(3, "SPLIT", "158.1000", "100.0", "155.7450", "123.0");
  put(4, "RX ONLY", "", " NONE", "162.5500", "123.0");
  put(5, "NARROW", "150.00625", " NONE", "150.00625", " NONE");
  const ChirpExport written = chirp_csv(p);
  EXPECT_EQ(
      written.csv,
      std::string("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
                  "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,"
                  "RPT1CALL,RPT2CALL\n") +
          "1,SIMPLEX,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,\n"
          "2,RPT,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,,,,,\n"
          "3,RPT UP,147.060000,+,0.600000,TSQL,88.5,67.0,023,NN,023,Tone->Tone,FM,5.00,,,,,,\n"
          "4,SPLIT,155.745000,split,158.100000,Cross,100.0,123.0,023,NN,023,Tone->Tone,FM,"
          "5.00,,,,,,\n"
          "5,RX ONLY,162.550000,off,0.000000,Cross,88.5,123.0,023,NN,023,->Tone,FM,5.00,,,,"
          ",,\n"
          "6,NARROW,150.006250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,,,,,\n");
  EXPECT_EQ(written.not_held, "not held by a CHIRP file: the channel flags (C, S, L, Tx I, Rx I)");
}

TEST(ChirpCsv, ExportNamesWhatTheFileCannotHoldAndGuardsFormulaCells) {
  Personality p = fresh();
  for (Channel& ch : p.main.channels) ch.c_flag = 0;
  personality::set_field(p.main.channels[0].rx_freq, "151.6250");
  personality::set_field(p.main.channels[0].label, "=1+2");   // made elsewhere than the editor
  personality::set_field(p.main.channels[1].label, "SPARE");  // no frequency, not cleared
  personality::set_field(p.main.channels[2].rx_freq, "151.7000");
  p.main.channels[2].number = 7;
  const ChirpExport written = chirp_csv(p);
  EXPECT_NE(written.csv.find("\n1,'=1+2,151.625000,"), std::string::npos) << written.csv;
  EXPECT_NE(written.csv.find("\n3,CHAN 3,151.700000,"), std::string::npos) << written.csv;
  EXPECT_EQ(std::count(written.csv.begin(), written.csv.end(), '\n'), 3);
  EXPECT_EQ(written.not_held,
            "not held by a CHIRP file: channel 2 (no receive frequency; the channels after it "
            "move up); channel 3's number 7");
  EXPECT_TRUE(chirp_csv(fresh()).not_held.find("channel 2") == std::string::npos)
      << "cleared channels are no loss";
}

// Every transmit and receive tone pair of a few tones, and every kind of duplex, come back.
TEST(ChirpCsv, ExportThenImportGivesBackFrequenciesTonesAndLabels) {
  const char* tones[] = {" NONE", " 67.0", "100.0", "254.1"};
  const char* pairs[][2] = {{"146.5200", "146.5200"}, {"146.3400", "146.9400"},
                            {"147.6600", "147.0600"}, {"158.1000", "155.7450"},
                            {"", "162.5500"},         {"150.00625", "150.00625"},
                            {"144.1000", "148.0000"}};
  int combination = 0;
  Personality p = fresh();
  const auto check = [&] {
    const ChirpChannels back = read(chirp_csv(p).csv);
    ASSERT_FALSE(back.problem) << back.problem->message;
    ASSERT_EQ(back.refused, 0) << remarks_of(back)[0];
    EXPECT_TRUE(back.remarks.empty());
    for (std::size_t i = 0; i < kChannelCount; ++i) {
      SCOPED_TRACE(i);
      const Channel& a = p.main.channels[i];
      const Channel& b = back.channels[i];
      EXPECT_EQ(b.number, static_cast<int>(i + 1));
      EXPECT_EQ(field_text(b.label), field_text(a.label));
      EXPECT_EQ(field_text(b.tx_freq), field_text(a.tx_freq));
      EXPECT_EQ(field_text(b.rx_freq), field_text(a.rx_freq));
      EXPECT_EQ(field_text(b.tx_vt), field_text(a.tx_vt));
      EXPECT_EQ(field_text(b.rx_vt), field_text(a.rx_vt));
    }
  };
  for (const char* tx_vt : tones) {
    for (const char* rx_vt : tones) {
      const int i = combination++ % static_cast<int>(kChannelCount);
      Channel& ch = p.main.channels[i];
      const auto& pair = pairs[combination % std::size(pairs)];
      personality::set_field(ch.label, "CH " + std::to_string(combination));
      personality::set_field(ch.tx_freq, pair[0]);
      personality::set_field(ch.rx_freq, pair[1]);
      personality::set_field(ch.tx_vt, tx_vt);
      personality::set_field(ch.rx_vt, rx_vt);
    }
  }
  check();
}

}  // namespace
}  // namespace editing
