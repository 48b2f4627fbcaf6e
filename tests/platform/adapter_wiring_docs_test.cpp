// The wiring table of the README and the man page says what platform/adapter_pins.h does: each
// line of the radio link on its ADBUS pin, and no pin the code does not drive or read.
#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "platform/adapter_pins.h"

namespace {

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream file(path);
  EXPECT_TRUE(file) << path;
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

int adbus_index(std::uint8_t bit) {
  int index = 0;
  while ((bit >> index) != 1) ++index;
  return index;
}

// The lines that name an ADBUS pin, and the one among them for each line of the code's table.
void expect_table_agrees(const std::string& path) {
  const std::vector<std::string> lines = lines_of(path);
  std::size_t rows = 0;
  for (const std::string& line : lines) {
    if (line.find("ADBUS") != std::string::npos && line.find(" (pin ") != std::string::npos) ++rows;
  }
  std::size_t pins = 0;
  using Table = std::span<const platform::AdapterPin>;
  for (const Table table : {Table(platform::kAdapterOutputs), Table(platform::kAdapterInputs)}) {
    for (const platform::AdapterPin& pin : table) {
      ++pins;
      const std::string adbus = "ADBUS" + std::to_string(adbus_index(pin.adbus_bit));
      bool found = false;
      for (const std::string& line : lines) {
        const std::size_t name = line.find(pin.name);
        found = found || (name != std::string::npos && line.find(adbus, name) != std::string::npos);
      }
      EXPECT_TRUE(found) << path << ": no row " << pin.name << " to " << adbus;
    }
  }
  EXPECT_EQ(rows, pins) << path << ": a row for a line the code does not carry";
}

TEST(AdapterWiringDocs, TheReadmeAndTheManPageShowTheCodesTable) {
  expect_table_agrees(std::string(SOURCE_DIR) + "/README.md");
  expect_table_agrees(std::string(SOURCE_DIR) + "/man/varnholt.1");
}

}  // namespace
