// screen_demo in a real terminal (tmux): glyphs, colours, keys, the mouse, resizing, and the
// terminal given back on every way out.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "platform/utf8_cp437.h"
#include "tests/e2e/screen_capture.h"
#include "tests/e2e/tmux_session.h"

namespace e2e {
namespace {

// The path goes unquoted into shell command lines, so it must hold no blanks or shell
// metacharacters.
const std::string kDemo = SCREEN_DEMO_PATH;

// googletest builds a new fixture object for each test, so session_ is not shared between tests.
// The start helpers return void because the ASSERT macros need that.
class TerminalE2e : public testing::Test {
 protected:
  // Skipping in SetUp keeps the test body from running, so a machine without tmux reports skipped
  // tests and not failed ones.
  void SetUp() override {
    if (!TmuxSession::tmux_available()) GTEST_SKIP() << "tmux is not installed";
  }
  // The prefix sets environment variables for the demo and must end in a blank: "TERM=xterm "
  // gives "TERM=xterm exec <demo>". With exec the demo replaces the shell, so the exit status a
  // test reads later is the demo's own. The wait keeps the caller from looking at the screen too
  // early.
  void start_pictures(const std::string& prefix = "") {
    ASSERT_TRUE(session_.start(prefix + "exec " + kDemo));
    ASSERT_TRUE(session_.wait_for_text("style 4")) << session_.screen_text();
  }
  // The echo numbers the keys it receives. Waiting for number 0 shows that it is up and that no
  // key has been counted yet.
  void start_key_echo() {
    ASSERT_TRUE(session_.start("exec " + kDemo + " --keys"));
    ASSERT_TRUE(session_.wait_for_text("key #0")) << session_.screen_text();
  }
  TmuxSession session_;
};

// Where screen_demo puts things.
constexpr int kTableRow = 8;
// Codes stand two columns apart from here, sixteen to a row; column 0 holds the row's hex digit.
constexpr int kTableCol = 2;
constexpr int kSampleRow = 8;
// Column of the letter S in the colour samples, which stand one below the other from kSampleRow.
constexpr int kSampleCol = 47;

TEST_F(TerminalE2e, BoxesShadesAndArrowsArriveAsTheirGlyphs) {
  start_pictures();
  const std::vector<std::string> lines = session_.screen_lines();
  // Fatal, because the lines below index the vector directly.
  ASSERT_GE(lines.size(), 25u);
  EXPECT_EQ(lines[2], " ┌──────────┐ ╓──────────╖ ╒══════════╕ ╔══════════╗");
  EXPECT_EQ(lines[4], " │ style 0  │ ║ style 1  ║ │ style 2  │ ║ style 3  ║   style 4");
  EXPECT_EQ(lines[6], " └──────────┘ ╙──────────╜ ╘══════════╛ ╚══════════╝");
  // Only the start is compared, since the colour samples share rows 8 to 12 further to the right.
  EXPECT_TRUE(lines[8].starts_with("0   ☺ ☻ ♥ ♦ ♣ ♠ • ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼ ")) << lines[8];
  EXPECT_TRUE(lines[9].starts_with("1 ► ◄ ↕ ‼ ¶ § ▬ ↨ ↑ ↓ → ← ∟ ↔ ▲ ▼ ")) << lines[9];
  EXPECT_TRUE(lines[15].starts_with("7 p q r s t u v w x y z { | } ~ ⌂")) << lines[15];
  EXPECT_EQ(lines[19], "B ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐");
  EXPECT_EQ(lines[21], "D ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀");

  // Every code of the page, cell by cell.
  const ScreenCapture capture(session_.screen_with_escapes());
  for (int code = 0; code < 256; ++code) {
    // Code 179 (0xB3), for example, is at row 8 + 11 = 19 and column 2 + 2 * 3 = 8, where the B
    // line above has its │.
    const ScreenCell& cell = capture.at(kTableRow + code / 16, kTableCol + 2 * (code % 16));
    EXPECT_EQ(cell.glyph, platform::cp437_to_utf8(std::string(1, static_cast<char>(code))))
        << "code " << code;
  }
}

// What one sample should look like after tmux has interpreted it. The attribute is not compared
// with anything; it only names the case in failure messages.
struct ColourCase {
  int attribute;
  int foreground;
  int background;
  bool bold;
  bool blink;
  bool underline;
};

// Cases are matched to samples by position: the first is read at kSampleRow, the next one row
// below. They must therefore be listed in the order the demo draws them, and a case added in the
// middle shifts all that follow.
void expect_colours(const ScreenCapture& capture, const std::vector<ColourCase>& cases,
                    const char* terminal) {
  int row = kSampleRow;
  for (const ColourCase& c : cases) {
    const ScreenCell& cell = capture.at(row++, kSampleCol);
    EXPECT_EQ(cell.glyph, "S") << terminal << " attribute " << c.attribute;
    EXPECT_EQ(cell.foreground, c.foreground) << terminal << " attribute " << c.attribute;
    EXPECT_EQ(cell.background, c.background) << terminal << " attribute " << c.attribute;
    EXPECT_EQ(cell.bold, c.bold) << terminal << " attribute " << c.attribute;
    EXPECT_EQ(cell.blink, c.blink) << terminal << " attribute " << c.attribute;
    EXPECT_EQ(cell.underline, c.underline) << terminal << " attribute " << c.attribute;
  }
}

// A PC attribute holds the foreground in its low four bits, the background in the next three and
// blink in the top bit. PC and ANSI numbering swap red and blue: 79 is 0x4F, so foreground 15
// stays 15 and background 4 becomes 1. In 0x9E, foreground 14 becomes 11, background 1 becomes 4,
// and the top bit gives the blink.
TEST_F(TerminalE2e, AttributesShowAsThePcColoursWithSixteenColours) {
  start_pictures();
  expect_colours(ScreenCapture(session_.screen_with_escapes()),
                 {
                     {79, 15, 1, false, false, false},   // bright white on red
                     {30, 11, 4, false, false, false},   // yellow on blue
                     {113, 4, 7, false, false, false},   // blue on grey
                     {126, 11, 7, false, false, false},  // yellow on grey
                     {0x9E, 11, 4, false, true, false},  // blinking yellow on blue
                 },
                 "xterm-256color");
}

// With only colours 0-7 to hand, a bright foreground is expected as its dark partner plus bold: 15
// becomes 7 and 11 becomes 3. Attribute 113 has foreground 4, which is not bright, so it stays
// without bold.
TEST_F(TerminalE2e, BrightForegroundsAreBoldWithEightColours) {
  start_pictures("TERM=xterm ");
  expect_colours(ScreenCapture(session_.screen_with_escapes()),
                 {
                     {79, 7, 1, true, false, false},
                     {30, 3, 4, true, false, false},
                     {113, 4, 7, false, false, false},
                     {126, 3, 7, true, false, false},
                     {0x9E, 3, 4, true, true, false},
                 },
                 "xterm");
}

// Colours must stay at the terminal's default, -1, leaving only attributes to tell samples apart:
// bright foregrounds show as bold, and the blink bit still blinks.
TEST_F(TerminalE2e, NoColorGivesTheMonochromeScreen) {
  start_pictures("NO_COLOR=1 ");
  expect_colours(ScreenCapture(session_.screen_with_escapes()),
                 {
                     {79, -1, -1, true, false, false},
                     {30, -1, -1, true, false, false},
                     {113, -1, -1, false, false, true},  // foreground 1 underlines
                     {126, -1, -1, true, false, false},
                     {0x9E, -1, -1, true, true, false},
                 },
                 "NO_COLOR");
}

TEST_F(TerminalE2e, MessageBoxWaitsForAKeyAndTheProgramEnds) {
  start_pictures();
  session_.send_key("x");
  ASSERT_TRUE(session_.wait_for_text("PRESS A KEY")) << session_.screen_text();
  const ScreenCapture capture(session_.screen_with_escapes());
  // The two corners fix the box at rows 9 to 14 and columns 19 to 58, so it is 40 cells wide.
  EXPECT_EQ(capture.at(9, 19).glyph, "╔");
  EXPECT_EQ(capture.at(14, 58).glyph, "╝");
  std::string press;
  // The text is 11 characters long, so it fills columns 33 to 43. Reading it cell by cell checks
  // its position too, which wait_for_text did not.
  for (int col = 33; col < 44; ++col) press += capture.at(13, col).glyph;
  EXPECT_EQ(press, "PRESS A KEY");
  EXPECT_EQ(capture.at(10, 20).glyph, "E");
  EXPECT_EQ(capture.at(10, 20).foreground, 15);
  EXPECT_EQ(capture.at(10, 20).background, 1);
  // The key that closes the box also ends the program, so the exit can be awaited straight after
  // it.
  session_.send_key("Enter");
  ASSERT_TRUE(session_.wait_for_exit());
  EXPECT_EQ(session_.exit_status(), 0);
}

// One key to send and the scan code and character the echo must report for it. Character 0 stands
// for keys that yield none, such as F1 with scan code 59.
struct KeyCase {
  std::string sent;  // a tmux key name, or bytes when literal
  bool literal;
  int scan;
  int character;
};

std::vector<KeyCase> every_key() {
  std::vector<KeyCase> cases;
  // Letters by their keys on the PC keyboard, either case; digits 1-0 on scan codes 2-11.
  const struct {
    const char* letters;
    int first_scan;
  } rows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
  for (const auto& row : rows) {
    // Scan codes run on by one along a keyboard row, so the index is the offset: in "asdfghjkl", s
    // has index 1 and scan code 30 + 1 = 31.
    for (int i = 0; row.letters[i] != '\0'; ++i) {
      const char lower = row.letters[i];
      // Upper case differs only in the character; the scan code belongs to the physical key and
      // stays the same.
      const char upper = static_cast<char>(lower - 'a' + 'A');
      cases.push_back({std::string(1, lower), false, row.first_scan + i, lower});
      cases.push_back({std::string(1, upper), false, row.first_scan + i, upper});
    }
  }
  const std::string digits = "1234567890";
  // The string starts with 1 and ends with 0 as on the keyboard, so 0 has index 9 and scan code
  // 11.
  for (int i = 0; i < 10; ++i) cases.push_back({digits.substr(i, 1), false, 2 + i, digits[i]});
  // Several entries share one result on purpose: Home must arrive as scan code 71 whichever of its
  // byte sequences the terminal sends. Key names leave the choice of bytes to tmux, while literal
  // entries fix them.
  const KeyCase named[] = {
      {"Escape", false, 1, 27},
      {"BSpace", false, 14, 8},
      {"C-h", false, 14, 8},
      {"Tab", false, 15, 9},
      {"BTab", false, 15, 0},
      {"Enter", false, 28, 13},
      {"`", false, 41, '`'},
      {"Space", false, 57, ' '},
      {"F1", false, 59, 0},
      {"F2", false, 60, 0},
      {"F3", false, 61, 0},
      {"F4", false, 62, 0},
      {"F5", false, 63, 0},
      {"F6", false, 64, 0},
      {"F7", false, 65, 0},
      {"F8", false, 66, 0},
      {"F9", false, 67, 0},
      {"Home", false, 71, 0},
      {"Up", false, 72, 0},
      {"PPage", false, 73, 0},
      {"Left", false, 75, 0},
      {"Right", false, 77, 0},
      {"End", false, 79, 0},
      {"Down", false, 80, 0},
      {"NPage", false, 81, 0},
      {"IC", false, 82, 0},
      {"DC", false, 83, 0},
      // Forms other terminals send, whatever the terminfo entry says. (F10 ends the echo.)
      {"\x1b[1~", true, 71, 0},
      {"\x1b[H", true, 71, 0},
      {"\x1bOH", true, 71, 0},
      {"\x1b[7~", true, 71, 0},
      {"\x1b[4~", true, 79, 0},
      {"\x1b[F", true, 79, 0},
      {"\x1bOF", true, 79, 0},
      {"\x1b[11~", true, 59, 0},
      {"\x1bOP", true, 59, 0},
      {"\x1b[[A", true, 59, 0},
      {"\x1b[20~", true, 67, 0},
      {"\x1bOA", true, 72, 0},
      {"\x7f", true, 14, 8},
      {"\x08", true, 14, 8},
      {"\x1b[Z", true, 15, 0},
  };
  cases.insert(cases.end(), std::begin(named), std::end(named));
  return cases;
}

// The keys go in one at a time, each awaited before the next is sent, so that the bytes of one
// cannot run into those of another; a lone Escape followed by other bytes could be taken for a
// sequence.
TEST_F(TerminalE2e, EveryKeyArrivesAsItsScanCodeAndCharacter) {
  start_key_echo();
  int count = 0;
  for (const KeyCase& key : every_key()) {
    if (key.literal) {
      session_.send_literal(key.sent);
    } else {
      session_.send_key(key.sent);
    }
    // The running number proves that each key gives exactly one event: a key lost or reported
    // twice would put all later numbers out. The first case, q, must show "key #1 scan=16
    // char=113".
    const std::string expected = "key #" + std::to_string(++count) +
                                 " scan=" + std::to_string(key.scan) +
                                 " char=" + std::to_string(key.character);
    EXPECT_TRUE(session_.wait_for_text(expected, 2s))
        << testing::PrintToString(key.sent) << " should show " << expected << "\n"
        << session_.screen_lines()[2];
  }
  session_.send_key("F10");
  ASSERT_TRUE(session_.wait_for_exit());
  EXPECT_EQ(session_.exit_status(), 0);
}

TEST_F(TerminalE2e, TheCursorStandsWhereTheProgramPutsIt) {
  start_pictures();
  EXPECT_EQ(session_.display("#{cursor_flag}"), "0") << "hidden in the pictures";
  // The same session_ is used for the second program, so the first has to go before it starts.
  session_.kill();
  start_key_echo();
  // The cursor is visible at row 6, column 0, both counted from zero.
  EXPECT_EQ(session_.display("#{cursor_flag} #{cursor_y} #{cursor_x}"), "1 6 0");
}

TEST_F(TerminalE2e, MouseIsReportedInEightUnitsPerCell) {
  start_key_echo();
  // The reports below are in SGR form, so the program must have switched that on, along with
  // reports of movement while no button is held.
  EXPECT_EQ(session_.display("#{mouse_any_flag} #{mouse_sgr_flag}"), "1 1");
  struct Step {
    const char* report;
    const char* shown;
  };
  // Reports have the form button;column;row, counted from 1, with M for press or movement and m
  // for release. Column 11 becomes (11 - 1) * 8 = 80 and row 5 becomes 32. Adding 32 to the button
  // number marks movement. The expected mask has 1 for left, 2 for right and 4 for middle. The
  // order matters, because held buttons carry over from step to step.
  const Step steps[] = {
      {"\x1b[<0;11;5M", "mouse x=80 y=32 buttons=1"},     // left down at column 10, row 4
      {"\x1b[<32;21;6M", "mouse x=160 y=40 buttons=1"},   // dragged
      {"\x1b[<2;21;6M", "mouse x=160 y=40 buttons=3"},    // right down too
      {"\x1b[<0;21;6m", "mouse x=160 y=40 buttons=2"},    // left up
      {"\x1b[<2;80;25m", "mouse x=632 y=192 buttons=0"},  // right up in the corner
      {"\x1b[<35;2;3M", "mouse x=8 y=16 buttons=0"},      // moved, nothing held
      {"\x1b[<1;2;3M", "mouse x=8 y=16 buttons=4"},       // middle down
  };
  for (const Step& step : steps) {
    session_.send_literal(step.report);
    // Each expected text differs from the one before it, so a screen that has not changed yet
    // cannot pass.
    EXPECT_TRUE(session_.wait_for_text(step.shown, 2s)) << step.shown << "\n"
                                                        << session_.screen_lines()[4];
  }
}

TEST_F(TerminalE2e, TooSmallAWindowIsSaidAndTheScreenComesBack) {
  start_key_echo();
  session_.resize(60, 20);
  EXPECT_TRUE(session_.wait_for_text("The screen must be at least 80 x 25; it is now 60 x 20."))
      << session_.screen_text();
  EXPECT_TRUE(session_.wait_for_text("Make the window 80 x 25"));
  session_.resize(80, 25);
  // The number is still 0, so neither the resizing nor the message was counted as a key; the next
  // key must then be number 1.
  EXPECT_TRUE(session_.wait_for_text("key #0")) << session_.screen_text();
  session_.send_key("a");
  EXPECT_TRUE(session_.wait_for_text("key #1 scan=30 char=97")) << session_.screen_text();
}

// One way for the program to end. The text in how also becomes part of the test's name.
struct Ending {
  const char* how;
  int signal_number;  // 0: F10, the normal way out
  int status;         // as the shell reports it
};

// googletest finds this by its name and argument type, so it must stay in the namespace of Ending.
// Failures then show "SIGTERM" instead of the raw bytes.
void PrintTo(const Ending& ending, std::ostream* out) {
  *out << ending.how;
}

// Deriving from TerminalE2e keeps the tmux check and session_, while the interface supplies one
// Ending per run.
class TerminalGivenBack : public TerminalE2e, public testing::WithParamInterface<Ending> {};

TEST_P(TerminalGivenBack, EchoLineEditingCursorAndMouseModesComeBack) {
  const Ending ending = GetParam();
  // No exec before the demo here: the shell must outlive it to print the status and the line
  // settings. The final sleep keeps the pane open so that tmux can still be asked for its modes.
  // The ulimit stops SIGSEGV and SIGABRT from leaving core files.
  ASSERT_TRUE(session_.start("ulimit -c 0; " + kDemo +
                             " --keys; echo \"status=$?\"; stty -a; exec sleep 600"));
  ASSERT_TRUE(session_.wait_for_text("key #0")) << session_.screen_text();
  // The modes must be on at this point, or finding them off at the end would prove nothing.
  ASSERT_EQ(session_.display("#{mouse_any_flag} #{alternate_on}"), "1 1");

  if (ending.signal_number == 0) {
    session_.send_key("F10");
  } else {
    const int pid = session_.program_pid();
    // If both were the same process, the signal would hit the shell and nothing would be left to
    // report.
    ASSERT_NE(pid, session_.pane_pid()) << "the shell must stay to report";
    ASSERT_EQ(::kill(pid, ending.signal_number), 0);
  }
  ASSERT_TRUE(session_.wait_for_text("status=")) << session_.screen_text();
  ASSERT_TRUE(session_.wait_for_text("eol2")) << session_.screen_text();  // stty's output is in
  const std::string screen = session_.screen_text();
  // Shells report death by a signal as 128 plus its number, so SIGTERM, 15, gives 143.
  EXPECT_NE(screen.find("status=" + std::to_string(ending.status)), std::string::npos) << screen;
  // stty writes a setting that is off with a leading minus. A plain search for "echo" would also
  // match "-echo", hence the comparison of whole words.
  const std::vector<std::string> words = words_of(screen);
  EXPECT_TRUE(has_word(words, "echo")) << screen;
  EXPECT_FALSE(has_word(words, "-echo")) << screen;
  EXPECT_TRUE(has_word(words, "icanon")) << screen;
  EXPECT_FALSE(has_word(words, "-icanon")) << screen;
  EXPECT_TRUE(has_word(words, "icrnl")) << screen;
  // Asks tmux itself what the program left switched on, which stty cannot tell. Everything must be
  // off again except the cursor, which must be visible.
  EXPECT_EQ(session_.display("mouse #{mouse_any_flag}#{mouse_button_flag}#{mouse_standard_flag}"
                             "#{mouse_sgr_flag} alternate #{alternate_on} keypad "
                             "#{keypad_cursor_flag}#{keypad_flag} cursor #{cursor_flag}"),
            "mouse 0000 alternate 0 keypad 00 cursor 1");
}

// The lambda turns each name into a test name suffix, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryWayOut, TerminalGivenBack,
    testing::Values(Ending{"F10", 0, 0}, Ending{"SIGTERM", SIGTERM, 128 + SIGTERM},
                    Ending{"SIGINT", SIGINT, 128 + SIGINT}, Ending{"SIGHUP", SIGHUP, 128 + SIGHUP},
                    Ending{"SIGSEGV", SIGSEGV, 128 + SIGSEGV},
                    Ending{"SIGABRT", SIGABRT, 128 + SIGABRT}),
    [](const testing::TestParamInfo<Ending>& info) { return std::string(info.param.how); });

TEST_F(TerminalE2e, CtrlZGivesTheTerminalBackAndFgTakesItAgain) {
  // A shell with job control, as the user has.
  ASSERT_TRUE(session_.start("exec bash --norc --noprofile -i"));
  // Anything that is not blank counts as the prompt. Waiting for it means that bash is up before
  // the command is typed.
  ASSERT_TRUE(session_.wait_for([](const std::string& screen) {
    return screen.find_first_not_of(" \n") != std::string::npos;  // the prompt
  }));
  session_.send_literal(kDemo + " --keys");
  session_.send_key("Enter");
  ASSERT_TRUE(session_.wait_for_text("key #0")) << session_.screen_text();
  const std::string modes = "#{mouse_any_flag} #{alternate_on}";
  ASSERT_EQ(session_.display(modes), "1 1");

  session_.send_key("C-z");
  EXPECT_TRUE(session_.wait_for_text("Stopped")) << session_.screen_text();
  // The shell prints "Stopped" once the program has halted, so the terminal must have been given
  // back by then.
  EXPECT_EQ(session_.display(modes), "0 0");

  session_.send_literal("fg");
  session_.send_key("Enter");
  EXPECT_TRUE(session_.wait_for_text("key #0")) << "redrawn\n" << session_.screen_text();
  // Polled rather than read once, because the text and the modes need not be back at the same
  // moment.
  EXPECT_TRUE(session_.wait_for([&](const std::string&) {
    return session_.display(modes) == "1 1";
  })) << session_.display(modes);
  // Number 1 shows that the stopped process went on with its own count and reads single keys
  // again, with no Enter needed.
  session_.send_key("z");
  EXPECT_TRUE(session_.wait_for_text("key #1 scan=44 char=122")) << session_.screen_text();
  session_.send_key("F10");
  // The shell stays alive here, so there is no exit to wait for; the echo's text vanishing from
  // the screen shows that the program is gone.
  EXPECT_TRUE(session_.wait_for([&](const std::string& screen) {
    return screen.find("key #") == std::string::npos;
  })) << session_.screen_text();
}

// A trapped signal is reset to its default in the programs a shell starts, so the trap protects
// only the shell and not the demo.
TEST_F(TerminalE2e, CtrlCEndsTheProgramAndGivesTheTerminalBack) {
  // The shell's trap keeps it running after Ctrl+C so that it can report.
  ASSERT_TRUE(session_.start("trap 'echo interrupted' INT; " + kDemo +
                             " --keys; echo \"status=$?\"; stty -a; exec sleep 600"));
  ASSERT_TRUE(session_.wait_for_text("key #0")) << session_.screen_text();
  session_.send_key("C-c");
  ASSERT_TRUE(session_.wait_for_text("eol2")) << session_.screen_text();
  const std::string screen = session_.screen_text();
  // 130 is 128 + 2, the number of SIGINT.
  EXPECT_NE(screen.find("status=130"), std::string::npos) << screen;
  EXPECT_TRUE(has_word(words_of(screen), "echo")) << screen;
  EXPECT_EQ(session_.display("#{mouse_any_flag} #{alternate_on} #{cursor_flag}"), "0 0 1");
}

}  // namespace
}  // namespace e2e
