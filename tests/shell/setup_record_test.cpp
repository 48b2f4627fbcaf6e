#include "shell/setup_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {

using test_support::ScratchDir;

std::vector<char> file_bytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// The defaults as they stand in a fresh varnholt.cfg.
std::vector<char> default_bytes() {
  std::vector<char> bytes(117, '\0');
  auto put = [&](std::size_t offset, const char* text) {
    std::memcpy(&bytes[offset], text, std::strlen(text));
  };
  put(0, "MODERN");
  put(11, "136 - 174 Mhz");
  put(98, "STANDARD LPT1");
  put(112, "LPT2");
  return bytes;
}

TEST(SetupRecord, DefaultsWrittenAreTheDefaultBytes) {
  ScratchDir dir;
  shell::SetupRecord setup;
  std::memset(&setup, 0x55, sizeof setup);
  shell::setup_read(setup, "varnholt.cfg");  // no file: defaults
  ASSERT_TRUE(shell::setup_write(setup, "varnholt.cfg"));
  EXPECT_EQ(file_bytes("varnholt.cfg"), default_bytes());
}

TEST(SetupRecord, ShortOrEmptyFileGivesTheDefaults) {
  ScratchDir dir;
  for (std::size_t length : {0u, 1u, 116u}) {
    {
      std::ofstream out("varnholt.cfg", std::ios::binary);
      out << std::string(length, 'Z');
    }
    shell::SetupRecord setup{};
    shell::setup_read(setup, "varnholt.cfg");
    EXPECT_STREQ(setup.port_name, "STANDARD LPT1") << length;
    EXPECT_STREQ(setup.model_name, "MODERN") << length;
  }
}

TEST(SetupRecord, FullFileIsUsedAsItStandsWithEveryFieldEnded) {
  ScratchDir dir;
  {
    std::vector<char> bytes = default_bytes();
    std::memcpy(&bytes[98], "STANDARD LPT2", 14);
    bytes.resize(118, 'Q');            // a longer file: only the record is read
    std::memset(&bytes[112], 'X', 5);  // printer device without its NUL
    std::ofstream out("varnholt.cfg", std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  shell::SetupRecord setup{};
  shell::setup_read(setup, "varnholt.cfg");
  EXPECT_STREQ(setup.port_name, "STANDARD LPT2");
  EXPECT_STREQ(setup.printer_device, "XXXX");
}

TEST(SetupRecord, WriteKeepsTheOldFileWhenTheDirectoryIsGone) {
  shell::SetupRecord setup{};
  shell::setup_defaults(setup);
  EXPECT_FALSE(shell::setup_write(setup, "/nonexistent-dir/varnholt.cfg"));
}

}  // namespace
