#include "portfind/port_report.h"

#include <cstddef>
#include <cstdio>

namespace portfind {
namespace {

constexpr const char* kTitle = "\nI/O Port Address Determination Program\n";
constexpr const char* kMakerNotice = "Copyright (C) Brennick Inc.  All rights reserved.\n";
constexpr const char* kRule = "------------------------------------------------\n";

struct PortLine {
  const char* format;       // given the high byte first, then the low byte
  std::size_t word_offset;  // of the port's little-endian word in the BIOS table
};

constexpr PortLine kSerialLines[] = {
    {"    COM 1 Address = %02X%02X\n", 0},
    {"    COM 2 Address = %02X%02X\n", 2},
    {"    COM 3 Address = %02X%02X\n", 4},
    {"    COM 4 Address = %02X%02X\n", 6},
};

constexpr PortLine kPrinterLines[] = {
    {"    LPT 1 Address = %02X%02X\n", 8},
    {"    LPT 2 Address = %02X%02X\n", 10},
};

void append_port_line(const BiosDataArea& bios, const PortLine& line, std::string& out) {
  const int high = bios.read_byte(line.word_offset + 1);
  const int low = bios.read_byte(line.word_offset);
  char text[40];
  const int length = std::snprintf(text, sizeof text, line.format, high, low);
  out.append(text, static_cast<std::size_t>(length));
}

}  // namespace

std::string port_report(const BiosDataArea& bios) {
  std::string out;
  out += kTitle;
  out += kMakerNotice;
  out += kRule;
  out += "\n";
  for (const PortLine& line : kSerialLines) append_port_line(bios, line, out);
  out += "\n";
  for (const PortLine& line : kPrinterLines) append_port_line(bios, line, out);
  out += "\n";
  out += kRule;
  return out;
}

void write_port_report(const BiosDataArea& bios, std::ostream& out) {
  out << port_report(bios);
}

}  // namespace portfind
