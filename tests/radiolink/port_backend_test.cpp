#include <gtest/gtest.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/keys.h"
#include "platform/port_io.h"
#include "platform/ppdev_port.h"
#include "radiolink/clocked_transfer.h"
#include "radiolink/eeprom_transfer.h"
#include "radiolink/link_port.h"
#include "radiolink/port_session.h"
#include "radiolink/radio_commands.h"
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

TEST_F(PortBackendTest, KernelPortIsTheDeviceOfItsNumberWhateverItsAddress) {
  add_kernel_port("parport1", "53264\t53248\n");  // a PCIe card at D010
  const auto sysctl = dir / "parport";
  const auto dev = dir / "dev";
  EXPECT_EQ(platform::ppdev_port_base(1, sysctl), 0xD010);
  EXPECT_EQ(platform::ppdev_port_base(0, sysctl), std::nullopt);
  // Known to the kernel without the ppdev driver that makes its device; not known at all.
  EXPECT_EQ(platform::open_kernel_port(1, 0xD010, dev, sysctl).failure,
            "ERROR: No " + (dev / "parport1").string() + " (load module ppdev)");
  EXPECT_EQ(platform::open_kernel_port(2, 0, dev, sysctl).failure,
            "ERROR: No parallel port " + (dev / "parport2").string());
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

// A stand-in for the kernel's ioctl on a ppdev device: notes every request, fails the one it
// is told to with the errno it is told to, and reads the status register as 0x28.
struct FakePpdev {
  std::vector<unsigned long> requests;
  unsigned long failing_request = 0;
  int failing_errno = EIO;
  std::vector<unsigned char> data_written;

  platform::PpdevIoctl ioctl() {
    return [this](int, unsigned long request, void* argument) {
      requests.push_back(request);
      if (request == failing_request) {
        errno = failing_errno;
        return -1;
      }
      if (request == PPRSTATUS) *static_cast<unsigned char*>(argument) = 0x28;
      if (request == PPWDATA) data_written.push_back(*static_cast<unsigned char*>(argument));
      return 0;
    };
  }
  long count(unsigned long request) const {
    return std::count(requests.begin(), requests.end(), request);
  }
};

std::size_t open_descriptors() {
  return static_cast<std::size_t>(std::distance(
      std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{}));
}

class PpdevPortTest : public PortBackendTest {
 protected:
  void SetUp() override {
    PortBackendTest::SetUp();
    std::ofstream(dir / "parport0") << "";  // a device node stand-in that opens
    device = (dir / "parport0").string();
  }
  platform::PpdevOpening open() { return platform::open_ppdev_port(0, 0x378, dir, fake.ioctl()); }
  FakePpdev fake;
  std::string device;
};

TEST_F(PpdevPortTest, FailedOpeningSaysWhyAndLeavesNothingClaimedOrOpen) {
  struct Case {
    unsigned long failing;
    int error;
    const char* failure;
    long releases;
  };
  const Case cases[] = {
      {PPEXCL, EBUSY, " is in use by another program", 0},
      {PPCLAIM, ENXIO, " is in use by another program", 0},  // exclusive, and lp has the port
      {PPCLAIM, EACCES, "ERROR: No access to ", 0},
      {PPDATADIR, EIO, "ERROR: Cannot use ", 1},  // claimed by then: released again
  };
  for (const Case& c : cases) {
    fake = FakePpdev{};
    fake.failing_request = c.failing;
    fake.failing_errno = c.error;
    const std::size_t descriptors = open_descriptors();
    const platform::PpdevOpening opening = open();
    EXPECT_EQ(opening.opening.port, nullptr) << c.failure;
    EXPECT_FALSE(opening.device_missing);
    EXPECT_NE(opening.opening.failure.find(c.failure), std::string::npos)
        << opening.opening.failure;
    EXPECT_NE(opening.opening.failure.find(device), std::string::npos);
    EXPECT_EQ(fake.count(PPRELEASE), c.releases) << c.failure;
    EXPECT_EQ(open_descriptors(), descriptors) << "the device is closed again";
  }
}

TEST_F(PpdevPortTest, ClaimsExclusivelyThenDrivesTheDataLines) {
  platform::PpdevOpening opening = open();
  ASSERT_NE(opening.opening.port, nullptr) << opening.opening.failure;
  EXPECT_EQ(fake.requests, (std::vector<unsigned long>{PPEXCL, PPCLAIM, PPDATADIR}));
  platform::PortIo& port = *opening.opening.port;
  port.port_out(0x378, 0x5A);
  port.port_out(0x379, 0xFF);  // the status register takes nothing
  EXPECT_EQ(port.port_in(0x379), 0x28);
  EXPECT_EQ(fake.data_written, (std::vector<unsigned char>{0x5A}));
  EXPECT_EQ(port.fault(), "");
  opening.opening.port.reset();
  EXPECT_EQ(fake.count(PPRELEASE), 1) << "released when the port goes";
}

TEST_F(PpdevPortTest, EveryIoctlFailureReachesTheTransfer) {
  // A register that fails during the transfer, and a claim that cannot be given back after it.
  for (unsigned long failing :
       {static_cast<unsigned long>(PPWDATA), static_cast<unsigned long>(PPRSTATUS),
        static_cast<unsigned long>(PPRELEASE)}) {
    fake = FakePpdev{};
    fake.failing_request = failing;
    platform::set_port_provider(
        [this](const platform::PortRequest&) { return std::move(open().opening); });
    const std::size_t descriptors = open_descriptors();
    {
      radiolink::PortSession session(1, 'M');
      ASSERT_TRUE(session.opened()) << session.failure();
      session.io().port_out(0x378, 0x40);
      session.io().port_in(0x379);
      session.close();
      EXPECT_EQ(session.fault(),
                "ERROR: Port failed on " + device + " (" + std::strerror(EIO) + ")")
          << failing;
    }
    EXPECT_EQ(fake.count(PPRELEASE), 1) << "released once, not again at destruction";
    EXPECT_EQ(open_descriptors(), descriptors);
  }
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
  EXPECT_EQ(
      radiolink::clocked_read(1, personality::radio_model(personality::ImageModel::S), options), 0);
  EXPECT_TRUE(console.showed("ERROR: No parallel port at 0378"));

  console.push_keys({keys::kEnter, keys::kEnter});  // the EEPROM asks after the start key
  EXPECT_EQ(
      radiolink::eeprom_write(3, personality::radio_model(personality::ImageModel::M), options), 0);
  EXPECT_TRUE(console.showed("ERROR: No parallel port at 03BC"));
  EXPECT_EQ(console.screens_at_waits().size(), 3u);
}

}  // namespace

// The setup's FT232H asks the port provider for the adapter, at the adapter's addresses.
TEST(AdapterPortNameTest, Ft232hAsksForTheAdapter) {
  std::optional<platform::PortRequest> asked;
  platform::set_port_provider([&asked](const platform::PortRequest& request) {
    asked = request;
    return platform::PortOpening{nullptr, "ERROR: No FT232H adapter found"};
  });
  radiolink::PortSession session(radiolink::port_choice_of("FT232H"), 'P');
  platform::set_port_provider({});
  ASSERT_TRUE(asked);
  EXPECT_TRUE(asked->adapter);
  EXPECT_EQ(asked->base_address, 0x378);
  EXPECT_EQ(asked->model, 'P');
  EXPECT_FALSE(session.opened());
  EXPECT_EQ(session.failure(), "ERROR: No FT232H adapter found");
  EXPECT_EQ(radiolink::link_port().status_port, 0x379);
}
