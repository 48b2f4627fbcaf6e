#include "portfind/machine_port_table.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_machine.h"
#include "portfind/bios_data_area.h"
#include "portfind/port_report.h"

namespace portfind {
namespace {

class MachinePortTable : public FakeMachine {
 protected:
  MachinePaths paths() const { return {dev_mem(), tty_root(), parport_root()}; }

  // Physical memory up to the end of the port table, holding `table` at 0x400.
  void write_dev_mem(const PortTable& table) {
    std::string memory(kPortTablePhysicalAddress, '\x55');
    memory.append(table.begin(), table.end());
    write_file(dev_mem(), memory);
  }

  void add_kernel_ports() {
    add_tty("ttyS0", "0x3F8", "4");
    add_parport("parport0", "888\t1912");
  }
};

constexpr PortTable kKernelTable = {0xF8, 0x03, 0, 0, 0, 0, 0, 0, 0x78, 0x03, 0, 0};

TEST_F(MachinePortTable, BiosTableWinsWhenMemoryHoldsOne) {
  const PortTable bios = {0xF8, 0x03, 0xF8, 0x02, 0, 0, 0, 0, 0xBC, 0x03, 0, 0};
  write_dev_mem(bios);
  add_kernel_ports();
  EXPECT_EQ(machine_port_table(paths()), bios);
}

TEST_F(MachinePortTable, AllZeroBiosTableFallsBackToTheKernel) {
  write_dev_mem(PortTable{});
  add_kernel_ports();
  EXPECT_EQ(machine_port_table(paths()), kKernelTable);
}

TEST_F(MachinePortTable, ShortOrMissingMemoryFallsBackToTheKernel) {
  add_kernel_ports();
  EXPECT_EQ(machine_port_table(paths()), kKernelTable);
  write_file(dev_mem(), std::string(kPortTablePhysicalAddress + 4, '\x11'));
  EXPECT_EQ(machine_port_table(paths()), kKernelTable);
}

TEST_F(MachinePortTable, ReportFromAFakeMachine) {
  add_tty("ttyS0", "0x3F8", "4");
  add_tty("ttyS1", "0x2F8", "0");
  add_parport("parport0", "956\t-1");
  const std::string report = port_report(FixedBiosDataArea(machine_port_table(paths())));
  EXPECT_NE(report.find("    COM 1 Address = 03F8\n    COM 2 Address = 0000\n"), std::string::npos);
  EXPECT_NE(report.find("    LPT 1 Address = 03BC\n    LPT 2 Address = 0000\n"), std::string::npos);
}

}  // namespace
}  // namespace portfind
