#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/keys.h"
#include "platform/port_io.h"
#include "platform/ppdev_port.h"
#include "radiolink/clocked_transfer.h"
#include "radiolink/eeprom_transfer.h"
#include "transfer_test_support.h"

namespace {

namespace keys = platform::keys;

class PortBackendTest : public radiolink_test::TransferTest {
 protected:
  void add_kernel_port(const std::string& name, const std::string& base_addr) {
    std::filesystem::create_directories(dir / "parport" / name);
    std::ofstream(dir / "parport" / name / "base-addr") << base_addr;
  }
};

TEST_F(PortBackendTest, KernelPortIsFoundByItsDecimalBaseAddress) {
  add_kernel_port("parport0", "632\t1656\n");
  add_kernel_port("parport1", "888\t1912\n");
  add_kernel_port("parportx", "956\n");  // not a port directory
  add_kernel_port("parport2", "");       // unreadable address
  const auto sysctl = dir / "parport";
  EXPECT_EQ(platform::find_ppdev_port(0x378, sysctl), 1);
  EXPECT_EQ(platform::find_ppdev_port(0x278, sysctl), 0);
  EXPECT_EQ(platform::find_ppdev_port(0x3BC, sysctl), std::nullopt);
  EXPECT_EQ(platform::find_ppdev_port(0x378, dir / "missing"), std::nullopt);
}

TEST_F(PortBackendTest, FailuresSayWhatToDo) {
  EXPECT_EQ(platform::ppdev_failure_text(EACCES, "/dev/parport0"),
            "ERROR: No access to /dev/parport0 (join group lp)");
  EXPECT_EQ(platform::ppdev_failure_text(EPERM, "/dev/parport1"),
            "ERROR: No access to /dev/parport1 (join group lp)");
  EXPECT_EQ(platform::ppdev_failure_text(EBUSY, "/dev/parport0"),
            "ERROR: /dev/parport0 is in use by another program");
  EXPECT_EQ(platform::port_address_text(0x378), "0378");
  EXPECT_EQ(platform::port_address_text(0x3BC), "03BC");
}

TEST_F(PortBackendTest, MissingDeviceNodeLetsTheCallerTryAnotherWay) {
  const platform::PpdevOpening opening = platform::open_ppdev_port(0, 0x378, dir);
  EXPECT_TRUE(opening.device_missing);
  EXPECT_EQ(opening.opening.port, nullptr);
  EXPECT_TRUE(opening.opening.failure.empty());
}

// This machine has no parallel port: the real backend must say so instead of waiting for a
// radio.
TEST_F(PortBackendTest, RealPortBackendReportsTheMissingPort) {
  if (std::filesystem::exists(platform::kParportSysctlDir)) {
    GTEST_SKIP() << "this machine has parallel ports";
  }
  platform::set_port_provider({});
  radiolink_test::write_file(options.write_image, radiolink_test::pattern_image(128));

  console.push_key(keys::kEnter);  // the message; a clocked transfer asks before the start key
  EXPECT_EQ(radiolink::clocked_read(1, radiolink::FrameVariant::long_frames, options), 0);
  EXPECT_TRUE(console.showed("ERROR: No parallel port at 0378"));

  console.push_keys({keys::kEnter, keys::kEnter});  // the EEPROM asks after the start key
  EXPECT_EQ(radiolink::eeprom_write(3, options), 0);
  EXPECT_TRUE(console.showed("ERROR: No parallel port at 03BC"));
  EXPECT_EQ(console.screens_at_waits().size(), 3u);
}

}  // namespace
