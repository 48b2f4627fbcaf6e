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

// The kit up on the headless console with the test help, text file and library.
class KitFixture {
 public:
  KitFixture();
  ~KitFixture();
  platform::HeadlessConsole console;
  kit::MemoryFile* help = nullptr;
  kit::MemoryFile* text = nullptr;
  kit::Library* library = nullptr;
  TestRecord record{};
  kit::DataArea area() { return kit::DataArea{&record, &kRecordType}; }
};

}  // namespace kit_test
