// Menu entry L "Log": the programming record in a window that opens on its newest lines.
#include "shell/log_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/headless_console.h"
#include "platform/keys.h"
#include "shell/resources.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace keys = platform::keys;

// Line n of a record: a number no other line shows.
std::string record_line(int n) {
  char line[32];
  std::snprintf(line, sizeof line, "entry %07d result=ok", n);
  return line;
}

class LogWindow : public testing::Test {
 protected:
  test_support::ScratchDir dir_;
  platform::HeadlessConsole console_;
  personality::ToneTable tones_{shell::resource_path("VARNHOLT.COD")};
  radiolink::RadioSetup setup_{"STANDARD LPT1", &tones_};
};

TEST_F(LogWindow, OpensOnTheNewestLines) {
  {
    std::ofstream out("varnholt.log");
    for (int n = 1; n <= 100; ++n) out << record_line(n) << '\n';
  }
  console_.push_key(keys::kEsc);
  EXPECT_EQ(shell::view_log(setup_), 0);
  EXPECT_TRUE(console_.showed(" varnholt.log "));
  EXPECT_TRUE(console_.showed(record_line(100))) << console_.last_screen();
  EXPECT_FALSE(console_.showed(record_line(1))) << "the oldest lines are above the window";
  EXPECT_EQ(console_.pending(), 0u);
}

TEST_F(LogWindow, WithoutARecordSaysNothingWasDoneYet) {
  // Nothing at the name, and a named pipe there, which is never waited on.
  for (bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "a named pipe" : "no file");
    if (pipe) {
      ASSERT_EQ(::mkfifo("varnholt.log", 0600), 0);
    }
    console_.push_key(keys::kEsc);
    EXPECT_EQ(shell::view_log(setup_), 0);
    EXPECT_TRUE(console_.showed("Nothing has been read or programmed yet."))
        << console_.last_screen();
    EXPECT_EQ(console_.pending(), 0u);
  }
}

TEST_F(LogWindow, ControlCharactersAreShownEscaped) {
  { std::ofstream("varnholt.log") << "a\tb\x1B[2Jc\n"; }
  console_.push_key(keys::kEsc);
  shell::view_log(setup_);
  EXPECT_TRUE(console_.showed("a\\011b\\033[2Jc")) << console_.last_screen();
}

TEST_F(LogWindow, SaysEnterRestoresWhereALineNamesABackup) {
  for (const bool backup : {false, true}) {
    {
      std::ofstream out("varnholt.log");
      out << "2026-12-31T09:15:02+01:00 program model=P file=COUNTY.vhx sha256=- backup=- "
             "result=ok\n";
      if (backup) {
        out << "2026-12-31T09:15:03+01:00 backup model=P file=COUNTY.vhx sha256=- "
               "backup=backups/COUNTY-P-20261231-091503.img result=ok\n";
      }
    }
    console_.push_key(keys::kEsc);
    shell::view_log(setup_);
    EXPECT_EQ(console_.showed("ENTER = Restore a backup"), backup) << console_.last_screen();
  }
}

// A record beyond the window's 4 MB shows its newest part, from the first whole line in it.
TEST_F(LogWindow, AHugeRecordStartsAtAWholeLine) {
  const std::string line = record_line(0);  // every line as long as this one
  const int lines = static_cast<int>(4 * 1024 * 1024 / (line.size() + 1)) + 1000;
  {
    std::ofstream out("varnholt.log");
    for (int n = 1; n <= lines; ++n) out << record_line(n) << '\n';
  }
  console_.push_keys({keys::kHome, keys::kEsc});
  shell::view_log(setup_);
  EXPECT_TRUE(console_.showed(record_line(lines)));
  // The first line kept is the one after the line that the 4 MB cut through.
  const std::size_t kept = 4 * 1024 * 1024 / (line.size() + 1);
  EXPECT_TRUE(console_.showed(record_line(lines - static_cast<int>(kept) + 1)))
      << console_.last_screen();
  // What the 4 MB hold of the line before it: its end, from where the cut went through.
  const std::size_t size = static_cast<std::size_t>(lines) * (line.size() + 1);
  const std::size_t cut_at = (size - 4 * 1024 * 1024) % (line.size() + 1);
  const std::string cut = record_line(lines - static_cast<int>(kept)).substr(cut_at);
  EXPECT_FALSE(console_.showed(cut)) << "a cut line is dropped: " << cut;
}

}  // namespace
