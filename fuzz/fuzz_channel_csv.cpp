// The channel CSV reader on text of any contents: it either refuses with a place in the file or
// gives 16 channels whose every text ends inside its field and that the editor's rules accept,
// and what it gives is read back the same once written.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "editing/channel_csv.h"
#include "editing/validators.h"
#include "personality/text_field.h"

namespace {

template <std::size_t N>
void check_field(const char (&field)[N]) {
  if (strnlen(field, N) >= N) __builtin_trap();
}

// One reading of the bytes against the band of `band_split`.
void read_against(std::string_view bytes, const char* band_split) {
  using namespace editing;
  const CsvRules rules{band_split, {" NONE", " 67.0", "100.0", "254.1"}};
  const CsvChannels read = read_channels_csv(bytes, rules);
  if (read.problem) {
    if (read.problem->line < 1 || read.problem->message.rfind("ERROR: ", 0) != 0) __builtin_trap();
    return;
  }
  personality::Personality p{};
  personality::personality_reset(p, "FUZZ.vhx", band_split);
  bool numbers[personality::PersonalityMain::kChannelCount + 1] = {};
  for (int i = 0; i < personality::PersonalityMain::kChannelCount; ++i) {
    const personality::Channel& ch = read.channels[i];
    if (ch.number < 1 || ch.number > personality::PersonalityMain::kChannelCount ||
        numbers[ch.number]) {
      __builtin_trap();
    }
    numbers[ch.number] = true;
    check_field(ch.label);
    check_field(ch.tx_freq);
    check_field(ch.rx_freq);
    check_field(ch.tx_vt);
    check_field(ch.rx_vt);
    if (name_refusal(ch.label) != nullptr || frequency_refusal(ch.tx_freq, band_split) != nullptr ||
        frequency_refusal(ch.rx_freq, band_split) != nullptr) {
      __builtin_trap();
    }
    p.main.channels[i] = ch;
  }
  const CsvChannels again = read_channels_csv(channels_csv(p), rules);
  if (again.problem || std::memcmp(&again.channels, &read.channels, sizeof read.channels) != 0) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  read_against(bytes, personality::kBandSplitVhf);
  read_against(bytes, personality::kBandSplitUhf);
  return 0;
}
