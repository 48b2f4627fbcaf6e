#include "portfind/kernel_port_table.h"

#include <gtest/gtest.h>

#include "fake_machine.h"

namespace portfind {
namespace {

using KernelPortTable = FakeMachine;

// Little-endian words: COM 1..4, LPT 1..2.
PortTable words(unsigned com1, unsigned com2, unsigned com3, unsigned com4, unsigned lpt1,
                unsigned lpt2) {
  PortTable table{};
  const unsigned values[] = {com1, com2, com3, com4, lpt1, lpt2};
  for (int i = 0; i < 6; ++i) {
    table[2 * i] = static_cast<std::uint8_t>(values[i] & 0xFF);
    table[2 * i + 1] = static_cast<std::uint8_t>(values[i] >> 8);
  }
  return table;
}

TEST_F(KernelPortTable, OneSerialAndOnePrinterPort) {
  // The usual PC: the kernel lists ttyS0..3 at the legacy addresses but finds a UART only on
  // the first.
  add_tty("ttyS0", "0x3F8", "4");
  add_tty("ttyS1", "0x2F8", "0");
  add_tty("ttyS2", "0x3E8", "0");
  add_tty("ttyS3", "0x2E8", "0");
  add_parport("parport0", "888\t1912");
  EXPECT_EQ(kernel_port_table(tty_root(), parport_root()), words(0x3F8, 0, 0, 0, 0x378, 0));
}

TEST_F(KernelPortTable, MonochromeAdapterPrinterPortIsLpt1) {
  add_parport("parport0", "956\t-1");
  EXPECT_EQ(kernel_port_table(tty_root(), parport_root()), words(0, 0, 0, 0, 0x3BC, 0));
}

TEST_F(KernelPortTable, NotRealSerialPortsAreLeftOut) {
  add_tty("ttyS0", "0x0", "4");                          // memory-mapped UART, no I/O port
  add_tty("ttyS1", "0x2F8", "0");                        // no UART found
  write_file(tty_root() / "ttyS2" / "port", "0x3E8\n");  // type missing
  add_tty("ttyS3", "junk", "4");
  add_tty("tty0", "0x3F8", "4");  // a virtual console, not a serial port
  write_file(tty_root() / "ttyUSB0" / "port", "0x2E8\n");
  EXPECT_EQ(kernel_port_table(tty_root(), parport_root()), words(0, 0, 0, 0, 0, 0));
}

TEST_F(KernelPortTable, PresentPortsFillSlotsInOrderWithoutGaps) {
  // Like the BIOS, which fills its table with the ports it finds, one after another.
  add_tty("ttyS10", "0xE000", "4");
  add_tty("ttyS2", "0x3E8", "4");
  add_tty("ttyS1", "0x2F8", "0");
  add_tty("ttyS0", "0x3F8", "4");
  add_parport("parport2", "632\t1656");
  add_parport("parport0", "888\t1912");
  std::filesystem::create_directories(parport_root() / "default");
  EXPECT_EQ(kernel_port_table(tty_root(), parport_root()),
            words(0x3F8, 0x3E8, 0xE000, 0, 0x378, 0x278));
}

TEST_F(KernelPortTable, ExtraPortsBeyondTheTableAreDropped) {
  add_tty("ttyS0", "0x3F8", "4");
  add_tty("ttyS1", "0x2F8", "4");
  add_tty("ttyS2", "0x3E8", "4");
  add_tty("ttyS3", "0x2E8", "4");
  add_tty("ttyS4", "0xD000", "4");
  add_parport("parport0", "888 1912");
  add_parport("parport1", "632 1656");
  add_parport("parport2", "956 -1");
  EXPECT_EQ(kernel_port_table(tty_root(), parport_root()),
            words(0x3F8, 0x2F8, 0x3E8, 0x2E8, 0x378, 0x278));
}

TEST_F(KernelPortTable, MissingRootsGiveAnEmptyTable) {
  EXPECT_EQ(kernel_port_table(tty_root() / "absent", parport_root() / "absent"),
            words(0, 0, 0, 0, 0, 0));
}

}  // namespace
}  // namespace portfind
