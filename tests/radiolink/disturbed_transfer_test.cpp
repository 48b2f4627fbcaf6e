// A PC held up during a radio-clocked transfer: the lock-step radio runs on for k clock periods
// unseen at a chosen edge, and the transfer must say so instead of keeping a shifted image.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "personality/radio_model.h"
#include "platform/keys.h"
#include "radiolink/clocked_transfer.h"
#include "radiolink/link_port.h"
#include "sim/clocked_radio.h"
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
constexpr auto& kModels = radiolink_test::kClockedModels;

// Where the PC is held up: at the radio's first edge (before the PC saw one), in the lead-in
// (while the period is measured), at its end, in the first frames' heads and bodies, in the
// middle and near the last frame.
const std::uint64_t kStallEdges[] = {1, 2, 3, 30, 49, 51, 60, 75, 700, 1500};
const int kStallPeriods[] = {1, 2, 7};

class DisturbedTransferTest : public radiolink_test::TransferTest {};

// The period that every gap is held against comes from the lead-in's rising edges alone, as the
// link port's clock waits show them to the watch (a falling edge counted in would halve it).
TEST_F(DisturbedTransferTest, TheLeadInGivesTheRadiosClockPeriod) {
  for (const std::uint64_t half_period : {std::uint64_t{8'000}, std::uint64_t{20'000}}) {
    ClockedRadioPort port{
        ClockedRadio(FrameLength::short_frames, radiolink_test::pattern_image(128)), 0x378,
        half_period};
    radiolink::port_open(1);
    radiolink::LinkPort& link = radiolink::link_port();
    link.io = &port;
    radiolink::ClockWatch watch;
    link.watch = &watch;
    bool clocked = true;
    {
      platform::TimedStretch stretch(port);  // and the radio's button is pressed
      for (int edge = 0; edge < 50; ++edge) clocked = clocked && radiolink::wait_clock_edge();
    }
    watch.lead_in_done();
    link.watch = nullptr;
    link.io = nullptr;
    EXPECT_TRUE(clocked);
    EXPECT_NEAR(static_cast<double>(watch.period_ns()), 2.0 * half_period, sim::kLockStepPollNs)
        << half_period;
    EXPECT_FALSE(watch.disturbed());
  }
}

TEST_F(DisturbedTransferTest, EveryStallOfAReadIsCaughtAndNoFileIsWritten) {
  for (const Model& m : kModels) {
    for (std::uint64_t edge : kStallEdges) {
      for (int periods : kStallPeriods) {
        const std::string where =
            std::string(m.name) + " edge " + std::to_string(edge) + " k " + std::to_string(periods);
        ClockedRadioPort port{ClockedRadio(m.frames, radiolink_test::pattern_image(m.image_size))};
        port.stall_at(edge, periods);
        use(port);
        platform::HeadlessConsole fresh;
        fresh.push_keys({keys::kEnter, keys::kEnter});
        const radiolink::TransferReport report =
            radiolink::clocked_read_image(1, personality::radio_model(m.model), options);
        EXPECT_EQ(report.end, TransferEnd::disturbed) << where;
        EXPECT_TRUE(fresh.showed("ERROR: Read disturbed, read the radio again")) << where;
        EXPECT_FALSE(fresh.showed(" Routine complete")) << where;
        EXPECT_FALSE(std::filesystem::exists(options.read_image)) << where;
      }
    }
  }
}

TEST_F(DisturbedTransferTest, EveryStallOfAWriteIsCaughtInPlaceOfRoutineComplete) {
  for (const Model& m : kModels) {
    for (std::uint64_t edge : kStallEdges) {
      for (int periods : kStallPeriods) {
        const std::string where =
            std::string(m.name) + " edge " + std::to_string(edge) + " k " + std::to_string(periods);
        radiolink_test::write_file(options.write_image,
                                   radiolink_test::pattern_image(m.image_size));
        ClockedRadioPort port{ClockedRadio(m.frames, std::vector<std::uint8_t>(m.image_size))};
        port.stall_at(edge, periods);
        use(port);
        platform::HeadlessConsole fresh;
        fresh.push_keys({keys::kEnter, keys::kEnter});
        EXPECT_EQ(radiolink::clocked_write_image(1, personality::radio_model(m.model), options).end,
                  TransferEnd::disturbed)
            << where;
        EXPECT_TRUE(fresh.showed("ERROR: Write disturbed, program the radio again")) << where;
        EXPECT_FALSE(fresh.showed(" Routine complete")) << where;
        EXPECT_FALSE(std::filesystem::exists(options.write_image)) << where;
      }
    }
  }
}

// Over the adapter too: the chip's own check raises no alarm on a clean transfer.
class CleanTransferTest : public radiolink_test::LinkTest {};
INSTANTIATE_TEST_SUITE_P(Links, CleanTransferTest, radiolink_test::both_links(),
                         radiolink_test::link_name);

TEST_P(CleanTransferTest, CleanTransfersRaiseNoAlarm) {
  for (const Model& m : kModels) {
    const auto image = radiolink_test::pattern_image(m.image_size);
    {
      ClockedRadioPort port{ClockedRadio(m.frames, image)};
      use(port);
      platform::HeadlessConsole fresh;
      fresh.push_keys({keys::kEnter, keys::kEnter});
      const radiolink::TransferReport report =
          radiolink::clocked_read_image(1, personality::radio_model(m.model), options);
      EXPECT_EQ(report.end, TransferEnd::done) << m.name;
      EXPECT_EQ(report.image, image) << m.name;
      EXPECT_TRUE(fresh.showed(" Routine complete")) << m.name;
    }
    radiolink_test::write_file(options.write_image, image);
    ClockedRadioPort port{ClockedRadio(m.frames, std::vector<std::uint8_t>(m.image_size))};
    use(port);
    platform::HeadlessConsole fresh;
    fresh.push_keys({keys::kEnter, keys::kEnter});
    EXPECT_EQ(radiolink::clocked_write_image(1, personality::radio_model(m.model), options).end,
              TransferEnd::done)
        << m.name;
    EXPECT_EQ(port.radio().memory(), image) << m.name;
  }
}

}  // namespace
