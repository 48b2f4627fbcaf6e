// CHIRP's CSV written from the sixteen channels: its newer column set, filled as CHIRP fills the
// cells a channel does not use, so that CHIRP's own reader takes the file.

#include <array>
#include <string>
#include <vector>

#include "editing/chirp_columns.h"
#include "editing/chirp_csv.h"
#include "personality/text_field.h"
#include "platform/utf8_cp437.h"

namespace editing {
namespace {

using namespace chirp;
using personality::Channel;
using personality::field_text;

// A tone cell: the tone text without its blanks, empty for no tone.
std::string_view tone_cell(std::string_view tone_text) {
  const std::string_view tone = personality::without_blanks_around(tone_text);
  if (tone.empty() || equal_ignoring_case(tone, "NONE")) return {};
  const std::optional<Scaled> value = scaled(tone, 2);
  if (value && value->value == 0) return {};
  return tone;
}

// A frequency field in Hz (0 when empty or not a number).
std::int64_t hertz_of_field(std::string_view text) {
  const std::optional<Scaled> mhz = scaled(personality::without_blanks_around(text), 6);
  return mhz ? mhz->value : 0;
}

constexpr std::string_view kUnusedTone = "88.5";  // what CHIRP writes in a tone cell not in use

// The usual repeater split of the band a receive frequency lies in: 600 kHz on 2 m, 5 MHz on
// 70 cm; 0 elsewhere.
std::int64_t usual_split(std::int64_t rx) {
  if (rx >= 144 * kHzPerMHz && rx <= 148 * kHzPerMHz) return 600'000;
  if (rx >= 420 * kHzPerMHz && rx <= 450 * kHzPerMHz) return 5 * kHzPerMHz;
  return 0;
}

std::string chirp_row(const Channel& channel, int location) {
  std::array<std::string, kColumnCount> cells;
  const std::int64_t rx = hertz_of_field(field_text(channel.rx_freq));
  const std::int64_t tx = hertz_of_field(field_text(channel.tx_freq));
  cells[kLocation] = std::to_string(location);
  cells[kName] =
      platform::cp437_to_utf8(personality::without_trailing_blanks(field_text(channel.label)));
  cells[kFrequency] = text_of_hertz(rx, 6);
  cells[kOffset] = "0.000000";
  if (tx == 0) {
    cells[kDuplex] = "off";
  } else if (tx != rx) {
    const std::int64_t split = usual_split(rx);
    if (split != 0 && (tx - rx == split || rx - tx == split)) {
      cells[kDuplex] = tx > rx ? "+" : "-";
      cells[kOffset] = text_of_hertz(split, 6);
    } else {
      cells[kDuplex] = "split";
      cells[kOffset] = text_of_hertz(tx, 6);
    }
  }
  const std::string_view tx_tone = tone_cell(field_text(channel.tx_vt));
  const std::string_view rx_tone = tone_cell(field_text(channel.rx_vt));
  cells[kRToneFreq] = kUnusedTone;
  cells[kCToneFreq] = kUnusedTone;
  cells[kCrossMode] = "Tone->Tone";
  if (!tx_tone.empty() && rx_tone.empty()) {
    cells[kTone] = "Tone";
    cells[kRToneFreq] = tx_tone;
  } else if (!tx_tone.empty() && tx_tone == rx_tone) {
    cells[kTone] = "TSQL";
    cells[kCToneFreq] = tx_tone;
  } else if (!tx_tone.empty()) {
    cells[kTone] = "Cross";
    cells[kRToneFreq] = tx_tone;
    cells[kCToneFreq] = rx_tone;
  } else if (!rx_tone.empty()) {
    cells[kTone] = "Cross";
    cells[kCrossMode] = "->Tone";
    cells[kCToneFreq] = rx_tone;
  }
  cells[kDtcsCode] = "023";
  cells[kDtcsPolarity] = "NN";
  cells[kRxDtcsCode] = "023";
  cells[kMode] = "FM";
  // 6.25 kHz where only that raster holds the frequency, else 5 kHz.
  const bool only_6250 = rx % 6250 == 0 && rx % 5000 != 0;
  cells[kTStep] = only_6250 ? "6.25" : "5.00";
  std::string line;
  for (int c = 0; c < kColumnCount; ++c) {
    if (!kColumns[c].written) continue;
    append_csv_cell(line, cells[c], c == kName ? FormulaGuard::mark : FormulaGuard::none);
  }
  return line;
}

bool is_cleared(const Channel& channel, int place) {
  const std::string_view label = personality::without_trailing_blanks(field_text(channel.label));
  return field_text(channel.tx_freq).find_first_not_of(' ') == std::string_view::npos &&
         (label.empty() || label == "CHAN " + std::to_string(place)) &&
         tone_cell(field_text(channel.tx_vt)).empty() &&
         tone_cell(field_text(channel.rx_vt)).empty();
}

}  // namespace

ChirpExport chirp_csv(const personality::Personality& p) {
  ChirpExport result;
  std::string header;
  for (const ColumnName& column : kColumns) {
    if (column.written) append_csv_cell(header, column.name);
  }
  result.csv = header + "\n";
  std::vector<std::string> not_held;
  bool flags = false;
  for (int i = 0; i < static_cast<int>(kChannelCount); ++i) {
    const Channel& channel = p.main.channels[i];
    if (hertz_of_field(field_text(channel.rx_freq)) == 0) {
      // A CHIRP row is its receive frequency: a channel without one cannot be written.
      if (!is_cleared(channel, i + 1)) {
        not_held.push_back("channel " + std::to_string(i + 1) +
                           " (no receive frequency; the channels after it move up)");
      }
      continue;
    }
    if (channel.number != i + 1) {
      not_held.push_back("channel " + std::to_string(i + 1) + "'s number " +
                         std::to_string(channel.number));
    }
    flags = flags || channel.c_flag != 0 || channel.s_flag != 0 || channel.l_flag != 0 ||
            channel.tx_i_flag != 0 || channel.rx_i_flag != 0;
    result.csv += chirp_row(channel, i + 1) + "\n";
  }
  if (flags) not_held.insert(not_held.begin(), "the channel flags (C, S, L, Tx I, Rx I)");
  if (!not_held.empty()) result.not_held = "not held by a CHIRP file: " + joined(not_held, "; ");
  return result;
}

}  // namespace editing
