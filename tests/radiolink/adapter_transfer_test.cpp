// The transfers over a simulated FT232H-class adapter where the adapter differs from the
// parallel port: the chip follows the radio while the PC is away, a chip that does not answer,
// a 'P' head that counts wrong, and every chip's own buffers.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "personality/radio_model.h"
#include "platform/keys.h"
#include "radiolink/adapter_clocked_transfer.h"
#include "radiolink/clocked_transfer.h"
#include "radiolink/eeprom_transfer.h"
#include "sim/clocked_radio.h"
#include "sim/eeprom_chip.h"
#include "sim/mpsse_chip.h"
#include "sim/simulated_port.h"
#include "transfer_test_support.h"

namespace {

using personality::ImageModel;
using radiolink::TransferEnd;
using sim::ClockedRadio;
using sim::ClockedRadioPort;
using sim::FrameLength;
namespace keys = platform::keys;

using Model = radiolink_test::ClockedModel;
using radiolink_test::kClockedModels;

constexpr std::uint64_t kMs = 1'000'000;

class AdapterTransferTest : public radiolink_test::TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    link = sim::SimulatedLink::ft232h;
  }
  radiolink::TransferReport read(const Model& m) {
    platform::HeadlessConsole fresh;
    fresh.on_present = on_present;
    fresh.push_keys({keys::kEnter, keys::kEnter});
    auto report = radiolink::clocked_read_image(1, personality::radio_model(m.model), options);
    shown_disturbed = fresh.showed("ERROR: Read disturbed, read the radio again");
    shown_silent = fresh.showed("ERROR: Radio not responding");
    shown_no_adapter = fresh.showed("ERROR: The FT232H adapter does not answer");
    return report;
  }
  radiolink::TransferReport write(const Model& m, const std::vector<std::uint8_t>& image) {
    radiolink_test::write_file(options.write_image, image);
    platform::HeadlessConsole fresh;
    fresh.on_present = on_present;
    fresh.push_keys({keys::kEnter, keys::kEnter});
    auto report = radiolink::clocked_write_image(1, personality::radio_model(m.model), options);
    shown_disturbed = fresh.showed("ERROR: Write disturbed, program the radio again");
    shown_silent = fresh.showed("ERROR: Radio not responding");
    return report;
  }
  std::function<void()> on_present;  // for each transfer's console
  bool shown_disturbed = false;
  bool shown_silent = false;
  bool shown_no_adapter = false;
};

// A radio at a technician's pace (a frame some 10 ms long): the FT232H's buffers hold commands
// for about a dozen frames, far more than 50 ms, and run dry long before a second.
constexpr std::uint64_t kSlowHalfPeriodNs = 200'000;

TEST_F(AdapterTransferTest, ThePcHeldUpWhileTheChipHasCommandsLosesNothing) {
  struct Case {
    const char* name;
    std::uint64_t held_ns;
    bool disturbed;
  };
  const Case cases[] = {{"50 ms", 50 * kMs, false}, {"1 s", 1'000 * kMs, true}};
  for (const std::uint64_t latency : {125'000ull, 1'000'000ull, 10'000'000ull}) {
    chip_settings.usb_latency_ns = latency;
    for (const Model& m : kClockedModels) {
      for (const Case& c : cases) {
        const std::string where =
            std::string(m.name) + " held up " + c.name + ", latency " + std::to_string(latency);
        std::filesystem::remove(options.read_image);
        const auto image = radiolink_test::pattern_image(m.image_size);
        ClockedRadioPort reading(ClockedRadio(m.frames, image), 0x378, kSlowHalfPeriodNs);
        use(reading);
        bool held = false;
        int presents = 0;
        const auto hold_mid_transfer = [&] {
          // At the tenth frame's progress: the PC goes away from its next read of the chip.
          if (!held && chip != nullptr && ++presents == 10) {
            chip->hold_pc_up(0, c.held_ns);
            held = true;
          }
        };
        on_present = hold_mid_transfer;
        const radiolink::TransferReport report = read(m);
        on_present = nullptr;
        EXPECT_TRUE(held) << where;
        EXPECT_EQ(report.end, c.disturbed ? TransferEnd::disturbed : TransferEnd::done) << where;
        EXPECT_EQ(shown_disturbed, c.disturbed) << where;
        if (!c.disturbed) {
          EXPECT_EQ(report.image, image) << where;
        }
        EXPECT_FALSE(std::filesystem::exists(options.read_image) && c.disturbed) << where;

        ClockedRadioPort writing(ClockedRadio(m.frames, std::vector<std::uint8_t>(m.image_size)),
                                 0x378, kSlowHalfPeriodNs);
        use(writing);
        held = false;
        presents = 0;
        on_present = hold_mid_transfer;
        const radiolink::TransferReport written = write(m, image);
        on_present = nullptr;
        // A 'P' write keeps only a frame or two queued, so that a wrong head stops it soon: a
        // PC held up for longer than that leaves the chip without commands, and says so.
        const bool write_disturbed = c.disturbed || m.model == ImageModel::P;
        EXPECT_EQ(written.end, write_disturbed ? TransferEnd::disturbed : TransferEnd::done)
            << where;
        EXPECT_EQ(shown_disturbed, write_disturbed) << where;
        if (written.end == TransferEnd::done) {
          EXPECT_EQ(writing.radio().memory(), image) << "a write said done; " << where;
        }
      }
    }
  }
}

// The patient radio of --simulate waits for the chip's looks at its lines: a PC held up for
// long enough to let the chip run out of commands loses no edge there, and the transfer is not
// called disturbed (a radio that clocks on is, above).
TEST_F(AdapterTransferTest, APatientRadioLosesNothingWhenTheChipRunsDry) {
  const Model& s = kClockedModels[0];
  const auto image = radiolink_test::pattern_image(s.image_size, 5);
  sim::RealTimeClockedRadioPort reading(ClockedRadio(s.frames, image), 20'000.0, 0x378,
                                        sim::RadioPace::patient);
  use(reading);
  bool held = false;
  on_present = [&] {
    if (!held && chip != nullptr) {
      chip->hold_pc_up(0, 1'000 * kMs);
      held = true;
    }
  };
  const radiolink::TransferReport report = read(s);
  on_present = nullptr;
  EXPECT_TRUE(held);
  EXPECT_EQ(report.end, TransferEnd::done);
  EXPECT_FALSE(shown_disturbed);
  EXPECT_EQ(report.image, image);
}

TEST_F(AdapterTransferTest, AChipThatAnswersNothingIsSaidToBeSilent) {
  chip_settings.answers_nothing = true;
  for (const Model& m : kClockedModels) {
    ClockedRadioPort port(ClockedRadio(m.frames, radiolink_test::pattern_image(m.image_size)));
    use(port);
    const radiolink::TransferReport report = read(m);
    EXPECT_EQ(report.end, TransferEnd::failed) << m.name;
    EXPECT_TRUE(shown_no_adapter) << m.name;
    EXPECT_FALSE(std::filesystem::exists(options.read_image)) << m.name;
  }
  sim::EepromRadioPort eeprom{sim::EepromChip(radiolink_test::pattern_image(128))};
  use(eeprom);
  platform::HeadlessConsole fresh;
  fresh.push_keys({keys::kEnter, keys::kEnter});
  const auto report =
      radiolink::eeprom_read_image(1, personality::radio_model(ImageModel::M), options);
  EXPECT_EQ(report.end, TransferEnd::failed);
  EXPECT_TRUE(fresh.showed("ERROR: The FT232H adapter does not answer"));
}

// An answer byte lost on USB: every later answer would be read one place early, and the
// transfer says so instead of keeping a shifted image. A write is called off either way (a
// 'P' head short of a bit may read as a wrong frame number first, which ends it the same way).
TEST_F(AdapterTransferTest, ALostAnswerEndsTheTransferDisturbed) {
  for (const Model& m : kClockedModels) {
    for (const std::uint64_t lost : {2ull, 100ull, 400ull}) {
      const std::string where = std::string(m.name) + " answer " + std::to_string(lost) + " lost";
      chip_settings.lost_answer = lost;
      const auto image = radiolink_test::pattern_image(m.image_size);
      ClockedRadioPort reading(ClockedRadio(m.frames, image));
      use(reading);
      EXPECT_EQ(read(m).end, TransferEnd::disturbed) << where;
      EXPECT_TRUE(shown_disturbed) << where;
      ClockedRadioPort writing(ClockedRadio(m.frames, std::vector<std::uint8_t>(m.image_size)));
      use(writing);
      EXPECT_NE(write(m, image).end, TransferEnd::done) << where;
      EXPECT_TRUE(shown_disturbed || m.model == ImageModel::P) << where;
      EXPECT_EQ(writing.lines() & 0x08, 0x08) << "the write is called off; " << where;
    }
  }
}

// The chip stops as soon as the PC has seen the wrong head: the radio takes the frames before
// it and, at most, the bodies of the frames it clocks while the head's answer travels to the PC
// and the stop back to the chip, within ceil(2R / T) (R the round trip, twice the latency each
// way; T the frame time: 1, 1 and 4 frames at a technician's pace). Two frames would be the
// queue's bound at every latency: the stop must come by time, not by the queue running out.
TEST_F(AdapterTransferTest, APRadioWhoseHeadCountsWrongStopsTheWriteWithinTheLookAhead) {
  const Model& p = kClockedModels[1];
  for (const std::uint64_t latency : {125'000ull, 1'000'000ull, 10'000'000ull}) {
    for (const int wrong_at : {0, 1, 17, 63}) {
      const std::string where =
          "latency " + std::to_string(latency) + " wrong at " + std::to_string(wrong_at);
      chip_settings.usb_latency_ns = latency;
      sim::ClockedRadioSettings settings;
      settings.frame_head = [wrong_at](int frame) {
        return static_cast<std::uint16_t>(frame < wrong_at ? frame : frame + 1);
      };
      ClockedRadioPort port(
          ClockedRadio(p.frames, std::vector<std::uint8_t>(p.image_size), std::move(settings)),
          0x378, kSlowHalfPeriodNs);
      use(port);
      const radiolink::TransferReport report = write(p, radiolink_test::pattern_image(128));
      const int late =
          radiolink_test::adapter_frames_late(chip_settings, p.model, kSlowHalfPeriodNs);
      EXPECT_EQ(report.end, TransferEnd::failed) << where;
      EXPECT_FALSE(shown_disturbed) << where;
      EXPECT_EQ(port.lines() & 0x08, 0x08) << "the write is called off on line 0x08; " << where;
      EXPECT_GE(port.radio().words_taken(), wrong_at) << where;
      EXPECT_LE(port.radio().words_taken(), wrong_at + late) << where << ", " << late << " late";
      EXPECT_GE(chip->engine_resets(), 1) << where;
    }
  }
}

TEST_F(AdapterTransferTest, EveryChipCarriesEveryModelThereAndBack) {
  using platform::MpsseChipKind;
  for (const MpsseChipKind kind : {MpsseChipKind::ft232h, MpsseChipKind::ft2232h,
                                   MpsseChipKind::ft4232h, MpsseChipKind::ft2232d}) {
    chip_settings.chip = sim::mpsse_chip_of(kind);
    const std::string name = chip_settings.chip.name;
    for (const Model& m : kClockedModels) {
      const auto image = radiolink_test::pattern_image(m.image_size, 3);
      if (kind == MpsseChipKind::ft2232d) {
        // 128 bytes from USB: less than two frames' commands. Refused before the radio clocks.
        ClockedRadioPort refused(ClockedRadio(m.frames, image));
        use(refused);
        platform::HeadlessConsole fresh;
        fresh.push_keys({keys::kEnter, keys::kEnter});
        EXPECT_EQ(radiolink::clocked_read_image(1, personality::radio_model(m.model), options).end,
                  TransferEnd::failed);
        EXPECT_TRUE(
            fresh.showed("ERROR: The FT2232D adapter's buffers are too small for this radio"));
        EXPECT_EQ(refused.radio().rising_edges(), 0u);
        continue;
      }
      ClockedRadioPort writing(ClockedRadio(m.frames, std::vector<std::uint8_t>(m.image_size)));
      use(writing);
      EXPECT_EQ(write(m, image).end, TransferEnd::done) << name << " " << m.name;
      EXPECT_EQ(writing.radio().memory(), image) << name << " " << m.name;
      ClockedRadioPort reading(ClockedRadio(m.frames, image));
      use(reading);
      EXPECT_EQ(read(m).image, image) << name << " " << m.name;
      EXPECT_LE(chip->most_answers_waiting(), chip_settings.chip.answer_buffer_bytes) << name;
    }
    const auto image = radiolink_test::pattern_image(128, 9);
    radiolink_test::write_file(options.write_image, image);
    sim::EepromRadioPort eeprom{sim::EepromChip(std::vector<std::uint8_t>(128))};
    use(eeprom);
    platform::HeadlessConsole fresh;
    fresh.push_keys({keys::kEnter, keys::kEnter});
    const auto report =
        radiolink::eeprom_write_image(1, personality::radio_model(ImageModel::M), options);
    EXPECT_EQ(report.end, TransferEnd::done) << name;
    EXPECT_EQ(report.read_back, image) << name;
    EXPECT_EQ(eeprom.chip().image(128), image) << name;
    EXPECT_EQ(eeprom.chip().write_cycles(), 64) << name;
    EXPECT_DOUBLE_EQ(chip->tck_hz(), 500'000.0) << "the EEPROM's clock; " << name;
  }
}

TEST_F(AdapterTransferTest, TheClockIsSeenOnlyWhenTheRadioClocks) {
  for (const bool clocking : {true, false}) {
    sim::ClockedRadioSettings settings;
    settings.in_programming_mode = clocking;
    ClockedRadioPort port(ClockedRadio(FrameLength::short_frames, std::vector<std::uint8_t>(128),
                                       std::move(settings)));
    sim::SimulatedMpsseChip adapter(port);
    const std::uint64_t start = adapter.clock().now_ns();
    EXPECT_EQ(radiolink::adapter_clock_seen(adapter), clocking);
    const std::uint64_t waited = adapter.clock().now_ns() - start;
    if (clocking) {
      EXPECT_LT(waited, 10 * kMs);
      EXPECT_EQ(adapter.engine_resets(), 0);
    } else {
      EXPECT_GE(waited, radiolink::kClockBoundNs);
      EXPECT_EQ(adapter.engine_resets(), 1) << "the wait that never ends is stopped";
    }
  }
}

}  // namespace
