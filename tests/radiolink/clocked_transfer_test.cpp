#include "radiolink/clocked_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "platform/headless_console.h"
#include "platform/keys.h"
#include "platform/ppdev_port.h"
#include "radiolink/radio_commands.h"
#include "radiolink/transfer_window.h"
#include "sim/clocked_radio.h"
#include "sim/simulated_port.h"
#include "transfer_test_support.h"

namespace {

using platform::HeadlessConsole;
using sim::ClockedRadio;
using sim::ClockedRadioPort;
using sim::FrameLength;

namespace keys = platform::keys;

// The two frame layouts, by the models that clock them.
const personality::RadioModel& kLongFrames = personality::radio_model(personality::ImageModel::S);
const personality::RadioModel& kShortFrames = personality::radio_model(personality::ImageModel::P);

struct Variant {
  const char* name;
  const personality::RadioModel& variant;
  FrameLength frames;
  char model;
  std::size_t image_size;
  std::uint64_t read_edges;
  std::uint64_t write_edges;
};
const Variant kVariants[] = {
    {"long frames", kLongFrames, FrameLength::long_frames, 'S', 160, 55 + 82 * 28,
     55 + 28 + 54 + 80 * 28},
    {"short frames", kShortFrames, FrameLength::short_frames, 'P', 128, 50 + 66 * 26, 50 + 64 * 26},
};

class ClockedTransferTest : public radiolink_test::TransferTest {};
// The transfers that run alike on the parallel port and over the adapter.
class ClockedLinkTest : public radiolink_test::LinkTest {};
INSTANTIATE_TEST_SUITE_P(Links, ClockedLinkTest, radiolink_test::both_links(),
                         radiolink_test::link_name);

TEST_P(ClockedLinkTest, ReadClocksEveryEdgeAndLeavesTheRadiosMemory) {
  for (const Variant& v : kVariants) {
    const auto memory = radiolink_test::pattern_image(v.image_size);
    ClockedRadioPort port{ClockedRadio(v.frames, memory)};
    use(port);
    console.push_keys({keys::kEnter, keys::kEnter});  // start, then " Routine complete"

    EXPECT_EQ(radiolink::clocked_read(1, v.variant, options), 1) << v.name;
    EXPECT_EQ(port.radio().rising_edges(), v.read_edges) << v.name;
    EXPECT_TRUE(port.radio().finished()) << v.name;
    EXPECT_EQ(radiolink_test::read_file(options.read_image), memory) << v.name;
    EXPECT_TRUE(console.showed(" Routine complete")) << v.name;
    // Over the adapter the chip keeps the time: the timed stretch is the parallel port's.
    EXPECT_EQ(port.stretch_entries(), link == sim::SimulatedLink::ft232h ? 0 : 1) << v.name;
    EXPECT_FALSE(port.in_stretch()) << v.name;
    // During a read the PC's data line stays low and the frame gate high.
    EXPECT_EQ(port.lines(), 0x40) << v.name;
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.back().model, v.model);
    EXPECT_EQ(requests.back().base_address, 0x378);
    requests.clear();
    // The warning row is cleared again, all but its last column.
    EXPECT_EQ(HeadlessConsole::text_at(24, 0, 79), std::string(79, ' ')) << v.name;
    EXPECT_EQ(HeadlessConsole::cell(24, 0).attribute, 0x17) << v.name;
  }
}

TEST_P(ClockedLinkTest, WriteClocksEveryEdgeAndTheRadioHoldsTheImage) {
  for (const Variant& v : kVariants) {
    const auto image = radiolink_test::pattern_image(v.image_size, 5);
    radiolink_test::write_file(options.write_image, image);
    ClockedRadioPort port{ClockedRadio(v.frames, std::vector<std::uint8_t>(v.image_size))};
    use(port);
    console.push_keys({keys::kEnter, keys::kEnter});

    EXPECT_EQ(radiolink::clocked_write(1, v.variant, options), 1) << v.name;
    EXPECT_EQ(port.radio().rising_edges(), v.write_edges) << v.name;
    EXPECT_EQ(port.radio().memory(), image) << v.name;
    EXPECT_EQ(port.radio().words_taken(), static_cast<int>(v.image_size / 2)) << v.name;
    EXPECT_FALSE(std::filesystem::exists(options.write_image)) << v.name;
    EXPECT_TRUE(console.showed(" Routine complete")) << v.name;
    EXPECT_EQ(port.stretch_entries(), link == sim::SimulatedLink::ft232h ? 0 : 1);
    EXPECT_FALSE(port.in_stretch());
    EXPECT_EQ(port.lines() & 0x48, 0x40) << "frame gate high, line 0x08 low";
  }
}

TEST_F(ClockedTransferTest, TheWindowsTopFrameNamesTheFile) {
  ClockedRadioPort port{
      ClockedRadio(FrameLength::short_frames, radiolink_test::pattern_image(128))};
  use(port);
  options.title = "COUNTY.vhx";
  console.push_keys({keys::kEnter, keys::kEnter});
  ASSERT_EQ(radiolink::clocked_read(1, kShortFrames, options), 1);
  // At the start key: the frame of rows 5, columns 23 to 56, with the name in its middle.
  const std::string top = console.screens_at_waits().front().text_at(5, 23, 34);
  EXPECT_EQ(top,
            "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 COUNTY.vhx "
            "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
}

// A name from the directory with an Esc in it: the frame shows it escaped, never the raw byte.
TEST_F(ClockedTransferTest, TheWindowsTitleShowsControlCharactersEscaped) {
  ASSERT_TRUE(radiolink::transfer_window_open());
  radiolink::transfer_window_title("A\x1B[2J.vhx");
  const std::string top = platform::HeadlessConsole::screen_now().text_at(5, 23, 34);
  radiolink::transfer_window_close();
  EXPECT_EQ(top,
            "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 A\\033[2J.vhx "
            "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
}

TEST_P(ClockedLinkTest, LongWriteSendsBytesZeroAndOneTwice) {
  const auto image = radiolink_test::pattern_image(160, 9);
  radiolink_test::write_file(options.write_image, image);
  ClockedRadioPort port{ClockedRadio(FrameLength::long_frames, std::vector<std::uint8_t>(160))};
  use(port);
  console.push_keys({keys::kEnter, keys::kEnter});
  ASSERT_EQ(radiolink::clocked_write(1, kLongFrames, options), 1);
  ASSERT_TRUE(port.radio().header_word().has_value());
  EXPECT_EQ(*port.radio().header_word(), 0x1234);  // the header frame
  EXPECT_EQ(port.radio().memory()[0], 0x12);       // and data frame 0
  EXPECT_EQ(port.radio().memory()[1], 0x34);
}

TEST_P(ClockedLinkTest, ShortWriteChecksTheFrameNumberInTheHead) {
  struct Case {
    const char* name;
    std::function<std::uint16_t(int)> head;
    int result;
  };
  const Case cases[] = {
      {"number with bit 6 set", [](int frame) { return static_cast<std::uint16_t>(0x40 | frame); },
       1},
      {"frame 0 carries 1", [](int frame) { return static_cast<std::uint16_t>(frame + 1); }, 0},
  };
  for (const Case& c : cases) {
    radiolink_test::write_file(options.write_image, radiolink_test::pattern_image(128));
    sim::ClockedRadioSettings settings;
    settings.frame_head = c.head;
    ClockedRadioPort port(ClockedRadio(FrameLength::short_frames, std::vector<std::uint8_t>(128),
                                       std::move(settings)));
    use(port);
    platform::HeadlessConsole fresh;
    fresh.push_keys({keys::kEnter, keys::kEnter});

    EXPECT_EQ(radiolink::clocked_write(1, kShortFrames, options), c.result) << c.name;
    EXPECT_FALSE(port.in_stretch()) << c.name;
    if (c.result == 1) {
      EXPECT_EQ(port.radio().memory(), radiolink_test::pattern_image(128)) << c.name;
      continue;
    }
    EXPECT_EQ(port.lines() & 0x08, 0x08) << "the write is called off on line 0x08";
    if (link == sim::SimulatedLink::parallel_port) {
      EXPECT_EQ(port.radio().words_taken(), 0);
    } else {
      // The stop reaches the chip one USB round trip after the wrong head.
      EXPECT_LE(port.radio().words_taken(),
                radiolink_test::adapter_frames_late(chip_settings, personality::ImageModel::P,
                                                    sim::kLockStepHalfPeriodNs));
    }
    EXPECT_EQ(fresh.screens_at_waits().size(), 1u) << "no message after the start key";
    EXPECT_EQ(HeadlessConsole::text_at(24, 19, 7), "WARNING") << "the warning line stays";
  }
}

TEST_P(ClockedLinkTest, AbandoningAtTheStartKeyClocksNothing) {
  for (platform::Key key : {keys::kEsc, platform::Key{platform::scan::kBackquote, '`'}}) {
    const std::vector<std::uint8_t> old_read = {1, 2, 3};
    radiolink_test::write_file(options.read_image, old_read);
    radiolink_test::write_file(options.write_image, radiolink_test::pattern_image(160));
    ClockedRadioPort port{ClockedRadio(FrameLength::long_frames, std::vector<std::uint8_t>(160))};
    use(port);
    console.push_keys({key, key});

    EXPECT_EQ(radiolink::clocked_read(1, kLongFrames, options), 0);
    EXPECT_EQ(radiolink_test::read_file(options.read_image), old_read);
    EXPECT_EQ(radiolink::clocked_write(1, kLongFrames, options), 1);
    EXPECT_FALSE(std::filesystem::exists(options.write_image));
    EXPECT_EQ(port.stretch_entries(), 0);
    EXPECT_EQ(port.data_writes(), 0u);
    EXPECT_EQ(port.radio().rising_edges(), 0u);
  }
}

TEST_P(ClockedLinkTest, SilentRadioEndsWithAMessageAndTheScreenRestored) {
  for (bool reading : {true, false}) {
    platform::HeadlessConsole fresh;
    radiolink_test::fill_screen_with_pattern();
    const auto before = radiolink_test::whole_screen();
    radiolink_test::write_file(options.write_image, radiolink_test::pattern_image(128));
    sim::ClockedRadioSettings not_in_programming_mode;
    not_in_programming_mode.in_programming_mode = false;
    ClockedRadioPort port(ClockedRadio(FrameLength::short_frames, std::vector<std::uint8_t>(128),
                                       not_in_programming_mode));
    use(port);
    fresh.push_keys({keys::kEnter, keys::kEnter});

    const int result = reading ? radiolink::clocked_read(2, kShortFrames, options)
                               : radiolink::clocked_write(2, kShortFrames, options);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(fresh.showed("ERROR: Radio not responding")) << (reading ? "read" : "write");
    EXPECT_EQ(port.stretch_entries(), link == sim::SimulatedLink::ft232h ? 0 : 1);
    EXPECT_FALSE(port.in_stretch()) << "the timed stretch is left";
    const auto after = radiolink_test::whole_screen();
    for (int row = 5; row <= 18; ++row) {
      for (int col = 23; col <= 56; ++col) {
        ASSERT_EQ(after[static_cast<std::size_t>(row * 80 + col)],
                  before[static_cast<std::size_t>(row * 80 + col)])
            << "window cell " << row << "," << col;
      }
    }
    EXPECT_FALSE(std::filesystem::exists(options.read_image));
  }
}

TEST_P(ClockedLinkTest, ProgressRunsFromZeroTo96AndFillsTheBar) {
  for (const Variant& v : kVariants) {
    ClockedRadioPort port{ClockedRadio(v.frames, std::vector<std::uint8_t>(v.image_size))};
    use(port);
    platform::HeadlessConsole fresh;
    std::vector<int> percentages;
    bool bar_full_at_end = false;
    fresh.on_present = [&] {
      const std::string text = HeadlessConsole::text_at(17, 34, 3);
      if (!std::isdigit(static_cast<unsigned char>(text[0]))) return;  // before the first frame
      percentages.push_back(std::stoi(text));
      bar_full_at_end = true;
      for (int col = 24; col < 56; ++col) {
        if (HeadlessConsole::cell(15, col).character != 0xDB) bar_full_at_end = false;
      }
    };
    fresh.push_keys({keys::kEnter, keys::kEnter});
    ASSERT_EQ(radiolink::clocked_read(1, v.variant, options), 1);
    ASSERT_FALSE(percentages.empty());
    EXPECT_EQ(percentages.front(), 0) << v.name;
    EXPECT_EQ(percentages.back(), 96) << v.name;
    EXPECT_TRUE(std::is_sorted(percentages.begin(), percentages.end())) << v.name;
    EXPECT_TRUE(bar_full_at_end) << v.name;
  }
}

TEST_F(ClockedTransferTest, WindowShowsTheInstructionsOfTheTransfer) {
  struct Case {
    const char* name;
    bool reading;
    const personality::RadioModel& variant;
    int row;
    const char* line;
  };
  const Case cases[] = {
      {"read", true, kLongFrames, 12, "release the monitor button."},
      {"read", true, kLongFrames, 8, "the busy light goes out, release"},
      {"'S' write", false, kLongFrames, 11, "program, press a key then "},
      {"'P' write", false, kShortFrames, 11, "program, press a key then"},
      {"write", false, kShortFrames, 13, "the monitor button."},
  };
  for (const Case& c : cases) {
    radiolink_test::write_file(options.write_image, radiolink_test::pattern_image(160));
    ClockedRadioPort port{ClockedRadio(FrameLength::long_frames, std::vector<std::uint8_t>(160))};
    use(port);
    platform::HeadlessConsole fresh;
    fresh.push_key(keys::kEsc);
    if (c.reading) {
      radiolink::clocked_read(1, c.variant, options);
    } else {
      radiolink::clocked_write(1, c.variant, options);
    }
    ASSERT_EQ(fresh.screens_at_waits().size(), 1u);
    const platform::ScreenShot& screen = fresh.screens_at_waits()[0];
    const std::string expected = c.line;
    EXPECT_EQ(screen.text_at(c.row, 24, static_cast<int>(expected.size())), expected) << c.name;
    EXPECT_EQ(screen.text_at(17, 34, 13), "  0% Complete");
    EXPECT_EQ(HeadlessConsole::cell(5, 23).character, ' ') << "window gone after Esc";
  }
}

TEST_F(ClockedTransferTest, OnlyTheLongFrameWriteLineEndsInAnInstructionBlank) {
  // The blank after "then" is the instruction's own (0x1F) for 'S', the window's (0x1E) for 'P'.
  for (const personality::RadioModel* variant : {&kLongFrames, &kShortFrames}) {
    radiolink_test::write_file(options.write_image, radiolink_test::pattern_image(160));
    platform::HeadlessConsole fresh;
    std::optional<std::uint8_t> attribute;
    fresh.on_present = [&] {
      if (!attribute) attribute = HeadlessConsole::cell(11, 24 + 25).attribute;
    };
    fresh.push_key(keys::kEsc);
    ClockedRadioPort port{ClockedRadio(FrameLength::long_frames, std::vector<std::uint8_t>(160))};
    use(port);
    radiolink::clocked_write(1, *variant, options);
    EXPECT_EQ(attribute, variant == &kLongFrames ? 0x1F : 0x1E);
  }
}

TEST_F(ClockedTransferTest, WriteRefusesAMissingOrShortTempFile) {
  struct Case {
    const char* name;
    std::optional<std::size_t> file_size;
  };
  const Case cases[] = {{"missing", std::nullopt}, {"short", 159}, {"empty", 0}};
  for (const Case& c : cases) {
    if (c.file_size) {
      radiolink_test::write_file(options.write_image, radiolink_test::pattern_image(*c.file_size));
    }
    ClockedRadioPort port{ClockedRadio(FrameLength::long_frames, std::vector<std::uint8_t>(160))};
    use(port);
    platform::HeadlessConsole fresh;
    fresh.push_key(keys::kEnter);
    EXPECT_EQ(radiolink::clocked_write(1, kLongFrames, options), 0) << c.name;
    EXPECT_TRUE(fresh.showed("ERROR: Cannot open temp file")) << c.name;
    EXPECT_FALSE(std::filesystem::exists(options.write_image)) << c.name;
    EXPECT_TRUE(requests.empty()) << "no port opened";
  }
}

TEST_P(ClockedLinkTest, ReadThatCannotStoreItsImageSaysSo) {
  options.read_image = dir / "no such folder" / "TEMPRD.MAX";
  ClockedRadioPort port{ClockedRadio(FrameLength::short_frames, std::vector<std::uint8_t>(128))};
  use(port);
  console.push_keys({keys::kEnter, keys::kEnter});
  EXPECT_EQ(radiolink::clocked_read(1, kShortFrames, options), 0);
  EXPECT_TRUE(console.showed("ERROR: Cannot open temp file"));
  EXPECT_EQ(HeadlessConsole::text_at(24, 19, 7), "WARNING");
}

TEST_F(ClockedTransferTest, NoMemoryForTheWindowEndsBeforeThePort) {
  screen::ScopedSaveAreaFailure no_memory;
  radiolink_test::write_file(options.write_image, radiolink_test::pattern_image(128));
  EXPECT_EQ(radiolink::clocked_read(1, kShortFrames, options), 0);
  EXPECT_EQ(radiolink::clocked_write(1, kShortFrames, options), 0);
  EXPECT_TRUE(requests.empty());
}

TEST_F(ClockedTransferTest, AlternateLpt1UsesItsOwnRegisters) {
  const auto memory = radiolink_test::pattern_image(128, 3);
  ClockedRadioPort port(ClockedRadio(FrameLength::short_frames, memory), 0x3BC);
  use(port);
  console.push_keys({keys::kEnter, keys::kEnter});
  EXPECT_EQ(radiolink::clocked_read(3, kShortFrames, options), 1);
  EXPECT_EQ(radiolink_test::read_file(options.read_image), memory);
  EXPECT_EQ(requests.at(0).base_address, 0x3BC);
}

TEST_F(ClockedTransferTest, KernelPortIsAskedForByItsNumberAtTheKernelsAddress) {
  // PARPORT1: /dev/parport1 wherever it sits; the registers are at the kernel's base address.
  const std::uint16_t base = platform::ppdev_port_base(1).value_or(0);
  const auto memory = radiolink_test::pattern_image(128, 5);
  ClockedRadioPort port(ClockedRadio(FrameLength::short_frames, memory), base);
  use(port);
  console.push_keys({keys::kEnter, keys::kEnter});
  EXPECT_EQ(radiolink::clocked_read(radiolink::port_choice_of("PARPORT1"), kShortFrames, options),
            1);
  EXPECT_EQ(radiolink_test::read_file(options.read_image), memory);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].kernel_port, 1);
  EXPECT_EQ(requests[0].base_address, base);
}

TEST_F(ClockedTransferTest, MissingPortIsReportedBeforeTheStartKey) {
  platform::set_port_provider([](const platform::PortRequest&) {
    return platform::PortOpening{nullptr, "ERROR: No parallel port at 0278"};
  });
  console.push_key(keys::kEnter);  // the message's key; no start key is asked for
  EXPECT_EQ(radiolink::clocked_read(2, kLongFrames, options), 0);
  ASSERT_EQ(console.screens_at_waits().size(), 1u);
  EXPECT_TRUE(console.showed("ERROR: No parallel port at 0278"));
}

}  // namespace

namespace {

class RealTimeRadioTest : public radiolink_test::LinkTest {};
INSTANTIATE_TEST_SUITE_P(Links, RealTimeRadioTest, radiolink_test::both_links(),
                         radiolink_test::link_name);

// The radio of --simulate runs in its own thread; a patient one never outruns the PC, however
// the system schedules the two.
TEST_P(RealTimeRadioTest, PatientRadioRoundTripsEveryVariant) {
  // At 100 kHz an FT232H's buffers hold some 2 ms of frames, hardly more than the USB round trip
  // and less than a busy machine may hold the PC up: the chip would run dry between the PC's
  // writes (and say so). Over an adapter the radio clocks at 20 kHz, some 10 ms of frames queued.
  const double clock_hz = link == sim::SimulatedLink::parallel_port ? 100'000.0 : 20'000.0;
  for (const Variant& v : kVariants) {
    const auto image = radiolink_test::pattern_image(v.image_size, 21);
    radiolink_test::write_file(options.write_image, image);
    sim::RealTimeClockedRadioPort writing(
        ClockedRadio(v.frames, std::vector<std::uint8_t>(v.image_size)), clock_hz, 0x378,
        sim::RadioPace::patient);
    use(writing);
    platform::HeadlessConsole fresh;
    fresh.push_keys({keys::kEnter, keys::kEnter, keys::kEnter, keys::kEnter});
    ASSERT_EQ(radiolink::clocked_write(1, v.variant, options), 1) << v.name;
    writing.stop();
    EXPECT_EQ(writing.radio().memory(), image) << v.name;

    sim::RealTimeClockedRadioPort reading(ClockedRadio(v.frames, image), clock_hz, 0x378,
                                          sim::RadioPace::patient);
    use(reading);
    ASSERT_EQ(radiolink::clocked_read(1, v.variant, options), 1) << v.name;
    EXPECT_EQ(radiolink_test::read_file(options.read_image), image) << v.name;
  }
}

}  // namespace
