#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "personality/personality.h"
#include "personality/text_field.h"
#include "scratch_dir.h"

namespace personality {
namespace {

using personality_test::read_bytes;
using personality_test::ScratchDir;
using personality_test::write_bytes;

template <std::size_t N>
std::string text(const char (&field)[N]) {
  return std::string(field_text(field));
}

void put_text(std::vector<std::uint8_t>& bytes, std::size_t offset, std::string_view value) {
  std::memcpy(bytes.data() + offset, value.data(), value.size());
}

void put_le16(std::vector<std::uint8_t>& bytes, std::size_t offset, int value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

Personality random_personality(unsigned seed) {
  std::mt19937 random(seed);
  Personality p;
  auto* bytes = reinterpret_cast<std::uint8_t*>(&p);
  for (std::size_t i = 0; i < sizeof p; ++i) bytes[i] = static_cast<std::uint8_t>(random());
  personality_terminate_texts(p);  // every text ends inside its field, as the program keeps them
  return p;
}

TEST(PersonalityReset, FillsTheDefaultsOfANewPersonality) {
  Personality p = random_personality(1);
  personality_reset(p, "RADIO.vhx", "136 - 174 Mhz");

  EXPECT_EQ(text(p.main.file_name), "RADIO.vhx");
  EXPECT_EQ(text(p.main.band_split), "136 - 174 Mhz");
  EXPECT_EQ(p.main.reserved, 0);
  for (int k = 1; k <= PersonalityMain::kChannelCount; ++k) {
    const Channel& channel = p.main.channels[k - 1];
    EXPECT_EQ(channel.number, k);
    EXPECT_EQ(text(channel.label), "CHAN " + std::to_string(k));
    EXPECT_EQ(text(channel.tx_vt), " NONE");
    EXPECT_EQ(text(channel.rx_vt), " NONE");
    EXPECT_EQ(text(channel.tx_freq), "");
    EXPECT_EQ(text(channel.rx_freq), "");
    EXPECT_EQ(channel.c_flag, 1);
    EXPECT_EQ(channel.s_flag + channel.l_flag + channel.tx_i_flag + channel.rx_i_flag, 0);
  }
  EXPECT_EQ(p.main.cct, 0);
  EXPECT_EQ(p.main.tx_hang + p.main.tx_lock + p.main.mk_idle + p.main.monitor_inhibit, 0);
  EXPECT_EQ(p.main.beep_on, 1);
  EXPECT_EQ(p.main.w_option, 0);
  EXPECT_EQ(p.power.power_save, 0);
  EXPECT_EQ(text(p.power.rx_on_time), "50");
  EXPECT_EQ(text(p.power.rx_off_time), "100");
  EXPECT_EQ(text(p.power.ps_delay), "5");
  EXPECT_EQ(text(p.tones.tone_a), "  0.0");
  EXPECT_EQ(text(p.tones.tone_b), "  0.0");
  EXPECT_EQ(text(p.scan.scan_wait), "4");
  EXPECT_EQ(text(p.scan.look_back), "1");
  EXPECT_EQ(text(p.scan.scan_enable_ch), "0");
  EXPECT_EQ(text(p.scan.scan_speed), "100");
  EXPECT_EQ(text(p.scan.priority_ch), "0");
  EXPECT_EQ(p.scan.scan_indicator, 1);
  EXPECT_EQ(p.scan.scan_in_pri, 0);
  EXPECT_EQ(p.scan.tx_on_pri, 0);
  EXPECT_EQ(p.scan.scan_with_vt, 1);
}

TEST(PersonalityReset, CutsLongTextsToTheirFields) {
  Personality p{};
  // The setup keeps its band split in a wider field than the personality does.
  personality_reset(p, "A_VERY_LONG_NAME.vhx", "136 - 174 Mhz and more");
  EXPECT_EQ(text(p.main.file_name), "A_VERY_LONG_");
  EXPECT_EQ(text(p.main.band_split), "136 - 174 Mhz");
  EXPECT_EQ(p.main.band_split[13], '\0');
}

TEST(PersonalitySave, WritesTheFourBlocksAndToneABOnceMore) {
  ScratchDir dir;
  const Personality p = random_personality(7);
  ASSERT_TRUE(personality_save(p, "SAVED.vhx"));

  const std::vector<std::uint8_t> file = read_bytes("SAVED.vhx");
  ASSERT_EQ(file.size(), 864u);
  EXPECT_EQ(std::memcmp(file.data(), &p, sizeof p), 0);
  EXPECT_EQ(std::memcmp(file.data() + 840, &p.tones, 12), 0);
  EXPECT_EQ(std::memcmp(file.data() + 852, &p.tones, 12), 0);
  // Nothing but the file itself is left in the directory.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"SAVED.vhx"});
}

TEST(PersonalitySave, ThenLoadGivesBackTheSameBlocks) {
  ScratchDir dir;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const Personality saved = random_personality(seed);
    ASSERT_TRUE(personality_save(saved, "ROUND.vhx"));
    for (LoadPreparation preparation : {LoadPreparation::editor, LoadPreparation::report}) {
      Personality loaded = random_personality(seed + 1000);
      personality_load(loaded, "ROUND.vhx", preparation, "400 - 520 Mhz");
      EXPECT_EQ(std::memcmp(&loaded, &saved, sizeof saved), 0) << "seed " << seed;
    }
  }
}

TEST(PersonalitySave, ReplacesAnOldFile) {
  ScratchDir dir;
  write_bytes("OLD.vhx", std::vector<std::uint8_t>(2000, 0xAA));
  Personality p{};
  personality_reset(p, "OLD.vhx", "136 - 174 Mhz");
  ASSERT_TRUE(personality_save(p, "OLD.vhx"));
  EXPECT_EQ(read_bytes("OLD.vhx").size(), 864u);
}

TEST(PersonalitySave, FailureReturnsFalseAndLeavesNothingBehind) {
  ScratchDir dir;
  std::filesystem::create_directory("ADIR.vhx");
  Personality p{};
  EXPECT_FALSE(personality_save(p, "NO_SUCH_DIR/X.vhx"));
  EXPECT_FALSE(personality_save(p, "ADIR.vhx"));  // a directory cannot be replaced by a file
  EXPECT_FALSE(personality_save(p, ""));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"ADIR.vhx"});
}

TEST(PersonalityFileVersion, IsToldByLength) {
  ScratchDir dir;
  const struct {
    std::size_t length;
    int version;
  } cases[] = {{738, 10}, {754, 20}, {820, 30}, {832, 40}, {864, 50},
               {0, 50},   {737, 50}, {852, 50}, {833, 50}, {5000, 50}};
  for (const auto& c : cases) {
    write_bytes("V.vhx", std::vector<std::uint8_t>(c.length, 0));
    EXPECT_EQ(personality_file_version("V.vhx"), c.version) << c.length << " bytes";
  }
  EXPECT_EQ(personality_file_version("MISSING.vhx"), 0);
}

// A version 10 file: 16 channels of 44 bytes, the general options, the band split.
std::vector<std::uint8_t> version_10_file(std::size_t length) {
  std::vector<std::uint8_t> bytes(length, 0);
  for (int i = 0; i < 16; ++i) {
    const std::size_t base = 44 * static_cast<std::size_t>(i);
    put_text(bytes, base, "JUNKJUNKJU");  // reserved, never read
    put_text(bytes, base + 11, "150.00" + std::to_string(10 + i));
    put_text(bytes, base + 21, " 67.0");
    put_text(bytes, base + 27, "155.0000");
    put_text(bytes, base + 37, "100.0");
  }
  put_le16(bytes, 704, 120);
  bytes[706] = 1;  // tx_hang
  bytes[707] = 0;  // tx_lock
  bytes[708] = 1;  // mk_idle
  bytes[709] = 1;  // monitor_inhibit
  put_text(bytes, 724, "400 - 520 Mhz");
  if (length == 754) put_text(bytes, 738, "UNUSED TEXTS");
  return bytes;
}

TEST(PersonalityLoad, ReadsVersion10And20Files) {
  for (std::size_t length : {738u, 754u}) {
    ScratchDir dir;
    write_bytes("OLD10.vhx", version_10_file(length));
    Personality p = random_personality(3);
    personality_load(p, "OLD10.vhx", LoadPreparation::editor, "136 - 174 Mhz");

    EXPECT_EQ(text(p.main.file_name), "OLD10.vhx");
    EXPECT_EQ(text(p.main.band_split), "400 - 520 Mhz") << "the file's band split wins";
    for (int i = 0; i < 16; ++i) {
      const Channel& channel = p.main.channels[i];
      EXPECT_EQ(channel.number, i + 1);
      EXPECT_EQ(text(channel.label), "CHAN " + std::to_string(i + 1));
      EXPECT_EQ(text(channel.tx_freq), "150.00" + std::to_string(10 + i));
      EXPECT_EQ(text(channel.tx_vt), " 67.0");
      EXPECT_EQ(text(channel.rx_freq), "155.0000");
      EXPECT_EQ(text(channel.rx_vt), "100.0");
      EXPECT_EQ(channel.c_flag, 1);
    }
    EXPECT_EQ(p.main.cct, 120);
    EXPECT_EQ(p.main.tx_hang, 1);
    EXPECT_EQ(p.main.tx_lock, 0);
    EXPECT_EQ(p.main.mk_idle, 1);
    EXPECT_EQ(p.main.monitor_inhibit, 1);
    EXPECT_EQ(p.main.beep_on, 1);
    EXPECT_EQ(text(p.scan.scan_speed), "100");
    EXPECT_EQ(text(p.tones.tone_a), "  0.0");
  }
}

TEST(PersonalityLoad, Version10TextsWithoutNulAreCutToTheirFields) {
  ScratchDir dir;
  std::vector<std::uint8_t> bytes = version_10_file(738);
  put_text(bytes, 11, "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ");  // runs into the next fields
  put_text(bytes, 724, "BANDSPLIT_WITH");                       // all 14 bytes, no NUL
  write_bytes("OLD10.vhx", bytes);
  Personality p{};
  personality_load(p, "OLD10.vhx", LoadPreparation::editor, "136 - 174 Mhz");
  EXPECT_EQ(text(p.main.channels[0].tx_freq), "123456789");
  EXPECT_EQ(text(p.main.channels[0].tx_vt), "ABCDE");
  EXPECT_EQ(text(p.main.band_split), "BANDSPLIT_WIT");
}

// A version 30 or 40 file: the 772-byte record, the three option blocks, for version 40 the
// second ToneAB.
std::vector<std::uint8_t> version_30_file(std::size_t length) {
  std::vector<std::uint8_t> bytes(length, 0);
  put_text(bytes, 0, "OLDNAME.vhx");
  put_text(bytes, 13, "136 - 174 Mhz");
  for (int i = 0; i < 16; ++i) {
    const std::size_t base = 28 + 46 * static_cast<std::size_t>(i);
    put_le16(bytes, base, 100 + i);
    put_text(bytes, base + 2, "LBL" + std::to_string(i));
    put_text(bytes, base + 11, "146.5200");
    put_text(bytes, base + 21, " 71.9");
    put_text(bytes, base + 27, "146.5250");
    put_text(bytes, base + 37, " 74.4");
    bytes[base + 43] = 0;                                 // C
    bytes[base + 44] = static_cast<std::uint8_t>(i % 2);  // S
    bytes[base + 45] = 1;                                 // L
  }
  put_le16(bytes, 764, 60);
  for (std::size_t k = 766; k < 771; ++k) bytes[k] = 1;
  bytes[771] = 1;                  // w_option
  put_text(bytes, 772, "2");       // scan_wait
  put_text(bytes, 776, "3");       // look_back
  put_text(bytes, 796 + 1, "70");  // rx_on_time
  put_text(bytes, 808, "100.0");   // tone_a
  put_text(bytes, 814, " 88.5");   // tone_b
  return bytes;
}

TEST(PersonalityLoad, Version30ForcesCFlagsAndDropsWOption) {
  ScratchDir dir;
  write_bytes("OLD30.vhx", version_30_file(820));
  Personality p{};
  // The report keeps what memory held; the file must still leave no "I" flag set.
  for (Channel& channel : p.main.channels) channel.tx_i_flag = channel.rx_i_flag = 1;
  personality_load(p, "OLD30.vhx", LoadPreparation::report, "");

  EXPECT_EQ(text(p.main.file_name), "OLDNAME.vhx");
  EXPECT_EQ(text(p.main.band_split), "136 - 174 Mhz");
  for (int i = 0; i < 16; ++i) {
    const Channel& channel = p.main.channels[i];
    EXPECT_EQ(channel.number, 100 + i);
    EXPECT_EQ(text(channel.label), "LBL" + std::to_string(i));
    EXPECT_EQ(text(channel.tx_freq), "146.5200");
    EXPECT_EQ(text(channel.rx_vt), " 74.4");
    EXPECT_EQ(channel.c_flag, 1) << "version 30 C flags are forced on";
    EXPECT_EQ(channel.s_flag, i % 2);
    EXPECT_EQ(channel.l_flag, 1);
    EXPECT_EQ(channel.tx_i_flag, 0);
    EXPECT_EQ(channel.rx_i_flag, 0);
  }
  EXPECT_EQ(p.main.cct, 60);
  EXPECT_EQ(p.main.beep_on, 1);
  EXPECT_EQ(p.main.w_option, 0);
  EXPECT_EQ(text(p.scan.scan_wait), "2");
  EXPECT_EQ(text(p.scan.look_back), "3");
  EXPECT_EQ(text(p.power.rx_on_time), "70");
  EXPECT_EQ(text(p.tones.tone_a), "100.0");
  EXPECT_EQ(text(p.tones.tone_b), " 88.5");
}

TEST(PersonalityLoad, Version40ReadsInPlaceAndCutsTheName) {
  ScratchDir dir;
  std::vector<std::uint8_t> bytes = version_30_file(832);
  put_text(bytes, 0, "THIRTEENCHARS");     // no NUL in the 13-byte field
  put_text(bytes, 28 + 11, "1234567890");  // channel 1 tx_freq without NUL
  write_bytes("OLD40.vhx", bytes);
  Personality p{};
  personality_load(p, "OLD40.vhx", LoadPreparation::editor, "400 - 520 Mhz");

  EXPECT_EQ(text(p.main.file_name), "THIRTEENCHAR");
  EXPECT_EQ(text(p.main.channels[0].tx_freq), "123456789");
  for (const Channel& channel : p.main.channels) {
    EXPECT_EQ(channel.c_flag, 0) << "version 40 C flags come from the file";
    EXPECT_EQ(channel.l_flag, 1);
  }
  EXPECT_EQ(p.main.w_option, 1);
  EXPECT_EQ(text(p.tones.tone_a), "100.0");
}

// Each channel's C flag of a version 40 file is its own: set on some channels, clear on the
// others, never the S or L flag beside it; a version 30 file's are on whatever it holds.
TEST(PersonalityLoad, Version40CFlagsAreEachChannelsOwn) {
  ScratchDir dir;
  for (const std::size_t length : {std::size_t{832}, std::size_t{820}}) {
    SCOPED_TRACE(length == 832 ? "version 40" : "version 30");
    std::vector<std::uint8_t> bytes = version_30_file(length);
    for (int i = 0; i < 16; ++i) {
      bytes[28 + 46 * static_cast<std::size_t>(i) + 43] = i % 3 == 0 ? 1 : 0;
    }
    write_bytes("OLD.vhx", bytes);
    Personality p{};
    personality_load(p, "OLD.vhx", LoadPreparation::editor, "400 - 520 Mhz");
    for (int i = 0; i < 16; ++i) {
      const Channel& channel = p.main.channels[i];
      EXPECT_EQ(channel.c_flag, length == 832 ? (i % 3 == 0 ? 1 : 0) : 1) << "channel " << i + 1;
      EXPECT_EQ(channel.s_flag, i % 2) << "channel " << i + 1;
      EXPECT_EQ(channel.l_flag, 1) << "channel " << i + 1;
    }
  }
}

TEST(PersonalityLoad, TextsOfACurrentFileEndInsideTheirFields) {
  ScratchDir dir;
  std::vector<std::uint8_t> bytes(864, 'A');
  put_text(bytes, 13, std::string("BAND\0XYZ", 8));  // a NUL early: the bytes after it stay
  write_bytes("NONUL.vhx", bytes);
  Personality p{};
  personality_load(p, "NONUL.vhx", LoadPreparation::editor, "");
  EXPECT_EQ(text(p.main.file_name), "AAAAAAAAAAAA");
  EXPECT_EQ(text(p.main.band_split), "BAND");
  EXPECT_EQ(p.main.band_split[13], 'A');
  EXPECT_EQ(text(p.main.channels[15].rx_vt), "AAAAA");
  EXPECT_EQ(text(p.scan.scan_wait), "AAA");
  EXPECT_EQ(text(p.power.ps_delay), "A");
  EXPECT_EQ(text(p.tones.tone_b), "AAAAA");
  EXPECT_EQ(p.main.cct, 0x4141) << "numbers and flags are read as they lie";
}

TEST(PersonalityLoad, AShortCurrentFileFillsWhatItHolds) {
  ScratchDir dir;
  std::vector<std::uint8_t> bytes(13, 0);
  put_text(bytes, 0, "SHORT.vhx");
  write_bytes("SHORT.vhx", bytes);
  Personality p{};
  personality_load(p, "SHORT.vhx", LoadPreparation::editor, "136 - 174 Mhz");
  EXPECT_EQ(text(p.main.file_name), "SHORT.vhx");
  EXPECT_EQ(text(p.main.band_split), "136 - 174 Mhz");
  EXPECT_EQ(text(p.main.channels[15].label), "CHAN 16");
  EXPECT_EQ(text(p.scan.scan_speed), "100");
}

TEST(PersonalityLoad, AMissingFileLeavesWhatEachCallerPrepares) {
  ScratchDir dir;
  const Personality before = random_personality(11);

  Personality editor = before;
  personality_load(editor, "NEW.vhx", LoadPreparation::editor, "400 - 520 Mhz");
  Personality fresh{};
  personality_reset(fresh, "NEW.vhx", "400 - 520 Mhz");
  EXPECT_EQ(std::memcmp(&editor, &fresh, sizeof fresh), 0);

  Personality report = before;
  personality_load(report, "NEW.vhx", LoadPreparation::report, "");
  EXPECT_EQ(std::memcmp(&report.main, &before.main, 796), 0) << "channels keep memory";
  EXPECT_EQ(report.main.beep_on, 1);
  EXPECT_EQ(std::memcmp(&report.scan, &fresh.scan, sizeof fresh.scan), 0);
  EXPECT_EQ(std::memcmp(&report.power, &fresh.power, sizeof fresh.power), 0);
  EXPECT_EQ(std::memcmp(&report.tones, &fresh.tones, sizeof fresh.tones), 0);
}

TEST(PersonalityLoad, Version10WithTheReportKeepsChannelNumbersFromMemory) {
  ScratchDir dir;
  write_bytes("OLD10.vhx", version_10_file(738));
  Personality p{};
  p.main.channels[4].number = 99;
  personality_load(p, "OLD10.vhx", LoadPreparation::report, "");
  EXPECT_EQ(p.main.channels[4].number, 99);
  EXPECT_EQ(text(p.main.channels[4].rx_freq), "155.0000");
}

TEST(ThePersonality, IsOneZeroFilledInstance) {
  Personality& p = the_personality();
  EXPECT_EQ(&p, &the_personality());
  const Personality zero{};
  EXPECT_EQ(std::memcmp(&p, &zero, sizeof zero), 0);
}

}  // namespace
}  // namespace personality
