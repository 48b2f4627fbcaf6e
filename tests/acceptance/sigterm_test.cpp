// SIGTERM while the channel editor saves: a child edits one personality file over and over,
// switching its first label between two texts and pressing Done each time, and is killed at a
// moment of no one's choosing. The file must then be one of the two whole versions, never part
// of each, and no temporary file of the save is left beside it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "acceptance_support.h"
#include "editing/channel_editor.h"
#include "personality/personality.h"

namespace {

using acceptance::file_bytes;
using acceptance::ScratchDir;
namespace keys = platform::keys;
namespace fs = std::filesystem;

constexpr char kFile[] = "EDIT.vhx";

// Keys that never run out: End, Backspace, a letter, Done; the letter takes turns between 'A'
// and '1', so the first label is "CHAN A" and "CHAN 1" by turns. Each is pushed as the editor
// waits for it.
void edit_endlessly(platform::HeadlessConsole& console) {
  static const platform::Key kRound[] = {
      keys::kEnd, keys::kBackspace, platform::Key{30, 'A'}, keys::function_key(10),
      keys::kEnd, keys::kBackspace, platform::Key{2, '1'},  keys::function_key(10)};
  std::size_t next = 0;
  console.keep_screens(false);
  console.on_wait = [&console, next]() mutable {
    console.push_key(kRound[next++ % std::size(kRound)]);
  };
}

class EditorUnderSigterm : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kit_.ready()) << kit::last_error();
    personality::Personality p{};
    personality::personality_reset(p, kFile, personality::kBandSplitVhf);
    ASSERT_TRUE(personality::personality_save(p, kFile));
    version_1_ = file_bytes(kFile);
    // The other version: what one round of the editor makes of it.
    std::strcpy(p.main.channels[0].label, "CHAN A");
    ASSERT_TRUE(personality::personality_save(p, "OTHER"));
    version_a_ = file_bytes("OTHER");
    fs::remove("OTHER");
  }

  ScratchDir dir_;
  platform::HeadlessConsole quiet_;
  test_support::ShippedProgramKit kit_;
  std::string version_1_;
  std::string version_a_;
};

TEST_F(EditorUnderSigterm, TheFileIsAlwaysOneWholeVersion) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> wait_us(0, 20000);
  int kills = 0;
  int seen_a = 0;
  int seen_1 = 0;
  int temp_files_left = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      edit_endlessly(quiet_);
      for (;;) editing::edit_personality(kFile, personality::kBandSplitVhf);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(wait_us(random)));
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    ++kills;

    const std::string now = file_bytes(kFile);
    ASSERT_TRUE(now == version_1_ || now == version_a_)
        << "the file is neither version (" << now.size() << " bytes)";
    (now == version_a_ ? seen_a : seen_1)++;
    // The save holds the kill back until the new file stands in place: nothing is left beside.
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      if (name == kFile) continue;
      ADD_FAILURE() << "left beside the file: " << name;
      fs::remove(entry.path());
      ++temp_files_left;
    }
  }
  EXPECT_EQ(kills, 40);
  EXPECT_EQ(temp_files_left, 0);
  // The kills fell between saves of both versions, so both were seen on disk.
  EXPECT_GT(seen_a, 0);
  EXPECT_GT(seen_1, 0);
}

}  // namespace
