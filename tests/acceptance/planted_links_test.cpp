// A symbolic link planted at the name of a file the program writes in the working directory,
// pointing at a file of someone else's (the victim). Whatever the program writes there, the
// victim keeps every byte; the program's file takes the link's place (the link is replaced, never
// written through) and holds what it should.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "acceptance_support.h"
#include "personality/personality.h"
#include "shell/main_program.h"
#include "shell/setup_record.h"
#include "sim/simulated_radios.h"
#include "tests/support/dos_flow.h"

namespace {

using acceptance::check;
using acceptance::file_bytes;
using acceptance::ScratchDir;
using platform::HeadlessConsole;
namespace keys = platform::keys;
namespace fs = std::filesystem;

constexpr char kVictim[] = "outside/victim.txt";
constexpr char kVictimBytes[] = "someone else's file\n";

struct LinkRow {
  const char* name;
  const char* link_at;       // the name the link is planted at
  const char* written;       // the program's file that must stand there afterwards, or nullptr
  std::size_t written_size;  // its size
  void (*act)(HeadlessConsole&);
};

// The program run on the keys, then Exit; extra message boxes are answered with Esc.
void run_with(HeadlessConsole& console, std::initializer_list<platform::Key> keys_pressed) {
  console.push_keys(keys_pressed);
  console.push_keys({platform::Key{45, 'x'}});
  console.answer_esc_when_done(4);
  EXPECT_EQ(shell::run_program(console), 0);
}

void read_radio(HeadlessConsole& console) {
  console.push_keys({keys::kEnter, platform::Key{19, 'r'}});
  console.type("RADIO");
  run_with(console, {keys::kEnter, platform::Key{25, 'p'}, keys::kEnter,  // name, model
                     keys::kEnter, keys::kEnter});  // the start key, " Routine complete"
  EXPECT_TRUE(console.showed("Routine complete")) << console.last_screen();
}

void write_radio(HeadlessConsole& console) {
  test_support::program_without_extra_steps();
  run_with(console, {keys::kEnter, platform::Key{17, 'w'}, keys::kEnter,  // the first file
                     platform::Key{25, 'p'}, keys::kEnter,                // the model
                     keys::kEnter, keys::kEnter});  // the start key, " Routine complete"
  EXPECT_TRUE(console.showed("Routine complete")) << console.last_screen();
}

void print_report(HeadlessConsole& console) {
  std::strcpy(shell::the_setup().printer_device, "LIST");
  ASSERT_TRUE(shell::setup_write(shell::the_setup()));
  run_with(console, {keys::kEnter, platform::Key{25, 'p'}, keys::kEnter});  // the first file
}

void new_personality(HeadlessConsole& console) {
  console.push_keys({keys::kEnter, platform::Key{49, 'n'}});
  console.type("NEWONE");
  run_with(console, {keys::kEnter, keys::function_key(10)});  // the name, Done
}

void start_and_exit(HeadlessConsole& console) {
  run_with(console, {keys::kEnter});
}

// The simulated radio of --simulate writes its memory back when its port is let go.
void simulated_radio_m(HeadlessConsole&) {
  EXPECT_NE(sim::open_simulated_radio(".", 'M', 0x378, {}), nullptr);
}

const LinkRow kRows[] = {
    {"TEMPRD_MAX", "TEMPRD.MAX", "TEMPRD.MAX", 128, read_radio},
    {"TEMPWRT_MAX", "TEMPWRT.MAX", nullptr, 0, write_radio},  // taken by the write
    {"printer_file_LIST", "LIST", "LIST", 0, print_report},
    {"personality_file", "NEWONE.vhx", "NEWONE.vhx", personality::kPersonalityFileSize,
     new_personality},
    {"varnholt_cfg", "varnholt.cfg", "varnholt.cfg", 117, start_and_exit},
    {"SIMRADIO_M", "SIMRADIO.M", "SIMRADIO.M", 128, simulated_radio_m},
    {"SIMRADIO_M_new", "SIMRADIO.M.new", "SIMRADIO.M", 128, simulated_radio_m},
};

void PrintTo(const LinkRow& row, std::ostream* out) {
  *out << row.link_at;
}

class PlantedLink : public ::testing::TestWithParam<LinkRow> {
 protected:
  void TearDown() override { shell::set_resource_fallback(true); }
  ScratchDir dir_;
};

TEST_P(PlantedLink, LeavesTheVictimAsItWas) {
  const LinkRow& row = GetParam();
  acceptance::copy_kit_resources();
  shell::set_resource_fallback(false);
  shell::the_setup() = shell::SetupRecord{};
  personality::Personality p{};
  personality::personality_reset(p, "COUNTY.vhx", personality::kBandSplitVhf);
  ASSERT_TRUE(personality::personality_save(p, "COUNTY.vhx"));
  fs::create_directory("outside");
  acceptance::write_bytes(kVictim, kVictimBytes);
  fs::create_symlink(kVictim, row.link_at);
  test_support::LockStepRadios radios(std::vector<std::uint8_t>(160, 0x5A));

  HeadlessConsole console;
  row.act(console);

  EXPECT_EQ(file_bytes(kVictim), kVictimBytes) << "written through the link";
  if (row.written != nullptr) {
    EXPECT_FALSE(fs::is_symlink(row.written)) << "the link is still there";
    EXPECT_TRUE(fs::is_regular_file(row.written));
    if (row.written_size > 0) {
      EXPECT_EQ(fs::file_size(row.written), row.written_size);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WrittenFiles, PlantedLink, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<LinkRow>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
