// Saving where nothing can be written: a read-only working directory, a full disk, a file size
// limit. Done in the editor must show "ERROR: Cannot write file" and leave the old file whole;
// the setup that cannot be written at exit is said on standard error; nothing half-written and
// no temporary file is left behind.
//
// Root ignores directory permissions, so as root the read-only row runs in a child that has
// become the user nobody; the full-disk row mounts a small tmpfs in a mount namespace of the
// child's own (and is skipped, with the reason, where that is not permitted).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "acceptance_support.h"
#include "personality/personality.h"
#include "shell/main_program.h"
#include "shell/sample_personalities.h"
#include "shell/setup_record.h"
#include "sim/simulated_radios.h"

namespace {

using acceptance::check;
using acceptance::file_bytes;
using acceptance::ScratchDir;
using platform::HeadlessConsole;
namespace keys = platform::keys;
namespace fs = std::filesystem;

constexpr char kFile[] = "COUNTY.vhx";
constexpr uid_t kNobody = 65534;
constexpr char kSkip[] = "skip: ";

// Puts a personality file and a setup record in the working directory.
void put_old_files() {
  personality::Personality p{};
  personality::personality_reset(p, kFile, personality::kBandSplitVhf);
  std::strcpy(p.main.channels[0].label, "OLDLABEL");
  ASSERT_TRUE(personality::personality_save(p, kFile));
  shell::SetupRecord setup{};
  shell::setup_defaults(setup);
  std::strcpy(setup.free_text_1, "THE OLD SETUP");
  ASSERT_TRUE(shell::setup_write(setup));
}

// The names in the working directory.
std::vector<std::string> names_here() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the program on the script; the failed checks of `after`, given what the run showed and
// said and its status.
std::string run_script(
    const std::function<void(HeadlessConsole&)>& script,
    const std::function<std::string(const HeadlessConsole&, const std::string&, int)>& after) {
  shell::the_setup() = shell::SetupRecord{};
  HeadlessConsole console;
  script(console);
  testing::internal::CaptureStderr();
  int status = -1;
  try {
    status = shell::run_program(console);
  } catch (const std::exception& e) {
    (void)testing::internal::GetCapturedStderr();
    return std::string("the program threw: ") + e.what() + "\n" + console.last_screen();
  }
  const std::string said = testing::internal::GetCapturedStderr();
  return check(console.pending() == 0, "keys left unread:\n" + console.last_screen()) +
         after(console, said, status);
}

// What an edit that cannot be saved must leave: runs the program, opens the file, changes its
// first label, presses Done, takes the message's key, exits. Returns the failed checks.
// `setup_written` tells whether the setup can still be written here.
std::string edit_and_fail_to_save(bool setup_written) {
  const std::string old_file = file_bytes(kFile);
  const std::string old_setup = file_bytes("varnholt.cfg");
  const std::vector<std::string> old_names = names_here();
  return run_script(
      [](HeadlessConsole& console) {
        console.push_keys({keys::kEnter, platform::Key{18, 'e'},
                           keys::kEnter,                  // version, Edit, file
                           keys::kEnd, keys::kBackspace,  // "OLDLABE"
                           keys::function_key(10),        // Done
                           keys::kEnter,                  // the message's key
                           platform::Key{45, 'x'}});
      },
      [&](const HeadlessConsole& console, const std::string& said, int status) {
        std::string failed;
        failed += check(console.showed("ERROR: Cannot write file"),
                        "no \"ERROR: Cannot write file\":\n" + console.last_screen());
        failed += check(file_bytes(kFile) == old_file, "the old personality file changed");
        if (setup_written) {
          failed += check(status == 0, "status " + std::to_string(status) + ", said: " + said);
          failed += check(file_bytes("varnholt.cfg").size() == 117, "varnholt.cfg not 117 bytes");
          failed += check(names_here() == old_names, "files came or went");
        } else {
          failed += check(status != 0, "status 0 although the setup was not written");
          failed += check(said.find("varnholt.cfg") != std::string::npos,
                          "no message naming varnholt.cfg on standard error: " + said);
          failed += check(file_bytes("varnholt.cfg") == old_setup, "the old varnholt.cfg changed");
          failed += check(names_here() == old_names, "files came or went (a temporary file left?)");
        }
        return failed;
      });
}

void expect_child_clean(const acceptance::ChildOutcome& outcome) {
  ASSERT_TRUE(outcome.exited) << "the child was killed: " << outcome.report;
  if (outcome.report.rfind(kSkip, 0) == 0) GTEST_SKIP() << outcome.report.substr(sizeof kSkip - 1);
  EXPECT_EQ(outcome.report, "");
  EXPECT_EQ(outcome.status, 0) << "the child failed on its own (a sanitizer report?)";
}

class Unwritable : public ::testing::Test {
 protected:
  void SetUp() override {
    acceptance::copy_kit_resources();
    put_old_files();
  }
  ScratchDir dir_;
};

TEST_F(Unwritable, ReadOnlyDirectoryKeepsTheOldFileAndSaysSo) {
  ASSERT_EQ(::chmod(".", 0555), 0);
  const acceptance::ChildOutcome outcome = acceptance::run_in_child([] {
    if (::geteuid() == 0) {
      // Root writes anywhere; the user nobody does not.
      if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        return std::string(kSkip) + "cannot become the user nobody: " + std::strerror(errno);
    }
    if (::access(".", W_OK) == 0) return std::string(kSkip) + "the directory stays writable";
    return edit_and_fail_to_save(false);
  });
  ::chmod(".", 0755);
  expect_child_clean(outcome);
}

// A file size limit stands in for a full disk anywhere: a write past it fails (EFBIG). The
// personality file (864 bytes) no longer fits; the setup (117 bytes) still does.
TEST_F(Unwritable, FileSizeLimitKeepsTheOldFileAndSaysSo) {
  const acceptance::ChildOutcome outcome = acceptance::run_in_child([] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{500, 500};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
      return std::string(kSkip) + "cannot limit the file size: " + std::strerror(errno);
    return edit_and_fail_to_save(true);
  });
  expect_child_clean(outcome);
}

// Runs `body` in a child whose files may not grow past `bytes`; its failed checks.
acceptance::ChildOutcome with_file_size_limit(rlim_t bytes,
                                              const std::function<std::string()>& body) {
  return acceptance::run_in_child([bytes, &body] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
      return std::string(kSkip) + "cannot limit the file size: " + std::strerror(errno);
    return body();
  });
}

// A new personality whose file cannot be written: the message on Done, and no file at all (not
// an empty or a short one).
TEST_F(Unwritable, NewPersonalityThatCannotBeSavedLeavesNoFile) {
  expect_child_clean(with_file_size_limit(500, [] {
    return run_script(
        [](HeadlessConsole& console) {
          console.push_keys({keys::kEnter, platform::Key{49, 'n'}});
          console.type("NEWONE");
          console.push_keys(
              {keys::kEnter, keys::function_key(10), keys::kEnter, platform::Key{45, 'x'}});
        },
        [](const HeadlessConsole& console, const std::string&, int status) {
          return check(console.showed("ERROR: Cannot write file"),
                       "no message:\n" + console.last_screen()) +
                 check(!fs::exists("NEWONE.vhx"), "NEWONE.vhx was made") +
                 check(status == 0, "status " + std::to_string(status));
        });
  }));
  EXPECT_EQ(names_here(),
            (std::vector<std::string>{"COUNTY.vhx", "VARNHOLT.COD", "varnholt.cfg", "varnholt.hlp",
                                      "varnholt.txt", "varnholt.vvd"}));
}

// Reading a radio into an existing file that cannot be rewritten: the read itself works, the
// file cannot be stored, and the program says so instead of " Routine complete" alone; the old
// file is whole, and the record says the read failed.
TEST_F(Unwritable, ReadRadioIntoAFileThatCannotBeStoredSaysSo) {
  const std::string before = file_bytes(kFile);
  test_support::LockStepRadios radios(std::vector<std::uint8_t>(160, 0x5A));
  expect_child_clean(with_file_size_limit(500, [&before] {
    return run_script(
        [](HeadlessConsole& console) {
          console.push_keys({keys::kEnter, platform::Key{19, 'r'}});
          console.type("COUNTY");
          console.push_keys({keys::kEnter, platform::Key{21, 'y'}, platform::Key{25, 'p'},
                             keys::kEnter,  // the model
                             keys::kEnter,  // the start key
                             keys::kEnter,  // " Routine complete"
                             keys::kEnter,  // the message
                             platform::Key{45, 'x'}});
        },
        [&before](const HeadlessConsole& console, const std::string&, int) {
          const std::string record = file_bytes("varnholt.log");
          return check(console.showed("ERROR: Cannot write file"),
                       "no message:\n" + console.last_screen()) +
                 check(file_bytes(kFile) == before, "the old file changed") +
                 check(record.find(" read model=P file=COUNTY.vhx ") != std::string::npos &&
                           record.find(" result=failed\n") != std::string::npos,
                       "the record says: " + record);
        });
  }));
}

// The setup that cannot be written at exit (a limit below its 117 bytes): a message on
// standard error that names the file, a status that is not 0, and the old record whole.
TEST_F(Unwritable, SetupThatCannotBeWrittenIsSaidOnStandardError) {
  const std::string before = file_bytes("varnholt.cfg");
  expect_child_clean(with_file_size_limit(100, [&before] {
    return run_script(
        [](HeadlessConsole& console) {
          console.push_keys({keys::kEnter, platform::Key{45, 'x'}});
        },
        [&before](const HeadlessConsole&, const std::string& said, int status) {
          return check(status != 0, "status 0") +
                 check(said.find("varnholt: cannot write the setup to varnholt.cfg: File too large") !=
                           std::string::npos,
                       "said: " + said) +
                 check(file_bytes("varnholt.cfg") == before, "the old varnholt.cfg changed");
        });
  }));
}

// Fills the file system of the working directory until a write fails.
bool fill_the_disk() {
  const int fd = ::open("FILLER", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const std::string block(512, 'F');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  const bool full = errno == ENOSPC;
  ::close(fd);
  return full;
}

// In a child: mounts a small tmpfs over the directory `here` in a mount namespace of the child's
// own and enters it. Empty when done, else why not (a skip where it is not permitted).
std::string enter_a_small_disk(const std::string& here) {
  if (::unshare(CLONE_NEWNS) != 0)
    return std::string(kSkip) + "no mount namespace of our own: " + std::strerror(errno);
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("tmpfs", here.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
    return std::string(kSkip) + "cannot mount a small tmpfs: " + std::strerror(errno);
  if (::chdir(here.c_str()) != 0) return "cannot enter the tmpfs\n";
  return {};
}

TEST_F(Unwritable, FullDiskKeepsTheOldFilesAndSaysSo) {
  const std::string old_file = file_bytes(kFile);
  const std::string old_setup = file_bytes("varnholt.cfg");
  const std::string here = dir_.path().string();
  const acceptance::ChildOutcome outcome = acceptance::run_in_child([&] {
    if (const std::string failed = enter_a_small_disk(here); !failed.empty()) return failed;
    acceptance::copy_kit_resources(".");
    acceptance::write_bytes(kFile, old_file);
    acceptance::write_bytes("varnholt.cfg", old_setup);
    if (!fill_the_disk()) return std::string(kSkip) + "the tmpfs did not fill";
    return edit_and_fail_to_save(false);
  });
  expect_child_clean(outcome);
}

// A simulated radio whose memory cannot be written back because the disk is full (every
// transfer under --simulate ends by writing it): its old memory file is left whole, never
// emptied, and nothing half-written is left beside it.
TEST_F(Unwritable, FullDiskKeepsTheSimulatedRadiosOldMemory) {
  const std::string here = dir_.path().string();
  const std::string old_memory(128, '\x3C');
  const acceptance::ChildOutcome outcome = acceptance::run_in_child([&] {
    if (const std::string failed = enter_a_small_disk(here); !failed.empty()) return failed;
    acceptance::write_bytes("SIMRADIO.P", old_memory);
    if (!fill_the_disk()) return std::string(kSkip) + "the tmpfs did not fill";
    const std::vector<std::string> old_names = names_here();
    // The radio takes its memory from the file and writes it back when its port goes.
    if (!sim::open_simulated_radio(".", 'P', 0x378, {})) return std::string("no radio\n");
    return check(file_bytes("SIMRADIO.P") == old_memory, "SIMRADIO.P changed") +
           check(names_here() == old_names, "files came or went");
  });
  expect_child_clean(outcome);
}

}  // namespace
