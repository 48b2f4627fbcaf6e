#include "editing/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

using editing::PrinterTarget;
using test_support::file_bytes;
using test_support::ScratchDir;

TEST(PrinterDevice, DosPrinterNamesMapToTheLinuxPrinters) {
  struct Case {
    const char* name;
    const char* device;
  };
  for (const Case& c : {Case{"LPT1", "/dev/lp0"}, Case{"PRN", "/dev/lp0"}, Case{"LPT2", "/dev/lp1"},
                        Case{"LPT3", "/dev/lp2"}, Case{"lpt2", "/dev/lp1"},
                        Case{"LPT1:", "/dev/lp0"}, Case{" LPT3 ", "/dev/lp2"}, Case{"LPT4", ""},
                        Case{"LPT", ""}, Case{"report.prn", ""}, Case{"", ""}}) {
    EXPECT_EQ(editing::printer_device_of(c.name), c.device) << '"' << c.name << '"';
  }
}

TEST(PrinterTarget, OtherNamesAreFilesOfTheWorkingDirectoryOnly) {
  struct Case {
    const char* name;
    PrinterTarget::Kind kind;
    const char* path;
  };
  for (const Case& c :
       {Case{"report.prn", PrinterTarget::Kind::file, "report.prn"},
        Case{"LPT9", PrinterTarget::Kind::file, "LPT9"},
        Case{"out ", PrinterTarget::Kind::file, "out"},
        Case{"REPORT..PRN", PrinterTarget::Kind::file, "REPORT..PRN"},
        Case{".", PrinterTarget::Kind::refused, ""}, Case{"a/b", PrinterTarget::Kind::refused, ""},
        Case{"/dev/lp0", PrinterTarget::Kind::refused, ""},
        Case{"..", PrinterTarget::Kind::refused, ""}, Case{"", PrinterTarget::Kind::refused, ""}}) {
    const PrinterTarget target = editing::printer_target(c.name, "/nonexistent");
    EXPECT_EQ(target.kind, c.kind) << '"' << c.name << '"';
    EXPECT_EQ(target.path, c.path) << '"' << c.name << '"';
  }
}

// A stand-in for the print spooler that keeps its arguments and the job it was fed.
std::filesystem::path install_fake_lp(const std::filesystem::path& dir, int exit_status) {
  const std::filesystem::path lp = dir / "lp";
  test_support::write_bytes(lp,
                            "#!/bin/sh\n"
                            "here=$(dirname \"$0\")\n"
                            "echo \"$@\" > \"$here/args\"\n"
                            "cat > \"$here/job\"\n"
                            "echo request id is fake-1\n"
                            "exit " +
                                std::to_string(exit_status) + "\n");
  ::chmod(lp.c_str(), 0755);
  return lp;
}

TEST(PrinterTarget, AMissingPrinterDeviceGoesToTheSpoolerWhenThereIsOne) {
  if (std::filesystem::exists("/dev/lp2")) GTEST_SKIP() << "this machine has /dev/lp2";
  ScratchDir dir;
  std::filesystem::create_directory("bin");
  const auto lp = install_fake_lp(dir.path() / "bin", 0);
  const std::string search_path = "/nonexistent:" + (dir.path() / "bin").string();

  const PrinterTarget spooled = editing::printer_target("LPT3", search_path);
  EXPECT_EQ(spooled.kind, PrinterTarget::Kind::spooler);
  EXPECT_EQ(spooled.path, lp.string());

  const PrinterTarget unspooled = editing::printer_target("LPT3", "/nonexistent");
  EXPECT_EQ(unspooled.kind, PrinterTarget::Kind::device);
  EXPECT_FALSE(editing::send_to_printer(unspooled, "x"));
}

TEST(SendToPrinter, TheSpoolerGetsTheBytesAsRawText) {
  ScratchDir dir;
  const auto lp = install_fake_lp(dir.path(), 0);
  const std::string job = std::string("\xB0\xB0\b\bHi\r\n\f", 9);

  EXPECT_TRUE(editing::send_to_printer({PrinterTarget::Kind::spooler, lp.string()}, job));
  EXPECT_EQ(file_bytes("job"), job);
  EXPECT_EQ(file_bytes("args"), "-o raw\n");
}

TEST(SendToPrinter, ASpoolerThatRefusesTheJobIsAFailure) {
  ScratchDir dir;
  const auto lp = install_fake_lp(dir.path(), 1);
  EXPECT_FALSE(editing::send_to_printer({PrinterTarget::Kind::spooler, lp.string()}, "page"));
  EXPECT_FALSE(editing::send_to_printer(
      {PrinterTarget::Kind::spooler, (dir.path() / "missing").string()}, "page"));
}

// A spooler that ends without reading the job (a page larger than the pipe holds) has not
// printed it, even when it says it has.
TEST(SendToPrinter, ASpoolerThatDoesNotTakeTheWholeJobIsAFailure) {
  ScratchDir dir;
  const std::filesystem::path lp = dir.path() / "lp";
  test_support::write_bytes(lp, "#!/bin/sh\nexit 0\n");
  ::chmod(lp.c_str(), 0755);
  EXPECT_FALSE(editing::send_to_printer({PrinterTarget::Kind::spooler, lp.string()},
                                        std::string(1 << 20, 'x')));
}

TEST(SendToPrinter, AFileIsCreatedOrTruncated) {
  ScratchDir dir;
  test_support::write_bytes("out.prn", std::string(5000, 'x'));
  EXPECT_TRUE(editing::send_to_printer({PrinterTarget::Kind::file, "out.prn"}, "page\f"));
  EXPECT_EQ(file_bytes("out.prn"), "page\f");
}

// A named pipe put where the printer device should be: refused at once, never waited on.
TEST(SendToPrinter, OnlyACharacterDeviceIsAPrinter) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo("lp7", 0644), 0);
  test_support::write_bytes("lp8", "a file");
  ::alarm(10);
  EXPECT_FALSE(editing::send_to_printer({PrinterTarget::Kind::device, "lp7"}, "page"));
  EXPECT_FALSE(editing::send_to_printer({PrinterTarget::Kind::device, "lp8"}, "page"));
  ::alarm(0);
  EXPECT_EQ(file_bytes("lp8"), "a file");
  EXPECT_TRUE(editing::send_to_printer({PrinterTarget::Kind::device, "/dev/null"}, "page"));
}

TEST(SendToPrinter, AMissingDeviceIsNeverCreated) {
  ScratchDir dir;
  EXPECT_FALSE(editing::send_to_printer({PrinterTarget::Kind::device, "lp9"}, "page"));
  EXPECT_FALSE(std::filesystem::exists("lp9"));
}

}  // namespace
