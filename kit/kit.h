#pragma once

// The forms kit: start-up and shut-down, memory files (the help file and the text file of named
// choice lists), the form library (menus, forms and windows described by name in a TOML file),
// menu, form and window processing, help and the mouse pointer.
//
// The kit reaches the program only through the function list it is handed, by callback name, and
// edits only the data areas it is handed, through the member descriptions that come with them.
// No exception leaves the kit; failures are results (nullptr, false) and last_error() says why.

#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

// End codes of a form, and the menu callback result that ends mn_proc.
constexpr int kAccepted = 32001;   // a form ended accepted (Done)
constexpr int kAbandoned = 32002;  // a form ended abandoned (Exit / Esc)
constexpr int kEndMenu = -2;       // a menu callback returning this ends mn_proc

// Validator results.
constexpr int kRefuse = 0;  // keeps the cursor in the field
constexpr int kAccept = 1;

struct Form;
struct Menu;
struct Window;
struct Library;
struct MemoryFile;

// What a callback is told: the running form (null when a menu entry calls) and, for a field
// check, the text of the field being checked (null otherwise).
struct CallContext {
  Form* form;
  const char* text;
};
using Callback = int (*)(CallContext&);

// A field check written as a plain function of the field's text (1 accepts, 0 refuses), as the
// function list hands it to the kit: field_check<tx_validate>.
template <int (*check)(const char*)>
int field_check(CallContext& call) {
  return check(call.text != nullptr ? call.text : "");
}

// The function list: an ordered table of named callbacks ending with {nullptr, nullptr}.
struct FunctionEntry {
  const char* name;
  Callback callback;
};

// How the kit reads and writes a member of a data area.
//   text:    NUL-terminated text within `width` bytes (at most width - 1 characters)
//   flag:    one byte, 0 or 1 (any non-zero byte shows as set)
//   int16:   a 16-bit signed integer, little-endian, width 2
//   display: text that forms may show but never change
enum class MemberKind { text, flag, int16, display };

// One member of a data area. A member that repeats (an array of records) is named with "[]"
// where the index goes, e.g. "channels[].tx_freq", and has `count` elements `stride` bytes
// apart, the first at `offset`; the form library then names one element as
// "channels[3].tx_freq" (index from 0). For a plain member count is 0.
struct Member {
  const char* name;
  std::size_t offset;
  std::size_t width;
  MemberKind kind;
  std::size_t count = 0;
  std::size_t stride = 0;
};

// A named description of a data area; a form names the data type it edits
// (data = "personality").
struct DataType {
  const char* name;
  const Member* members;
  std::size_t count;
};

// The bytes a form edits in place, with their description.
struct DataArea {
  void* base;
  const DataType* type;
};

// A form that a menu entry opens by name, with what to fetch it with. The table ends with an
// all-zero entry.
struct FormBinding {
  const char* form_name;
  DataArea data;
  const FunctionEntry* functions;
  MemoryFile* memory_file;
};

// What dl_open checks the whole library against. Every part may be null; that part is then
// checked only when an object is fetched.
struct LoadCheck {
  const FunctionEntry* functions = nullptr;     // every callback the library names
  const DataType* const* data_types = nullptr;  // every data type forms name; ends with nullptr
  const MemoryFile* text_file = nullptr;        // every choice list fields name
  const MemoryFile* help_file = nullptr;        // every help topic the library names
};

// Start-up and shut-down. vv_init comes before any other call, vv_exit last; vv_exit frees the
// help file if it is still held and switches the mouse back on.
bool vv_init();
void vv_exit();
// Clears the whole screen to grey on black and hides the cursor.
void vs_clr();

// Memory files: a text file read as DOS text mode reads it (CR LF or LF ends a line, a Ctrl-Z
// ends the file), held as lines of at most `width` characters.
// mf_size gives the line count and the width of the longest line; false when the file cannot
// be read.
bool mf_size(const char* file, int* lines, int* width);
// Loads the help file (topics, see kit/README.md) and makes it the help that F1 shows. Returns
// nullptr when the file cannot be read.
MemoryFile* help_mf(const char* file, int lines);
// An empty memory file of `lines` lines of `width` characters; nullptr when lines or width is
// not positive.
MemoryFile* mf_def(int lines, int width);
// Reads a file into a memory file defined by mf_def; lines beyond its line count are left out
// and lines are cut at its width. False when the file cannot be read.
bool mf_rd(const char* file, MemoryFile* memory_file);
// Loads from text already in memory (tests, fuzzing).
bool mf_rd_text(std::string_view text, MemoryFile* memory_file);
MemoryFile* help_mf_text(std::string_view text);
void mf_free(MemoryFile* memory_file);

// The form library. dl_open reads and checks the whole file; on any error it returns nullptr
// and last_error() names the file, line, object and what is wrong.
Library* dl_open(const char* file, const LoadCheck* check = nullptr) noexcept;
// The same from text in memory; `file` is the name used in error messages.
Library* dl_open_text(std::string_view text, const char* file,
                      const LoadCheck* check = nullptr) noexcept;
void dl_close(Library* library);

// Fetch objects by name. nullptr (and last_error()) when there is no such object, a callback is
// not in the function list, a member is not in the data type, or the data area's type is not
// the one the form names. The second argument of dl_mnget is kept for the program's calls and
// not used.
Menu* dl_mnget(const char* name, int, const FunctionEntry* functions, const FormBinding* forms,
               Library* library) noexcept;
Form* dl_fmget(const char* name, DataArea data, const FunctionEntry* functions,
               MemoryFile* memory_file, Library* library) noexcept;
Window* dl_wnget(const char* name, const FunctionEntry* functions, Library* library) noexcept;

// Processing. The first argument of mn_proc and fm_proc is kept for the program's calls and not
// used.
// mn_proc runs the menu until a callback returns kEndMenu; returns kEndMenu.
int mn_proc(int, Menu* menu);
// fm_proc runs the form until it ends; returns kAccepted or kAbandoned (or the code given to
// sfm_nextitem). The screen under the form is restored when it ends.
int fm_proc(int, Form* form);
// wn_proc shows the window until a key or a click, then restores the screen; returns the key's
// scan code (0 for a click).
int wn_proc(Window* window);

void fm_free(Form* form);
void fm_free(Menu* menu);
void wn_free(Window* window);

// Called by a callback of a running form: the form ends with `code` once the callback returns.
// Returns code.
int sfm_nextitem(int code, Form* form);

// For a callback of a running form. fm_edit_pending: the current field holds typing that is not
// stored yet (it is stored when the field is left). fm_current_member: the member of the current
// field ("channels[3].label"), "" on a button.
bool fm_edit_pending(const Form* form);
const char* fm_current_member(const Form* form);

// A text for the field of a member.
struct FieldText {
  const char* member;
  const char* text;  // a flag takes "1" or "0", a choice its stored value
};
// Puts texts into fields of a running form as typing them would: each field's range and check
// run in turn, and only when every one takes its text are they all stored. False, with nothing
// stored, when one refused (it showed why) or the form has no field of a member.
bool fm_put_fields(Form* form, const FieldText* fields, std::size_t count);

// The mouse pointer (the terminal's own; the kit keeps whether it should show) and the kit's
// mouse support (console().set_mouse_enabled).
void mouse_hide();
void mouse_show();
bool mouse_shown();
void mouse_shutdown();
void mouse_restart();

// A notice of what a menu command did ("COUNTY.vhx saved"): one line on the bottom row of the
// screen, yellow on blue, until the menu reads its next key (or a click), which blanks the row.
void show_notice(const char* text);

// The last load or fetch error: file, line, object and what is wrong ("" when none).
const std::string& last_error();

}  // namespace kit
