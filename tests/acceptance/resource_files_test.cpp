// The kit's three files (varnholt.hlp, varnholt.txt, varnholt.vvd) missing or malformed. The
// program must never crash on them: a missing help file ends it with a message on standard
// error, a non-zero status and nothing written; a text file or form library it cannot use ends
// it with a message that names the file (and for the library the line), after the setup was
// written; a help file it can read but that lacks sense still lets the program run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "acceptance_support.h"
#include "shell/main_program.h"
#include "shell/setup_record.h"

namespace {

using acceptance::ScratchDir;
using platform::HeadlessConsole;
namespace keys = platform::keys;
namespace fs = std::filesystem;

constexpr platform::Key kExitKey{45, 'x'};
constexpr std::uintmax_t kHugeFile = std::uintmax_t{2} << 30;

// The real file with one section (a "[name]" line and the lines after it, up to the next
// section) taken out.
std::string without_section(const std::string& text, const std::string& name) {
  const std::size_t start = text.find("[" + name + "]");
  if (start == std::string::npos) return text;
  std::size_t end = text.find("\n[", start + 1);
  end = end == std::string::npos ? text.size() : end + 1;
  return text.substr(0, start) + text.substr(end);
}

// The text with its first `from` made `to`.
std::string with_replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The 1-based number of the line of `text` that holds `marker`.
int line_of(const std::string& text, const std::string& marker) {
  const std::size_t at = text.find(marker);
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

enum class Outcome {
  runs,                        // the menu runs and Exit ends the program with status 0
  ends_quietly,                // no menu, status 0, no message, the setup written
  refused_at_start,            // a message naming the file, status not 0, nothing written
  refused_after_setup_written  // a message naming the file, status not 0, the setup written
};

struct ResourceCase {
  const char* name;
  const char* file;                  // which of the three files the row changes
  std::optional<std::string> bytes;  // nothing: the file is missing; "/" a directory
  Outcome outcome;
  std::vector<std::string> said;  // what the message must hold besides the file's name
  // The file the message names: the row's own, or the library where the library names a topic
  // or a list that the row's file lacks.
  const char* named = nullptr;
  const char* fault = nullptr;     // a known fault of the program that keeps the row from passing
  std::uintmax_t sparse_size = 0;  // not 0: the file is made this long, of holes (no disk used)
};

void PrintTo(const ResourceCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<ResourceCase> resource_cases() {
  const std::string library = acceptance::file_bytes(shell::resource_path("varnholt.vvd"));
  const std::string text_file = acceptance::file_bytes(shell::resource_path("varnholt.txt"));
  const std::string help = acceptance::file_bytes(shell::resource_path("varnholt.hlp"));

  const std::string unclosed =
      with_replaced(library, "[forms.setup_screen]", "[forms.setup_screen");
  const std::string off_screen = with_replaced(library, "at = [6, 29]", "at = [60, 29]");
  const std::string unknown_member =
      with_replaced(library, "{ text = \"model_name\"", "{ text = \"model_nme\"");
  const std::string unknown_list = with_replaced(library, "list = \"ports\"", "list = \"portz\"");
  const std::string unknown_topic =
      with_replaced(library, "help = \"setup_port_name\"", "help = \"no_such_topic\"");
  // Cut inside the first form's screen after the middle, so that the cut is always a broken
  // library (a cut that falls between two tables or in a comment would leave a valid one).
  const std::size_t screen_after_middle = library.find("screen = \"\"\"", library.size() / 2);
  const std::string half = library.substr(
      0, screen_after_middle == std::string::npos ? library.size() / 2 : screen_after_middle + 14);

  return {
      // The help file.
      {"help file missing", "varnholt.hlp", std::nullopt, Outcome::refused_at_start, {}},
      // Far past any real file: refused at once, without reading it (which took 15 s and 4 GB).
      {"help file of 2 GB",
       "varnholt.hlp",
       std::string(),
       Outcome::refused_at_start,
       {},
       nullptr,
       nullptr,
       kHugeFile},
      {"text file of 2 GB",
       "varnholt.txt",
       std::string(),
       Outcome::refused_after_setup_written,
       {},
       nullptr,
       nullptr,
       kHugeFile},
      {"library of 2 GB",
       "varnholt.vvd",
       std::string(),
       Outcome::refused_after_setup_written,
       {},
       nullptr,
       nullptr,
       kHugeFile},
      {"help file a directory",
       "varnholt.hlp",
       std::string("/"),
       Outcome::refused_at_start,
       {},
       nullptr},
      {"help file without a topic the library names",
       "varnholt.hlp",
       without_section(help, "setup_port_name"),
       Outcome::refused_after_setup_written,
       {"setup_port_name", "unknown help topic"},
       "varnholt.vvd"},
      {"help file of random bytes",
       "varnholt.hlp",
       acceptance::random_bytes(5000, 3),
       Outcome::refused_after_setup_written,
       {"unknown help topic"},
       "varnholt.vvd"},
      // The text file.
      {"text file missing", "varnholt.txt", std::nullopt, Outcome::refused_after_setup_written, {}},
      {"text file a directory",
       "varnholt.txt",
       std::string("/"),
       Outcome::refused_after_setup_written,
       {},
       nullptr},
      {"text file empty", "varnholt.txt", std::string(), Outcome::refused_after_setup_written, {}},
      {"text file without the ports list",
       "varnholt.txt",
       without_section(text_file, "ports"),
       Outcome::refused_after_setup_written,
       {"unknown list \"ports\""},
       "varnholt.vvd"},
      {"text file of random bytes",
       "varnholt.txt",
       acceptance::random_bytes(5000, 4),
       Outcome::refused_after_setup_written,
       {"unknown list"},
       "varnholt.vvd"},
      {"text file with a line of 100000 characters",
       "varnholt.txt",
       text_file + "[long]\n" + std::string(100000, 'L') + "\n",
       Outcome::runs,
       {}},
      // The form library.
      {"library missing", "varnholt.vvd", std::nullopt, Outcome::refused_after_setup_written, {}},
      {"library a directory",
       "varnholt.vvd",
       std::string("/"),
       Outcome::refused_after_setup_written,
       {},
       nullptr},
      {"library empty", "varnholt.vvd", std::string(), Outcome::ends_quietly, {}},
      {"library with an unclosed table header",
       "varnholt.vvd",
       unclosed,
       Outcome::refused_after_setup_written,
       {std::to_string(line_of(unclosed, "[forms.setup_screen"))}},
      {"library cut in half", "varnholt.vvd", half, Outcome::refused_after_setup_written, {}},
      {"library of random bytes",
       "varnholt.vvd",
       acceptance::random_bytes(5000, 5),
       Outcome::refused_after_setup_written,
       {}},
      {"library with a menu off the screen",
       "varnholt.vvd",
       off_screen,
       Outcome::refused_after_setup_written,
       {std::to_string(line_of(off_screen, "[60, 29]"))}},
      {"library naming a member the setup lacks",
       "varnholt.vvd",
       unknown_member,
       Outcome::refused_after_setup_written,
       {"model_nme", std::to_string(line_of(unknown_member, "model_nme"))}},
      {"library naming a list the text file lacks",
       "varnholt.vvd",
       unknown_list,
       Outcome::refused_after_setup_written,
       {"portz", std::to_string(line_of(unknown_list, "portz"))}},
      {"library naming a help topic the help file lacks",
       "varnholt.vvd",
       unknown_topic,
       Outcome::refused_after_setup_written,
       {"no_such_topic"}},
  };
}

class ResourceFiles : public ::testing::Test {
 protected:
  void SetUp() override { shell::the_setup() = shell::SetupRecord{}; }
  void TearDown() override { shell::set_resource_fallback(true); }
  ScratchDir dir_;
};

class BrokenResource : public ResourceFiles, public ::testing::WithParamInterface<ResourceCase> {};

TEST_P(BrokenResource, EndsOrRunsAsItsRowSays) {
  const ResourceCase& c = GetParam();
  if (c.fault != nullptr) GTEST_SKIP() << "fault: " << c.fault;
  acceptance::copy_kit_resources();
  fs::remove(c.file);
  if (c.bytes && *c.bytes == "/") {
    fs::create_directory(c.file);
  } else if (c.bytes) {
    acceptance::write_bytes(c.file, *c.bytes);
    if (c.sparse_size > 0) fs::resize_file(c.file, c.sparse_size);
  }
  shell::set_resource_fallback(false);

  HeadlessConsole console;
  if (c.outcome == Outcome::runs) console.push_keys({keys::kEnter, kExitKey});
  testing::internal::CaptureStderr();
  int status = -1;
  try {
    status = shell::run_program(console);
  } catch (const platform::ScriptExhausted&) {
    ADD_FAILURE() << "the program waited for a key:\n" << console.last_screen();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "an exception left the program: " << e.what();
  }
  const std::string said = testing::internal::GetCapturedStderr();
  shell::set_resource_fallback(true);
  fs::remove_all(c.file);

  const bool setup_written = fs::is_regular_file("varnholt.cfg");
  switch (c.outcome) {
    case Outcome::runs:
      EXPECT_EQ(status, 0) << said;
      EXPECT_EQ(said, "");
      EXPECT_EQ(console.pending(), 0u);
      break;
    case Outcome::ends_quietly:
      EXPECT_EQ(status, 0) << said;
      EXPECT_EQ(said, "");
      EXPECT_TRUE(console.screens_at_waits().empty()) << "no key is asked for";
      break;
    case Outcome::refused_at_start:
    case Outcome::refused_after_setup_written:
      EXPECT_NE(status, 0);
      EXPECT_NE(said.find(c.named != nullptr ? c.named : c.file), std::string::npos) << said;
      for (const std::string& part : c.said) EXPECT_NE(said.find(part), std::string::npos) << said;
      EXPECT_TRUE(console.screens_at_waits().empty()) << "no key is asked for";
      // One line, as a terminal program says things.
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      break;
  }
  if (c.outcome == Outcome::refused_at_start) {
    EXPECT_FALSE(fs::exists("varnholt.cfg")) << "nothing is written";
  } else {
    EXPECT_TRUE(setup_written);
    EXPECT_EQ(acceptance::file_bytes("varnholt.cfg").size(), 117u);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, BrokenResource, ::testing::ValuesIn(resource_cases()),
                         [](const ::testing::TestParamInfo<ResourceCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p != '\0'; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// A help file of random bytes is still one the program can load (it is plain text): then F1 on
// the main menu shows a window, Esc closes it, and the program ends normally. The row above
// expects the library check to refuse it for its missing topics; this row drops that check by
// keeping the real help topics and adding noise after them.
TEST_F(ResourceFiles, AHelpFileWithNoiseStillShowsHelp) {
  acceptance::copy_kit_resources();
  const std::string help = acceptance::file_bytes("varnholt.hlp");
  acceptance::write_bytes("varnholt.hlp",
                          help + "\n[noise]\n" + acceptance::random_bytes(20000, 8) + "\n");
  shell::set_resource_fallback(false);
  HeadlessConsole console;
  console.push_keys({keys::kEnter, keys::function_key(1), keys::kEsc, kExitKey});
  EXPECT_EQ(shell::run_program(console), 0);
  EXPECT_EQ(console.pending(), 0u);
  // The wait after F1 shows the topic of the first menu entry.
  ASSERT_GE(console.screens_at_waits().size(), 3u);
  EXPECT_NE(console.screens_at_waits()[2].text().find("Choose a personality file"),
            std::string::npos)
      << console.screens_at_waits()[2].text();
  EXPECT_EQ(acceptance::file_bytes("varnholt.cfg").size(), 117u);
}

}  // namespace
