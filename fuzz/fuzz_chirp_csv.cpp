// The CHIRP channel list reader on text of any contents: it either refuses the file with a place
// in it, or gives channels that the editor's rules accept (each row taken numbered by its place,
// every other channel as the target had it, every remark on a line of the file), and the
// channels taken come back the same through the CHIRP writer.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "editing/chirp_csv.h"
#include "editing/validators.h"
#include "personality/text_field.h"

namespace {

using personality::field_text;

template <std::size_t N>
void check_field(const char (&field)[N]) {
  if (strnlen(field, N) >= N) __builtin_trap();
}

const std::vector<std::string> kTones = {" NONE", " 67.0", " 88.5", "100.0", "254.1"};

using Taken = std::tuple<std::string, std::string, std::string, std::string, std::string>;

// The channels with a receive frequency, in order: what a CHIRP file holds of them.
std::vector<Taken> held(const editing::ChirpChannels& read) {
  std::vector<Taken> channels;
  for (const personality::Channel& ch : read.channels) {
    if (field_text(ch.rx_freq).empty()) continue;
    channels.emplace_back(field_text(ch.label), field_text(ch.tx_freq), field_text(ch.rx_freq),
                          field_text(ch.tx_vt), field_text(ch.rx_vt));
  }
  return channels;
}

void read_against(std::string_view bytes, const char* band_split, bool new_file,
                  std::optional<std::string> from) {
  using namespace editing;
  personality::Personality target{};
  personality::personality_reset(target, "FUZZ.vhx", band_split);
  const ChirpRules rules{band_split, new_file, kTones, std::move(from)};
  const ChirpChannels read = read_chirp_csv(bytes, rules, target.main.channels);
  if (read.problem) {
    if (read.problem->line < 1 || read.problem->message.rfind("ERROR: ", 0) != 0) __builtin_trap();
    return;
  }
  int refused = 0;
  int last_line = 0;
  for (const ChirpRemark& remark : read.remarks) {
    if (remark.where.line <= last_line) __builtin_trap();
    last_line = remark.where.line;
    refused += remark.refused ? 1 : 0;
  }
  if (refused != read.refused) __builtin_trap();
  const char* band = read.band_split.c_str();
  for (std::size_t i = 0; i < kChannelCount; ++i) {
    const personality::Channel& ch = read.channels[i];
    check_field(ch.label);
    check_field(ch.tx_freq);
    check_field(ch.rx_freq);
    check_field(ch.tx_vt);
    check_field(ch.rx_vt);
    if (!read.taken[i]) {
      if (std::memcmp(&ch, &target.main.channels[i], sizeof ch) != 0) __builtin_trap();
      continue;
    }
    if (ch.number != static_cast<int>(i + 1) || field_text(ch.rx_freq).empty() ||
        name_refusal(ch.label) != nullptr || frequency_refusal(ch.tx_freq, band) != nullptr ||
        frequency_refusal(ch.rx_freq, band) != nullptr) {
      __builtin_trap();
    }
    for (const std::string_view tone : {field_text(ch.tx_vt), field_text(ch.rx_vt)}) {
      if (std::find(kTones.begin(), kTones.end(), tone) == kTones.end()) __builtin_trap();
    }
  }
  personality::Personality p = target;
  personality::set_field(p.main.band_split, read.band_split);
  std::memcpy(p.main.channels, read.channels.data(), sizeof p.main.channels);
  const ChirpRules again_rules{read.band_split, false, kTones, std::nullopt};
  const ChirpChannels again = read_chirp_csv(chirp_csv(p).csv, again_rules, target.main.channels);
  if (held(read).empty()) return;  // a file of no rows is refused as such
  if (again.problem || again.refused != 0 || held(again) != held(read)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  read_against(bytes, personality::kBandSplitVhf, false, std::nullopt);
  read_against(bytes, personality::kBandSplitUhf, true, std::nullopt);
  read_against(bytes, personality::kBandSplitVhf, false, "2");
  return 0;
}
