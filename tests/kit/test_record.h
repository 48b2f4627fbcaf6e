#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "platform/headless_console.h"

namespace kit_test {

#pragma pack(push, 1)
struct TestRow {
  char name[9];
  char freq[10];
  std::uint8_t on;
};
struct TestRecord {
  char port_name[14];
  char model[3];
  std::uint8_t enabled;
  std::uint8_t cct[2];  // int16, little-endian
  TestRow rows[3];
  char note[6];
};
#pragma pack(pop)
static_assert(sizeof(TestRow) == 20);
static_assert(sizeof(TestRecord) == 86);
static_assert(offsetof(TestRecord, cct) == 18);
static_assert(offsetof(TestRecord, rows) == 20);
static_assert(offsetof(TestRecord, note) == 80);

extern const kit::DataType kRecordType;
extern const kit::DataType kOtherType;  // a type no form of the library edits
extern const kit::DataType* const kDataTypes[];
extern const kit::FunctionEntry kFunctions[];

// What the callbacks saw and do, reset by every fixture.
struct Calls {
  int count_calls = 0;
  int save_calls = 0;
  int yes_calls = 0;
  int version_calls = 0;
  int name_checks = 0;
  std::vector<std::string> checked_texts;
  int refusals_left = 0;           // name_check refuses (with its message box) this many times
  bool save_returns_code = false;  // save_record returns 32001 instead of using sfm_nextitem
};
Calls& calls();

std::string data_path(const char* file);

// The screen as the user saw it each time the kit waited for input, in front of the headless
// console that plays the script.
class ScreenLog final : public platform::Console {
 public:
  explicit ScreenLog(platform::HeadlessConsole& script);
  ~ScreenLog() override;
  ScreenLog(const ScreenLog&) = delete;
  ScreenLog& operator=(const ScreenLog&) = delete;

  struct Shot {
    std::vector<std::string> rows;
    platform::Cursor cursor;
    std::vector<platform::Cell> cells;  // row by row
    bool shows(const std::string& text) const;
    std::uint8_t attribute(int row, int col) const {
      return cells[static_cast<std::size_t>(row * platform::kScreenCols + col)].attribute;
    }
  };
  std::vector<Shot> shots;
  // How many of the shots show the text somewhere.
  int count_showing(const std::string& text) const;

  void present() override { script_.present(); }
  platform::InputEvent wait_event() override;
  bool key_ready() override { return script_.key_ready(); }
  platform::MouseState mouse_state() override { return script_.mouse_state(); }
  bool mouse_present() override { return script_.mouse_present(); }
  void set_mouse_enabled(bool enabled) override { script_.set_mouse_enabled(enabled); }
  int video_mode() override { return script_.video_mode(); }
  platform::MonotonicClock& clock() override { return script_.clock(); }

 private:
  platform::HeadlessConsole& script_;
};

// Every cell of the screen as text, row by row.
std::vector<std::string> screen_rows();
// The whole screen, characters and attributes.
std::vector<platform::Cell> screen_cells();

// The kit up on the headless console with the test help, text file and library.
class KitFixture {
 public:
  KitFixture();
  ~KitFixture();
  platform::HeadlessConsole console;
  ScreenLog log{console};
  kit::MemoryFile* help = nullptr;
  kit::MemoryFile* text = nullptr;
  kit::Library* library = nullptr;
  TestRecord record{};
  kit::DataArea area() { return kit::DataArea{&record, &kRecordType}; }
};

}  // namespace kit_test
