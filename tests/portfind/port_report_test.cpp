#include "portfind/port_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

namespace portfind {
namespace {

// The port table as the BIOS stores it: little-endian words, COM 1..4 then LPT 1..2.
PortTable table_of(unsigned com1, unsigned com2, unsigned com3, unsigned com4, unsigned lpt1,
                   unsigned lpt2) {
  PortTable table{};
  const unsigned words[] = {com1, com2, com3, com4, lpt1, lpt2};
  for (int i = 0; i < 6; ++i) {
    table[2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
    table[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
  }
  return table;
}

std::string report_of(const PortTable& table) {
  return port_report(FixedBiosDataArea(table));
}

TEST(PortReport, WholeReportMatchesGoldenBytes) {
  const std::string golden =
      "\n"
      "I/O Port Address Determination Program\n"
      "Copyright (C) Brennick Inc.  All rights reserved.\n"
      "------------------------------------------------\n"
      "\n"
      "    COM 1 Address = 03F8\n"
      "    COM 2 Address = 0000\n"
      "    COM 3 Address = 0000\n"
      "    COM 4 Address = 0000\n"
      "\n"
      "    LPT 1 Address = 0378\n"
      "    LPT 2 Address = 0000\n"
      "\n"
      "------------------------------------------------\n";
  EXPECT_EQ(report_of(table_of(0x3F8, 0, 0, 0, 0x378, 0)), golden);
}

TEST(PortReport, StreamGetsTheSameBytes) {
  const FixedBiosDataArea bios(table_of(0x3F8, 0x2F8, 0, 0, 0x3BC, 0x278));
  std::ostringstream out;
  write_port_report(bios, out);
  EXPECT_EQ(out.str(), port_report(bios));
}

struct LinesCase {
  const char* what;  // the case's name in the test list
  PortTable table;
  const char* lines;  // the six port lines, with the empty line between COM and LPT
};

void PrintTo(const LinesCase& c, std::ostream* os) {
  *os << c.what;
}

class PortReportLines : public testing::TestWithParam<LinesCase> {};

TEST_P(PortReportLines, PrintsEachWordHighByteFirst) {
  const std::string report = report_of(GetParam().table);
  EXPECT_NE(report.find(GetParam().lines), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PortReportLines,
    testing::Values(
        LinesCase{"OneSerialOnePrinter", table_of(0x3F8, 0, 0, 0, 0x378, 0),
                  "    COM 1 Address = 03F8\n    COM 2 Address = 0000\n"
                  "    COM 3 Address = 0000\n    COM 4 Address = 0000\n\n"
                  "    LPT 1 Address = 0378\n    LPT 2 Address = 0000\n"},
        LinesCase{"MonochromeAdapterPrinter", table_of(0, 0, 0, 0, 0x3BC, 0),
                  "    LPT 1 Address = 03BC\n"},
        LinesCase{"NoPorts", table_of(0, 0, 0, 0, 0, 0),
                  "    COM 1 Address = 0000\n    COM 2 Address = 0000\n"
                  "    COM 3 Address = 0000\n    COM 4 Address = 0000\n\n"
                  "    LPT 1 Address = 0000\n    LPT 2 Address = 0000\n"},
        LinesCase{"EverySlotFilled", table_of(0x3F8, 0x2F8, 0x3E8, 0x2E8, 0x378, 0x278),
                  "    COM 1 Address = 03F8\n    COM 2 Address = 02F8\n"
                  "    COM 3 Address = 03E8\n    COM 4 Address = 02E8\n\n"
                  "    LPT 1 Address = 0378\n    LPT 2 Address = 0278\n"},
        // Distinct high and low bytes in every word catch swapped bytes or lower-case digits.
        LinesCase{"HighAddressesUpperCaseHex",
                  table_of(0xABCD, 0x1234, 0xE001, 0x00FF, 0xFF00, 0xD010),
                  "    COM 1 Address = ABCD\n    COM 2 Address = 1234\n"
                  "    COM 3 Address = E001\n    COM 4 Address = 00FF\n\n"
                  "    LPT 1 Address = FF00\n    LPT 2 Address = D010\n"}),
    [](const testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace portfind
