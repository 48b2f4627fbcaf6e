#pragma once

// Every field of the personality's records, each written once: its member, its width, how its
// value is read for its meaning, the words the screens, the report, the differences and the
// CSV give it, the rule a typed value must pass and its help topic. The report, the differences,
// the CSV and the forms' data areas read these tables; how each radio model keeps a field in its
// image is written per model in radio_model.h.
//
// Adding an option is one row here (and its member in personality.h), plus its place in the
// image of each model that keeps it, its item on the option screen and its help topic; tests
// hold the screens, the help file and the models' places to these rows.

#include <cstddef>
#include <span>

#include "personality/personality.h"

namespace personality {

// How a field's bytes are read for their meaning.
enum class Meaning {
  text,       // trailing blanks dropped
  frequency,  // MHz, by value; blank = not programmed
  tone,       // by value; NONE, blank and 0 alike
  number,     // by value; blank = 0
  flag,       // a byte, zero or not
  integer     // an int16 member
};

// The rule a typed value must pass, by the field it guards; editing binds each to its check.
enum class FieldCheck {
  none,
  label,        // A to Z, 0 to 9, blank and _
  frequency,    // within the band of the band split, on a 5 or 6.25 kHz raster
  tone,         // 0, or 55.0 to 260.0 Hz by 0.1
  scan_wait,    // 0.5 to 10.0 sec by 0.5
  look_back,    // 0.25 to 4.0 sec by 0.25
  scan_speed,   // 10 to 4000 msec
  rx_on_time,   // 50 to 200 msec
  rx_off_time,  // 100 to 3200 msec
  ps_delay      // 1 to 8 sec
};

struct FieldFacts {
  const char* member;  // as the record and the forms name it: "scan_wait"
  std::size_t offset;  // in its record
  std::size_t width;
  Meaning meaning;
  const char* label;  // the screen's label, also the differences' and the CSV's name: "Scan Wait"
  const char* unit;   // as the screen and the differences give it: "sec", "msec", "Hz" or ""
  // The report's words for the field: an option's text before the colon (nullptr: the option
  // list leaves it out) and after the value ("Hz." where the screen says "Hz"); a channel
  // field's column head (nullptr: none).
  const char* report_label;
  const char* report_unit;
  FieldCheck check;
  const char* help;     // the field's help topic in varnholt.hlp
  const char* initial;  // a new personality's value, as text; nullptr: set elsewhere
  // Two values that mean different things to every radio that keeps the field: a model keeps
  // the field when the images of the two differ.
  const char* probes[2];
  bool shown_only = false;  // the forms show it and never change it (the band split)
};

// A row's member, offset and width, written from the record itself.
#define VARNHOLT_FIELD(Record, field) #field, offsetof(Record, field), sizeof(Record::field)

// A frequency that every radio holds; a UHF personality is probed in its own band.
inline constexpr char kProbeFrequency[] = "155.0000";
inline constexpr char kProbeFrequencyUhf[] = "450.0000";

// clang-format off
// A channel's fields, in the report's column order. The report's words are the heads of its
// columns ("I" where the screen's label is "Tx I"; the label has no head of its own).
inline constexpr FieldFacts kChannelFields[] = {
  {VARNHOLT_FIELD(Channel, number),    Meaning::integer,   "Channel", "", "Channel", "", FieldCheck::none,      "",             nullptr, {"1", "2"}},
  {VARNHOLT_FIELD(Channel, label),     Meaning::text,      "Label",   "", nullptr,   "", FieldCheck::label,     "channel_label", nullptr, {"A", "B"}},
  {VARNHOLT_FIELD(Channel, tx_freq),   Meaning::frequency, "Tx Freq", "", "Tx Freq", "", FieldCheck::frequency, "tx_freq",      nullptr, {"", kProbeFrequency}},
  {VARNHOLT_FIELD(Channel, tx_vt),     Meaning::tone,      "Tx VT",   "", "Tx VT",   "", FieldCheck::none,      "tx_vt",        nullptr, {kToneNone, "100.0"}},
  {VARNHOLT_FIELD(Channel, tx_i_flag), Meaning::flag,      "Tx I",    "", "I",       "", FieldCheck::none,      "tx_i_flag",    nullptr, {"0", "1"}},
  {VARNHOLT_FIELD(Channel, rx_freq),   Meaning::frequency, "Rx Freq", "", "Rx Freq", "", FieldCheck::frequency, "rx_freq",      nullptr, {"", kProbeFrequency}},
  {VARNHOLT_FIELD(Channel, rx_vt),     Meaning::tone,      "Rx VT",   "", "Rx VT",   "", FieldCheck::none,      "rx_vt",        nullptr, {kToneNone, "100.0"}},
  {VARNHOLT_FIELD(Channel, rx_i_flag), Meaning::flag,      "Rx I",    "", "I",       "", FieldCheck::none,      "rx_i_flag",    nullptr, {"0", "1"}},
  {VARNHOLT_FIELD(Channel, c_flag),    Meaning::flag,      "C",       "", "C",       "", FieldCheck::none,      "c_flag",       nullptr, {"0", "1"}},
  {VARNHOLT_FIELD(Channel, s_flag),    Meaning::flag,      "S",       "", "S",       "", FieldCheck::none,      "s_flag",       nullptr, {"0", "1"}},
  {VARNHOLT_FIELD(Channel, l_flag),    Meaning::flag,      "L",       "", "L",       "", FieldCheck::none,      "l_flag",       nullptr, {"0", "1"}},
};

// The radio's general options, on the channel editor below the channels. The band split heads
// the report instead of standing in its option list.
inline constexpr FieldFacts kMainOptionFields[] = {
  {VARNHOLT_FIELD(PersonalityMain, band_split),      Meaning::text,    "Band Split",      "",    nullptr,           "",    FieldCheck::none, "band_split",      nullptr, {kBandSplitVhf, kBandSplitUhf}, true},
  {VARNHOLT_FIELD(PersonalityMain, cct),             Meaning::integer, "CCT",             "sec", "CCT",             "sec", FieldCheck::none, "cct",             "0", {"0", "60"}},
  {VARNHOLT_FIELD(PersonalityMain, tx_hang),         Meaning::flag,    "Tx Hang",         "",    "Tx Hang",         "",    FieldCheck::none, "tx_hang",         "0", {"0", "1"}},
  {VARNHOLT_FIELD(PersonalityMain, tx_lock),         Meaning::flag,    "Tx Lock",         "",    "Tx Lock",         "",    FieldCheck::none, "tx_lock",         "0", {"0", "1"}},
  {VARNHOLT_FIELD(PersonalityMain, mk_idle),         Meaning::flag,    "Mk Idle",         "",    "Mk Idle",         "",    FieldCheck::none, "mk_idle",         "0", {"0", "1"}},
  {VARNHOLT_FIELD(PersonalityMain, monitor_inhibit), Meaning::flag,    "Monitor Inhibit", "",    "Monitor Inhibit", "",    FieldCheck::none, "monitor_inhibit", "0", {"0", "1"}},
  {VARNHOLT_FIELD(PersonalityMain, beep_on),         Meaning::flag,    "Beep On",         "",    "Beep On",         "",    FieldCheck::none, "beep_on",         "1", {"0", "1"}},
};

// The scan options screen.
inline constexpr FieldFacts kScanFields[] = {
  {VARNHOLT_FIELD(ScanOptions, scan_wait),      Meaning::number, "Scan Wait",       "sec",  "Scan Wait",       "sec",  FieldCheck::scan_wait,  "scan_wait",      "4", {"1.0", "5.0"}},
  {VARNHOLT_FIELD(ScanOptions, look_back),      Meaning::number, "Look Back Time",  "sec",  "Look Back Time",  "sec",  FieldCheck::look_back,  "look_back",      "1", {"0.5", "2.0"}},
  {VARNHOLT_FIELD(ScanOptions, scan_enable_ch), Meaning::number, "Scan Enable Ch.", "",     "Scan Enable Ch.", "",     FieldCheck::none,       "scan_enable_ch", "0", {"0", "3"}},
  {VARNHOLT_FIELD(ScanOptions, scan_speed),     Meaning::number, "Scan Speed",      "msec", "Scan Speed",      "msec", FieldCheck::scan_speed, "scan_speed",     "100", {"100", "1000"}},
  {VARNHOLT_FIELD(ScanOptions, priority_ch),    Meaning::number, "Priority Ch.",    "",     "Priority Ch.",    "",     FieldCheck::none,       "priority_ch",    "0", {"0", "3"}},
  {VARNHOLT_FIELD(ScanOptions, scan_indicator), Meaning::flag,   "Scan Indicator",  "",     "Scan Indicator",  "",     FieldCheck::none,       "scan_indicator", "1", {"0", "1"}},
  {VARNHOLT_FIELD(ScanOptions, scan_in_pri),    Meaning::flag,   "Scan In Pri.",    "",     "Scan In Pri.",    "",     FieldCheck::none,       "scan_in_pri",    "0", {"0", "1"}},
  {VARNHOLT_FIELD(ScanOptions, tx_on_pri),      Meaning::flag,   "Tx On Pri.",      "",     "Tx On Pri.",      "",     FieldCheck::none,       "tx_on_pri",      "0", {"0", "1"}},
  {VARNHOLT_FIELD(ScanOptions, scan_with_vt),   Meaning::flag,   "Scan w / VT",     "",     "Scan w / VT",     "",     FieldCheck::none,       "scan_with_vt",   "1", {"0", "1"}},
};

// The power save options screen.
inline constexpr FieldFacts kPowerFields[] = {
  {VARNHOLT_FIELD(PowerSaveOptions, power_save),  Meaning::flag,   "Power Save",    "",     "Power Save",    "",     FieldCheck::none,        "power_save",  "0", {"0", "1"}},
  {VARNHOLT_FIELD(PowerSaveOptions, rx_on_time),  Meaning::number, "Rx On Time",    "msec", "Rx On Time",    "msec", FieldCheck::rx_on_time,  "rx_on_time",  "50", {"50", "150"}},
  {VARNHOLT_FIELD(PowerSaveOptions, rx_off_time), Meaning::number, "Rx Off Time",   "msec", "Rx Off Time",   "msec", FieldCheck::rx_off_time, "rx_off_time", "100", {"100", "1000"}},
  {VARNHOLT_FIELD(PowerSaveOptions, ps_delay),    Meaning::number, "PS Delay Time", "sec",  "PS Delay Time", "sec",  FieldCheck::ps_delay,    "ps_delay",    "5", {"1", "5"}},
};

// The VT tone options screen.
inline constexpr FieldFacts kToneFields[] = {
  {VARNHOLT_FIELD(ToneAB, tone_a), Meaning::number, "Tone A", "Hz", "Tone A", "Hz.", FieldCheck::tone, "tone_a", "  0.0", {"0.0", "100.0"}},
  {VARNHOLT_FIELD(ToneAB, tone_b), Meaning::number, "Tone B", "Hz", "Tone B", "Hz.", FieldCheck::tone, "tone_b", "  0.0", {"0.0", "100.0"}},
};
// clang-format on

// The option fields of one block of the personality, under the name the differences give them.
struct OptionGroup {
  const char* name;    // "Radio", "Power", "Scan", "Tones"
  std::size_t offset;  // of the block in the Personality
  std::span<const FieldFacts> fields;
};

// The options in the order the report lists them and the differences say them.
inline constexpr OptionGroup kOptionGroups[] = {
    {"Radio", offsetof(Personality, main), kMainOptionFields},
    {"Power", offsetof(Personality, power), kPowerFields},
    {"Scan", offsetof(Personality, scan), kScanFields},
    {"Tones", offsetof(Personality, tones), kToneFields},
};

// Every row's width fits its meaning: a flag is one byte, an integer an int16.
constexpr bool widths_fit(std::span<const FieldFacts> fields) {
  for (const FieldFacts& field : fields) {
    if (field.meaning == Meaning::flag && field.width != 1) return false;
    if (field.meaning == Meaning::integer && field.width != 2) return false;
  }
  return true;
}
static_assert(widths_fit(kChannelFields));
static_assert(widths_fit(kMainOptionFields));
static_assert(widths_fit(kScanFields));
static_assert(widths_fit(kPowerFields));
static_assert(widths_fit(kToneFields));

// The bytes of a field: a channel's (channel 1 to 16) or an option's (channel 0, `group_offset`
// the offset of its block).
constexpr std::size_t field_offset(const FieldFacts& field, std::size_t group_offset, int channel) {
  if (channel == 0) return group_offset + field.offset;
  return offsetof(Personality, main) + offsetof(PersonalityMain, channels) +
         static_cast<std::size_t>(channel - 1) * sizeof(Channel) + field.offset;
}

}  // namespace personality
