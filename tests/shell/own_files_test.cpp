// The files the program keeps in the working directory are read as the files they are: a
// symbolic link planted at one of their names, pointing at someone else's file that would read
// well, is never followed. The program goes on as if its file were not there.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "radiolink/temp_files.h"
#include "shell/settings.h"
#include "shell/setup_record.h"
#include "sim/simulated_radios.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

using test_support::file_bytes;
using test_support::ScratchDir;
using test_support::write_bytes;

constexpr char kVictim[] = "victim";

// Someone else's file that would read well as a setup record: its port is PARPORT3.
std::string setup_victim() {
  shell::SetupRecord setup{};
  shell::setup_defaults(setup);
  std::strcpy(setup.port_name, "PARPORT3");
  return std::string(reinterpret_cast<const char*>(&setup), sizeof setup);
}

struct Row {
  const char* name;                     // the program's own file
  std::function<std::string()> victim;  // the bytes of the file the link points at
  std::function<bool()> read_victim;    // reads the program's file; true when the victim came
};

const Row kRows[] = {
    {shell::kSetupFile, setup_victim,
     [] {
       shell::SetupRecord setup{};
       shell::setup_read(setup);
       return std::string(setup.port_name) == "PARPORT3";
     }},
    {shell::kSettingsFile, [] { return std::string("[programming]\nverify = \"always\"\n"); },
     [] { return shell::settings_read().settings.verify == radiolink::StepPolicy::always; }},
    {"TEMPWRT.MAX", [] { return std::string(sim::image_size_of('P'), 'V'); },
     [] {
       return radiolink::take_write_image("TEMPWRT.MAX", sim::image_size_of('P')).has_value();
     }},
    {"SIMRADIO.P", [] { return std::string(sim::image_size_of('P'), 'V'); },
     [] {
       const std::vector<std::uint8_t> memory = sim::load_radio_memory(".", 'P', {});
       return !memory.empty() && memory.front() == 'V';
     }},
};

TEST(OwnFiles, ALinkPlantedAtTheNameIsNotFollowed) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    ScratchDir dir;
    const std::string victim = row.victim();
    // The victim itself, at the name, is read: the row tells a read from none.
    write_bytes(row.name, victim);
    EXPECT_TRUE(row.read_victim());
    std::filesystem::remove(row.name);
    write_bytes(kVictim, victim);
    std::filesystem::create_symlink(kVictim, row.name);
    EXPECT_FALSE(row.read_victim());
    EXPECT_EQ(file_bytes(kVictim), victim);
  }
}

}  // namespace
