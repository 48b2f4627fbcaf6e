#include "radiolink/link_port.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "scripted_port.h"

namespace {

using radiolink::link_port;
using radiolink_test::ScriptedPort;

class LinkPortTest : public ::testing::Test {
 protected:
  void SetUp() override { link_port().io = &port; }
  void TearDown() override { link_port().io = nullptr; }
  ScriptedPort port;
};

TEST_F(LinkPortTest, PortChoicesGiveTheirFixedRegisters) {
  struct Case {
    int choice;
    std::uint16_t data, status;
  };
  const Case cases[] = {{1, 0x378, 0x379}, {2, 0x278, 0x279}, {3, 0x3BC, 0x3BD},
                        {4, 0x378, 0x379}, {0, 0x378, 0x379}, {9, 0x378, 0x379}};
  for (const Case& c : cases) {
    link_port().out_latch = 0x55;
    radiolink::port_open(c.choice);
    EXPECT_EQ(link_port().data_port, c.data) << "choice " << c.choice;
    EXPECT_EQ(link_port().status_port, c.status) << "choice " << c.choice;
    EXPECT_EQ(link_port().control_port, c.data + 2) << "choice " << c.choice;
    EXPECT_EQ(link_port().out_latch, 0) << "choice " << c.choice;
  }
  EXPECT_TRUE(port.writes.empty()) << "port_open writes nothing";
  EXPECT_TRUE(port.read_addresses.empty());
}

TEST_F(LinkPortTest, LineSetWritesTheWholeLatchOnEveryCall) {
  radiolink::port_open(3);
  radiolink::line_set(0x40, 1);
  radiolink::line_set(0x20, 1);
  radiolink::line_set(0x20, 1);
  radiolink::line_set(0x40, 0);
  radiolink::line_set(0x08, 2);  // any level but 1 clears
  radiolink::port_write_latch();
  const std::vector<std::pair<std::uint16_t, std::uint8_t>> expected = {
      {0x3BC, 0x40}, {0x3BC, 0x60}, {0x3BC, 0x60}, {0x3BC, 0x20}, {0x3BC, 0x20}, {0x3BC, 0x20}};
  EXPECT_EQ(port.writes, expected);
}

TEST_F(LinkPortTest, LineGetReadsTheStatusRegisterOnce) {
  radiolink::port_open(2);
  port.status_script = {0x20, 0x10};
  EXPECT_EQ(radiolink::line_get(0x20), 1);
  EXPECT_EQ(radiolink::line_get(0x20), 0);
  EXPECT_EQ(radiolink::line_get(0x10), 1);
  EXPECT_EQ(port.read_addresses, (std::vector<std::uint16_t>{0x279, 0x279, 0x279}));
}

TEST_F(LinkPortTest, ClockEdgeWaitsForLowThenReturnsAtTheFirstHigh) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> statuses;
    std::size_t reads;
  };
  const Case cases[] = {
      {"starting low", {0x00, 0x00, 0x08, 0x08}, 3},
      {"starting high", {0x08, 0x08, 0x00, 0x08, 0x00}, 4},
      {"other lines do not count", {0xF7, 0x08}, 2},
  };
  for (const Case& c : cases) {
    ScriptedPort fresh;
    fresh.status_script = c.statuses;
    link_port().io = &fresh;
    radiolink::port_open(1);
    EXPECT_TRUE(radiolink::wait_clock_edge()) << c.name;
    EXPECT_EQ(fresh.read_addresses.size(), c.reads) << c.name;
    EXPECT_TRUE(std::all_of(fresh.read_addresses.begin(), fresh.read_addresses.end(),
                            [](std::uint16_t a) { return a == 0x379; }));
  }
}

TEST_F(LinkPortTest, ClockEdgeGivesUpAfterThreeSecondsInEitherState) {
  for (std::uint8_t stuck : {std::uint8_t{0x08}, std::uint8_t{0x00}}) {
    ScriptedPort fresh;
    fresh.status_script = {stuck};
    fresh.record_reads = false;
    fresh.lock_step_clock = sim::LockStepClock{100'000};
    link_port().io = &fresh;
    radiolink::port_open(1);
    EXPECT_FALSE(radiolink::wait_clock_edge());
    // The clock moves 0.1 ms at each look; the bound is 3 s of it, not fewer.
    EXPECT_GE(fresh.lock_step_clock.peek(), radiolink::kClockBoundNs);
    EXPECT_LT(fresh.lock_step_clock.peek(), radiolink::kClockBoundNs + 10'000'000);
  }
}

TEST_F(LinkPortTest, ClockEdgeBoundRestartsAfterEachEdge) {
  // High for a long while, then low for a long while: each phase alone is under the bound.
  ScriptedPort slow;
  slow.lock_step_clock = sim::LockStepClock{1'000'000};  // 1 ms a look, one look per 64 reads
  slow.status_script.assign(64 * 2'500, 0x08);           // 2.5 s high
  slow.status_script.resize(slow.status_script.size() * 2, 0x00);  // 2.5 s low
  slow.status_script.push_back(0x08);
  slow.record_reads = false;
  link_port().io = &slow;
  radiolink::port_open(1);
  EXPECT_TRUE(radiolink::wait_clock_edge());
}

TEST_F(LinkPortTest, DelayOfZeroRecalibratesInAMillisecond) {
  std::uint32_t looks = 0;
  port.ticks = [&looks] { return ++looks / 5'000; };
  radiolink::port_open(1);
  // The clock moves 1 us at each look and is looked at every 64 turns of the loop.
  const std::uint64_t before = port.lock_step_clock.peek();
  const std::uint32_t loops = radiolink::delay_ms(0);
  EXPECT_EQ(loops, 64'000u);
  EXPECT_EQ(radiolink::loops_per_ms(), loops);
  EXPECT_EQ(looks, 64'000u) << "every turn looks at the tick counter";
  EXPECT_LE(port.lock_step_clock.peek() - before, 1'001'000u) << "no tick is waited for";

  // A clock twice as slow to read: half the turns in a millisecond.
  port.lock_step_clock = sim::LockStepClock{2'000};
  EXPECT_EQ(radiolink::delay_ms(0), 32'000u);
}

TEST_F(LinkPortTest, DelayWaitsAtLeastTheMillisecondsByTheMonotonicClock) {
  std::uint32_t looks = 0;
  port.ticks = [&looks] { return ++looks / 5'000; };
  radiolink::port_open(1);
  radiolink::delay_ms(0);
  for (std::uint32_t n : {1u, 3u}) {
    const std::uint64_t before = port.lock_step_clock.peek();
    EXPECT_EQ(radiolink::delay_ms(n), radiolink::loops_per_ms());
    EXPECT_GE(port.lock_step_clock.peek() - before, n * 1'000'000ull) << n << " ms";
  }
}

TEST_F(LinkPortTest, BitDelayLastsAtLeastAMicrosecond) {
  radiolink::port_open(1);
  const std::uint64_t before = port.lock_step_clock.peek();
  radiolink::bit_delay();
  EXPECT_GE(port.lock_step_clock.peek() - before, 1'000u);
}

TEST_F(LinkPortTest, TickWaitCountsAcrossMidnight) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> ticks;
    std::uint16_t n;
    std::uint16_t elapsed;
  };
  const Case cases[] = {
      {"none to wait", {100}, 0, 0},
      {"next tick", {100, 100, 100, 101}, 1, 1},
      {"just before midnight", {1'573'039, 1'573'039, 0}, 1, 1},
      {"two across midnight", {1'573'038, 1'573'039, 0}, 2, 2},
      {"a late look sees more", {500, 504}, 2, 4},
  };
  for (const Case& c : cases) {
    std::size_t next = 0;
    port.ticks = [&] { return c.ticks[std::min(next++, c.ticks.size() - 1)]; };
    EXPECT_EQ(radiolink::wait_ticks(c.n), c.elapsed) << c.name;
  }
}

}  // namespace
