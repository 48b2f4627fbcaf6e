/*
 * Checks which directories are searched for the program's data, and in which order, for three
 * kinds of program path. An installed path gives the share directory beside it and then the
 * configured prefix, a path in the build tree ends with the source tree instead, and an empty path
 * leaves the configured prefix alone.
 */
#include "shell/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Dirs = std::vector<fs::path>;

bool holds(const Dirs& dirs, const fs::path& dir) {
  return std::find(dirs.begin(), dirs.end(), dir) != dirs.end();
}

TEST(ResourceDirectories, InstalledProgramLooksBesideItselfThenInTheConfiguredPrefix) {
  // Installed under a prefix chosen at install time, or moved there afterwards.
  const Dirs dirs = shell::resource_directories("/opt/radio/bin/varnholt");
  EXPECT_EQ(dirs, (Dirs{"/opt/radio/share/varnholt", TEST_INSTALLED_DATA_DIR}));
  EXPECT_FALSE(holds(dirs, TEST_SOURCE_DATA_DIR));
}

TEST(ResourceDirectories, ProgramInItsBuildTreeUsesTheSourceTree) {
  const fs::path self = shell::running_program();
  ASSERT_FALSE(self.empty());
  const Dirs dirs = shell::resource_directories(self);
  // Stops the test on failure, because the two lines below index the list.
  ASSERT_EQ(dirs.size(), 2u);
  EXPECT_EQ(dirs[0], self.parent_path().parent_path() / "share" / "varnholt");
  EXPECT_EQ(dirs[1], fs::path(TEST_SOURCE_DATA_DIR));
}

TEST(ResourceDirectories, UnknownProgramPathFallsBackToTheConfiguredPrefix) {
  EXPECT_EQ(shell::resource_directories({}), (Dirs{TEST_INSTALLED_DATA_DIR}));
}

}  // namespace
