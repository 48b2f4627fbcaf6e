// The program installed under a prefix chosen at install time and then moved elsewhere, as a
// packager's staging tree or an unpacked package is: it finds its resources beside itself and
// runs in a terminal of 80 x 25, and in one of 80 x 24 says how to make it 80 x 25.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// What a command prints on standard output, and its exit status.
std::string output_of(const std::string& command, int* status) {
  std::string text;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  *status = ::pclose(pipe);
  return text;
}

class MovedInstall : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "varnholt-install-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = new fs::path(pattern);
    const fs::path first = *root_ / "first";
    const std::string install = std::string(CMAKE_COMMAND_PATH) + " --install " + BUILD_DIR +
                                " --prefix " + first.string() + " >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0);
    fs::rename(first, prefix());
  }
  static void TearDownTestSuite() {
    if (root_ != nullptr) fs::remove_all(*root_);
    delete root_;
    root_ = nullptr;
  }
  static fs::path prefix() { return *root_ / "moved"; }

  void SetUp() override {
    ASSERT_NE(root_, nullptr);
    work_ = *root_ / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(work_);
  }
  void TearDown() override { session_.kill(); }

  testing::AssertionResult shows(const std::string& text) {
    if (session_.wait_for_text(text)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the screen never showed \"" << text << "\":\n"
                                       << session_.screen_text();
  }

  static fs::path* root_;
  fs::path work_;
  TmuxSession session_;
};

fs::path* MovedInstall::root_ = nullptr;

TEST_F(MovedInstall, HoldsTheProgramsResourcesManualPagesAndReadme) {
  for (const char* file : {"bin/varnholt", "bin/portfind", "share/varnholt/varnholt.vvd",
                           "share/varnholt/varnholt.hlp", "share/varnholt/varnholt.txt",
                           "share/varnholt/VARNHOLT.COD", "share/man/man1/varnholt.1.gz",
                           "share/man/man1/portfind.1.gz", "share/doc/varnholt/README.md",
                           "lib/udev/rules.d/70-varnholt-ftdi.rules"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file;
  }
  // The rule gives each of the three adapters to the seat's user and group plugdev.
  std::ifstream rule(prefix() / "lib/udev/rules.d/70-varnholt-ftdi.rules");
  std::string line;
  std::vector<std::string> products;
  while (std::getline(rule, line)) {
    if (line.empty() || line[0] == '#') continue;
    EXPECT_NE(line.find("ATTR{idVendor}==\"0403\""), std::string::npos) << line;
    EXPECT_NE(line.find("MODE=\"0660\", GROUP=\"plugdev\", TAG+=\"uaccess\""), std::string::npos)
        << line;
    constexpr std::string_view kProduct = "ATTR{idProduct}==\"";
    const std::size_t at = line.find(kProduct);
    if (at != std::string::npos) products.push_back(line.substr(at + kProduct.size(), 4));
  }
  EXPECT_EQ(products, (std::vector<std::string>{"6014", "6010", "6011"}));
  int status = -1;
  EXPECT_EQ(output_of((prefix() / "bin/varnholt").string() + " --version", &status),
            "varnholt " VARNHOLT_VERSION "\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output_of((prefix() / "bin/portfind").string() + " --version", &status),
            "portfind " VARNHOLT_VERSION "\n");
  EXPECT_EQ(status, 0);
}

TEST_F(MovedInstall, RunsInAnEmptyDirectoryOnTheResourcesBesideIt) {
  if (!TmuxSession::tmux_available()) GTEST_SKIP() << "tmux is not installed";
  ASSERT_TRUE(session_.start("exec " + (prefix() / "bin/varnholt").string() + " --simulate",
                             work_.string()));
  ASSERT_TRUE(shows("Field programmer for VHF and UHF radios"));
  session_.send_key("Space");
  ASSERT_TRUE(shows("Edit personality"));
  session_.send_key("x");
  ASSERT_TRUE(session_.wait_for_exit());
  EXPECT_EQ(session_.exit_status(), 0);
}

TEST_F(MovedInstall, InATerminalOf80By24SaysHowToMakeIt80By25) {
  if (!TmuxSession::tmux_available()) GTEST_SKIP() << "tmux is not installed";
  // tmux, like many terminals, ignores the request to resize its window.
  ASSERT_TRUE(session_.start("exec " + (prefix() / "bin/varnholt").string() + " --simulate",
                             work_.string(), {}, 80, 24));
  ASSERT_TRUE(shows("The screen must be at least 80 x 25; it is now 80 x 24."));
  EXPECT_TRUE(shows("Make the window 80 x 25"));
  session_.resize(80, 25);
  ASSERT_TRUE(shows("Field programmer for VHF and UHF radios"));
}

}  // namespace
}  // namespace e2e
