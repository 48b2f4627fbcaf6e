// The printer choice CUPS: the report as UTF-8 text through `lp -d`, and the messages that name
// the device or queue with the fix. A fake `lp` on PATH records its arguments and the job.
#include "editing/cups_printing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "editing/print_command.h"
#include "editing/report.h"
#include "editing/report_text.h"
#include "personality/personality.h"
#include "report_fixture.h"
#include "screen_watch.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

using test_support::file_bytes;

TEST(SpoolerText, OverstrikesResolveCodePage437BecomesUtf8AndTheFormFeedStays) {
  struct Case {
    std::string dos;
    std::string text;
  };
  const Case cases[] = {
      {"ab\bc\r\n", "ac\n"},                     // printed last over a cell shows
      {"abc\b\b \r\n", "a c\n"},                 // a blank too
      {"\xB0\xB0\xB0\b\bHi\r\n", "\u2591Hi\n"},  // the name over the shaded bar
      {"xy\rz\r\n", "zy\n"},                     // a carriage return alone overstrikes
      {"a   \r\n\r\n\f", "a\n\n\f"},             // trailing blanks go, the form feed stays
      {"\b\bA\xDB\x82\r\nend\f", "A\u2588\u00E9\nend\n\f"},  // nothing left of column 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(editing::report_text(c.dos, editing::FormFeed::kept), c.text)
        << testing::PrintToString(c.dos);
  }
}

TEST(SpoolerText, TheReportPageReadsAsText) {
  const std::string text = editing::report_text(
      editing::personality_report(editing_test::report_fixture()), editing::FormFeed::kept);
  std::string bar;
  for (int i = 0; i < 31; ++i) bar += "\u2591";
  bar += "Brennick Inc.";
  for (int i = 0; i < 36; ++i) bar += "\u2591";
  EXPECT_EQ(text.substr(0, text.find('\n')), bar);
  EXPECT_EQ(text.find_first_of("\r\b"), std::string::npos);
  EXPECT_EQ(text.back(), '\f');
  EXPECT_EQ(text.find('\f'), text.size() - 1) << "one form feed, at the end";
  EXPECT_EQ(text, file_bytes(EDITING_GOLDEN "/fixture_report.txt"));
}

TEST(QueueName, OnlyANameThatCannotBeAnOptionOrAPath) {
  for (const char* good : {"OFFICE", "HP_LaserJet-4", "q.2@x"})
    EXPECT_TRUE(editing::valid_queue_name(good)) << good;
  for (const char* bad :
       {"", "-o raw", "-draw", "two words", "a/b", "a#b", "tab\there", "q\"", "..\\x"})
    EXPECT_FALSE(editing::valid_queue_name(bad)) << bad;
  EXPECT_FALSE(editing::valid_queue_name(std::string(128, 'q')));
}

class CupsPrinting : public testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    saved_path_ = path != nullptr ? path : "";
    bin_ = dir_.path() / "bin";
    std::filesystem::create_directory(bin_);
    ASSERT_TRUE(personality::personality_save(editing_test::report_fixture(), "FIXTURE.VHX"));
  }
  void TearDown() override { ::setenv("PATH", saved_path_.c_str(), 1); }

  // A stand-in for the spooler on PATH: one argument a line in args, the job in job. PATH
  // holds only its directory (so that no real lp is found), hence the full path of cat.
  void install_lp(int exit_status) {
    test_support::write_bytes(bin_ / "lp",
                              "#!/bin/sh\n"
                              "here=${0%/*}\n"
                              "for a in \"$@\"; do echo \"$a\"; done > \"$here/args\"\n"
                              "/bin/cat > \"$here/job\"\n"
                              "echo request id is fake-1\n"
                              "exit " +
                                  std::to_string(exit_status) + "\n");
    ::chmod((bin_ / "lp").c_str(), 0755);
  }
  void use_path_of_bin() { ::setenv("PATH", bin_.c_str(), 1); }
  std::string printed_text() const {
    return editing::report_text(editing::personality_report(editing_test::report_fixture()),
                                editing::FormFeed::kept);
  }

  test_support::ScratchDir dir_;
  editing_test::ScreenWatch watch_;
  std::filesystem::path bin_;
  std::string saved_path_;
};

TEST_F(CupsPrinting, TheNamedQueueGetsTheReportAsText) {
  install_lp(0);
  use_path_of_bin();
  EXPECT_EQ(editing::print_personality_file("FIXTURE.VHX", "CUPS", "OFFICE"), 0);
  EXPECT_EQ(watch_.error_boxes(), 0);
  EXPECT_EQ(file_bytes(bin_ / "args"), "-d\nOFFICE\n") << "no shell, no -o raw";
  EXPECT_EQ(file_bytes(bin_ / "job"), printed_text());
}

TEST_F(CupsPrinting, NoQueueNamedIsTheDefaultQueue) {
  install_lp(0);
  use_path_of_bin();
  EXPECT_EQ(editing::print_personality_file("FIXTURE.VHX", "cups", ""), 0);
  EXPECT_EQ(watch_.error_boxes(), 0);
  EXPECT_EQ(file_bytes(bin_ / "args"), "");
  EXPECT_EQ(file_bytes(bin_ / "job"), printed_text());
}

TEST_F(CupsPrinting, EachFailureNamesTheQueueOrDeviceAndTheFix) {
  struct Case {
    const char* how;
    bool lp_present;
    int lp_status;
    const char* printer;
    const char* queue;
    std::string message;
  };
  const Case cases[] = {
      {"no spooler", false, 0, "CUPS", "OFFICE", "ERROR: No print spooler (install cups-client)"},
      {"queue refuses", true, 1, "CUPS", "OFFICE",
       "ERROR: Cannot print to queue OFFICE (lpstat -p OFFICE)"},
      {"no default queue", true, 1, "CUPS", "", "ERROR: No default print queue (lpstat -d)"},
      {"queue name an option", true, 0, "CUPS", "-oraw",
       "ERROR: Bad print queue name in varnholt.toml"},
      {"a file that cannot be made", false, 0, "a/b", "", "ERROR: Cannot access printer a/b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::filesystem::remove(bin_ / "lp");
    std::filesystem::remove(bin_ / "args");
    if (c.lp_present) install_lp(c.lp_status);
    use_path_of_bin();
    watch_.forget();
    watch_.keys().push_key(platform::keys::kEnter);
    EXPECT_EQ(editing::print_personality_file("FIXTURE.VHX", c.printer, c.queue), 0);
    EXPECT_EQ(watch_.error_boxes(), 1);
    EXPECT_TRUE(watch_.saw(c.message));
  }
  EXPECT_FALSE(std::filesystem::exists(bin_ / "args")) << "a bad queue name never reaches lp";
}

// A printer device that this user may not write to (not in group lp): the fix names the group.
// Tried in a child that gives up root first, since root opens any device.
TEST(PrinterFailure, ADeviceWithoutTheRightSaysJoinGroupLp) {
  test_support::ScratchDir dir;
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  test_support::write_bytes("lp0", "");
  std::filesystem::permissions("lp0", std::filesystem::perms::none);
  const editing::PrinterTarget device{
      editing::PrinterTarget::Kind::device, (dir.path() / "lp0").string(), {}, "/dev/lp0"};
  const auto denied = [&device] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
    const std::string text = editing::printer_failure_text(device, "LPT1");
    std::fprintf(stderr, "%s\n", text.c_str());
    std::_Exit(text == "ERROR: Cannot access printer " + device.path + " (join group lp)" ? 0 : 1);
  };
  EXPECT_EXIT(denied(), testing::ExitedWithCode(0), "Cannot access printer");
}

// Neither the printer device nor the spooler: the message says both are missing and what to
// install or choose instead.
TEST_F(CupsPrinting, NeitherTheDeviceNorTheSpoolerSaysWhatToInstall) {
  const editing::PrinterTarget missing{editing::PrinterTarget::Kind::device, "/nonexistent/lp0"};
  EXPECT_EQ(editing::printer_failure_text(missing, "LPT1"),
            "ERROR: No printer /nonexistent/lp0 and no print spooler lp@"
            "Install cups-client (it prints through lp or CUPS),@"
            "or choose a file name as Printer in Setup");

  if (std::filesystem::exists("/dev/lp2")) GTEST_SKIP() << "this machine has /dev/lp2";
  use_path_of_bin();  // and no lp on it
  watch_.keys().push_key(platform::keys::kEnter);
  EXPECT_EQ(editing::print_personality_file("FIXTURE.VHX", "LPT3"), 0);
  EXPECT_EQ(watch_.error_boxes(), 1);
  for (const char* line : {"ERROR: No printer /dev/lp2 and no print spooler lp",
                           "Install cups-client (it prints through lp or CUPS),",
                           "or choose a file name as Printer in Setup"}) {
    EXPECT_TRUE(watch_.saw(line)) << line;
  }
}

}  // namespace
