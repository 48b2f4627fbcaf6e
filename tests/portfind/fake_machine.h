#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace portfind {

// A temporary stand-in for /sys/class/tty, /proc/sys/dev/parport and /dev/mem.
class FakeMachine : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(tty_root());
    std::filesystem::create_directories(parport_root());
  }

  std::filesystem::path tty_root() const { return root_ / "class_tty"; }
  std::filesystem::path parport_root() const { return root_ / "parport"; }
  std::filesystem::path dev_mem() const { return root_ / "mem"; }

  static void write_file(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  // A ttyS entry as the kernel shows it: port in hex, UART type in decimal (0 = none found).
  void add_tty(const std::string& name, const std::string& port, const std::string& type) {
    write_file(tty_root() / name / "port", port + "\n");
    write_file(tty_root() / name / "type", type + "\n");
  }

  // A parport entry: base address and extended-mode base, in decimal, tab separated.
  void add_parport(const std::string& name, const std::string& base_addr) {
    write_file(parport_root() / name / "base-addr", base_addr + "\n");
  }

 private:
  test_support::ScratchDir scratch_;
  std::filesystem::path root_ = scratch_.path();
};

}  // namespace portfind
