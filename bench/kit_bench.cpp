// The form library loader and one key in a large form, on the headless console.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/kit.h"
#include "platform/headless_console.h"

namespace {

// A data area of the size of the channel editor's: 16 rows of ten members.
struct Row {
  char label[9];
  char tx_freq[10];
  char tx_vt[6];
  std::uint8_t tx_i;
  char rx_freq[10];
  char rx_vt[6];
  std::uint8_t rx_i;
  std::uint8_t c;
  std::uint8_t s;
  std::uint8_t l;
};
struct Area {
  char name[13];
  Row rows[16];
};

constexpr std::size_t kStride = sizeof(Row);
constexpr kit::Member kMembers[] = {
    {"name", 0, 13, kit::MemberKind::text},
    {"rows[].label", offsetof(Area, rows) + offsetof(Row, label), 9, kit::MemberKind::text, 16,
     kStride},
    {"rows[].tx_freq", offsetof(Area, rows) + offsetof(Row, tx_freq), 10, kit::MemberKind::text, 16,
     kStride},
    {"rows[].tx_vt", offsetof(Area, rows) + offsetof(Row, tx_vt), 6, kit::MemberKind::text, 16,
     kStride},
    {"rows[].tx_i", offsetof(Area, rows) + offsetof(Row, tx_i), 1, kit::MemberKind::flag, 16,
     kStride},
    {"rows[].rx_freq", offsetof(Area, rows) + offsetof(Row, rx_freq), 10, kit::MemberKind::text, 16,
     kStride},
    {"rows[].rx_vt", offsetof(Area, rows) + offsetof(Row, rx_vt), 6, kit::MemberKind::text, 16,
     kStride},
    {"rows[].rx_i", offsetof(Area, rows) + offsetof(Row, rx_i), 1, kit::MemberKind::flag, 16,
     kStride},
    {"rows[].c", offsetof(Area, rows) + offsetof(Row, c), 1, kit::MemberKind::flag, 16, kStride},
    {"rows[].s", offsetof(Area, rows) + offsetof(Row, s), 1, kit::MemberKind::flag, 16, kStride},
    {"rows[].l", offsetof(Area, rows) + offsetof(Row, l), 1, kit::MemberKind::flag, 16, kStride},
};
const kit::DataType kType{"area", kMembers, std::size(kMembers)};
const kit::DataType* const kTypes[] = {&kType, nullptr};

int check(kit::CallContext&) {
  return kit::kAccept;
}
const kit::FunctionEntry kFunctions[] = {{"check", check}, {nullptr, nullptr}};

// A library of `forms` forms of 16 rows of ten fields, each with a screen block of box glyphs,
// and a menu.
std::string large_library(int forms = 1) {
  std::string text;
  for (int form = 0; form < forms; ++form) {
    const std::string name = "form" + std::to_string(form);
    text += "[forms." + name + "]\ndata = \"area\"\nshadow = true\nkeys = { F2 = \"check\" }\n";
    text += "screen = '''\n╔" + std::string();
    for (int i = 0; i < 76; ++i) text += "═";
    text += "╗\n";
    for (int row = 0; row < 20; ++row) {
      text += "║ Label    Tx Freq   Tx VT I Rx Freq   Rx VT I C S L";
      text += std::string(24, ' ');
      text += "║\n";
    }
    text += "╚";
    for (int i = 0; i < 76; ++i) text += "═";
    text += "╝\n'''\n";
    text += "[[forms." + name + ".items]]\ntext = \"name\"\nat = [1, 60]\ncheck = \"check\"\n";
    text += "[[forms." + name + ".items]]\nrepeat = 16\nitems = [\n";
    text += "  { text = \"rows[{i}].label\", at = [2, 2], check = \"check\" },\n";
    text += "  { text = \"rows[{i}].tx_freq\", at = [2, 11], check = \"check\" },\n";
    text +=
        "  { choice = \"rows[{i}].tx_vt\", at = [2, 21], choices = [\" NONE\", \"  1A\", \"  1B\"] "
        "},\n";
    text += "  { flag = \"rows[{i}].tx_i\", at = [2, 27], show = \"X\" },\n";
    text += "  { text = \"rows[{i}].rx_freq\", at = [2, 29], check = \"check\" },\n";
    text +=
        "  { choice = \"rows[{i}].rx_vt\", at = [2, 39], choices = [\" NONE\", \"  1A\", \"  1B\"] "
        "},\n";
    text += "  { flag = \"rows[{i}].rx_i\", at = [2, 45], show = \"X\" },\n";
    text += "  { flag = \"rows[{i}].c\", at = [2, 47], show = \"X\" },\n";
    text += "  { flag = \"rows[{i}].s\", at = [2, 49], show = \"X\" },\n";
    text += "  { flag = \"rows[{i}].l\", at = [2, 51], show = \"X\" },\n";
    text += "]\n";
  }
  text += "[menus.main]\nentries = [\n";
  for (int entry = 0; entry < 9; ++entry) {
    text += "  { text = \"Entry " + std::to_string(entry) + "\", call = \"check\" },\n";
  }
  text += "]\n";
  return text;
}

const kit::LoadCheck kCheck{kFunctions, kTypes, nullptr, nullptr};

void BM_LoadLargeLibrary(benchmark::State& state) {
  const std::string text = large_library(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    kit::Library* library = kit::dl_open_text(text, "large.vvd", &kCheck);
    if (library == nullptr) {
      state.SkipWithError(kit::last_error().c_str());
      return;
    }
    kit::dl_close(library);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadLargeLibrary)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

// Fetching the 16-row form and freeing it again: the fields were joined to their members when
// the library was loaded, so a fetch copies them.
void BM_FetchLargeForm(benchmark::State& state) {
  kit::Library* library = kit::dl_open_text(large_library(), "large.vvd", &kCheck);
  if (library == nullptr) {
    state.SkipWithError(kit::last_error().c_str());
    return;
  }
  Area area{};
  for (auto _ : state) {
    kit::Form* form =
        kit::dl_fmget("form0", kit::DataArea{&area, &kType}, kFunctions, nullptr, library);
    benchmark::DoNotOptimize(form);
    kit::fm_free(form);
  }
  kit::dl_close(library);
}
BENCHMARK(BM_FetchLargeForm)->Unit(benchmark::kMicrosecond);

// Keys into the 16-row form: each run of the form takes a script of Tabs, letters and Spaces
// and a last Esc, with the form drawn and presented after every key.
void BM_OneKeyInLargeForm(benchmark::State& state) {
  platform::HeadlessConsole console;
  kit::vv_init();
  kit::Library* library = kit::dl_open_text(large_library(), "large.vvd", &kCheck);
  if (library == nullptr) {
    state.SkipWithError(kit::last_error().c_str());
    return;
  }
  Area area{};
  kit::Form* form =
      kit::dl_fmget("form0", kit::DataArea{&area, &kType}, kFunctions, nullptr, library);
  constexpr int kKeysPerRun = 300;
  const platform::Key a = *platform::key_for_character('A');
  for (auto _ : state) {
    for (int i = 0; i < kKeysPerRun - 1; ++i) {
      console.push_key(i % 3 == 0 ? platform::keys::kTab : i % 3 == 1 ? a : platform::keys::kSpace);
    }
    console.push_key(platform::keys::kEsc);
    benchmark::DoNotOptimize(kit::fm_proc(0, form));
  }
  state.counters["per_key"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kKeysPerRun,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  kit::fm_free(form);
  kit::dl_close(library);
  kit::vv_exit();
}
BENCHMARK(BM_OneKeyInLargeForm)->Unit(benchmark::kMillisecond);

}  // namespace
