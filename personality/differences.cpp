#include "personality/differences.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

#include "personality/text_field.h"

namespace personality {
namespace {

// How a field's bytes are read for their meaning.
enum class Meaning {
  text,       // trailing blanks dropped
  frequency,  // MHz, by value; blank = not programmed
  tone,       // by value; NONE, blank and 0 alike
  number,     // by value; blank = 0
  flag,       // zero or not
  integer     // an int16 member
};

// A field's bytes as read from the record: a text, or an integer for flags and int16 members.
struct Raw {
  std::string_view text;
  int integer = 0;
};

struct Field {
  const char* name;
  Meaning meaning;
  const char* unit;
  // Two values that mean different things to every radio that keeps the field: a model keeps
  // the field when the images of the two differ.
  const char* probes[2];
  Raw (*read)(const Personality& p, int channel);
  void (*write)(Personality& p, int channel, const char* value);
  void (*copy)(Personality& to, const Personality& from, int channel);
};

// ---- reading, writing and copying one member, of a channel or of an option block ----

template <std::size_t N>
Raw raw_of(const char (&field)[N]) {
  return Raw{field_text(field), 0};
}
Raw raw_of(std::uint8_t flag) { return Raw{{}, flag}; }
Raw raw_of(std::int16_t number) { return Raw{{}, number}; }

template <std::size_t N>
void write_value(char (&field)[N], const char* value) {
  set_field(field, value);
}
template <typename Integer>
void write_value(Integer& field, const char* value) {
  field = static_cast<Integer>(integer_of(std::string_view(value)));
}

template <auto member>
Raw read_channel(const Personality& p, int channel) {
  return raw_of(p.main.channels[channel - 1].*member);
}
template <auto member>
void write_channel(Personality& p, int channel, const char* value) {
  write_value(p.main.channels[channel - 1].*member, value);
}
template <auto member>
void copy_channel(Personality& to, const Personality& from, int channel) {
  auto& field = to.main.channels[channel - 1].*member;
  std::memcpy(&field, &(from.main.channels[channel - 1].*member), sizeof field);
}

template <auto block, auto member>
Raw read_option(const Personality& p, int) {
  return raw_of(p.*block.*member);
}
template <auto block, auto member>
void write_option(Personality& p, int, const char* value) {
  write_value(p.*block.*member, value);
}
template <auto block, auto member>
void copy_option(Personality& to, const Personality& from, int) {
  auto& field = to.*block.*member;
  std::memcpy(&field, &(from.*block.*member), sizeof field);
}

template <auto member>
constexpr Field channel_field(const char* name, Meaning meaning, const char* probe_a,
                              const char* probe_b) {
  return Field{name,
               meaning,
               "",
               {probe_a, probe_b},
               read_channel<member>,
               write_channel<member>,
               copy_channel<member>};
}
template <auto block, auto member>
constexpr Field option_field(const char* name, Meaning meaning, const char* unit,
                             const char* probe_a, const char* probe_b) {
  return Field{name,
               meaning,
               unit,
               {probe_a, probe_b},
               read_option<block, member>,
               write_option<block, member>,
               copy_option<block, member>};
}

// A frequency that every radio holds; a UHF personality is probed in its own band.
constexpr char kProbeFrequency[] = "155.0000";
constexpr char kProbeFrequencyUhf[] = "450.0000";

// The report's columns, in its order.
constexpr Field kChannelFields[] = {
    channel_field<&Channel::number>("Channel", Meaning::integer, "1", "2"),
    channel_field<&Channel::label>("Label", Meaning::text, "A", "B"),
    channel_field<&Channel::tx_freq>("Tx Freq", Meaning::frequency, "", kProbeFrequency),
    channel_field<&Channel::tx_vt>("Tx VT", Meaning::tone, kToneNone, "100.0"),
    channel_field<&Channel::tx_i_flag>("Tx I", Meaning::flag, "0", "1"),
    channel_field<&Channel::rx_freq>("Rx Freq", Meaning::frequency, "", kProbeFrequency),
    channel_field<&Channel::rx_vt>("Rx VT", Meaning::tone, kToneNone, "100.0"),
    channel_field<&Channel::rx_i_flag>("Rx I", Meaning::flag, "0", "1"),
    channel_field<&Channel::c_flag>("C", Meaning::flag, "0", "1"),
    channel_field<&Channel::s_flag>("S", Meaning::flag, "0", "1"),
    channel_field<&Channel::l_flag>("L", Meaning::flag, "0", "1"),
};

struct OptionGroup {
  const char* name;
  std::span<const Field> fields;
};

constexpr auto kMain = &Personality::main;
constexpr auto kScan = &Personality::scan;
constexpr auto kPower = &Personality::power;
constexpr auto kTones = &Personality::tones;

// The options as the report lists them, with the option screens' labels and units.
constexpr Field kRadioFields[] = {
    option_field<kMain, &PersonalityMain::band_split>("Band Split", Meaning::text, "", kBandSplitVhf, kBandSplitUhf),
    option_field<kMain, &PersonalityMain::cct>("CCT", Meaning::integer, "sec", "0", "60"),
    option_field<kMain, &PersonalityMain::tx_hang>("Tx Hang", Meaning::flag, "", "0", "1"),
    option_field<kMain, &PersonalityMain::tx_lock>("Tx Lock", Meaning::flag, "", "0", "1"),
    option_field<kMain, &PersonalityMain::mk_idle>("Mk Idle", Meaning::flag, "", "0", "1"),
    option_field<kMain, &PersonalityMain::monitor_inhibit>("Monitor Inhibit", Meaning::flag, "", "0", "1"),
    option_field<kMain, &PersonalityMain::beep_on>("Beep On", Meaning::flag, "", "0", "1"),
};
constexpr Field kPowerFields[] = {
    option_field<kPower, &PowerSaveOptions::power_save>("Power Save", Meaning::flag, "", "0", "1"),
    option_field<kPower, &PowerSaveOptions::rx_on_time>("Rx On Time", Meaning::number, "msec", "50", "150"),
    option_field<kPower, &PowerSaveOptions::rx_off_time>("Rx Off Time", Meaning::number, "msec", "100", "1000"),
    option_field<kPower, &PowerSaveOptions::ps_delay>("PS Delay Time", Meaning::number, "sec", "1", "5"),
};
constexpr Field kScanFields[] = {
    option_field<kScan, &ScanOptions::scan_wait>("Scan Wait", Meaning::number, "sec", "1.0", "5.0"),
    option_field<kScan, &ScanOptions::look_back>("Look Back Time", Meaning::number, "sec", "0.5", "2.0"),
    option_field<kScan, &ScanOptions::scan_enable_ch>("Scan Enable Ch.", Meaning::number, "", "0", "3"),
    option_field<kScan, &ScanOptions::scan_speed>("Scan Speed", Meaning::number, "msec", "100", "1000"),
    option_field<kScan, &ScanOptions::priority_ch>("Priority Ch.", Meaning::number, "", "0", "3"),
    option_field<kScan, &ScanOptions::scan_indicator>("Scan Indicator", Meaning::flag, "", "0", "1"),
    option_field<kScan, &ScanOptions::scan_in_pri>("Scan In Pri.", Meaning::flag, "", "0", "1"),
    option_field<kScan, &ScanOptions::tx_on_pri>("Tx On Pri.", Meaning::flag, "", "0", "1"),
    option_field<kScan, &ScanOptions::scan_with_vt>("Scan w / VT", Meaning::flag, "", "0", "1"),
};
constexpr Field kToneFields[] = {
    option_field<kTones, &ToneAB::tone_a>("Tone A", Meaning::number, "Hz", "0.0", "100.0"),
    option_field<kTones, &ToneAB::tone_b>("Tone B", Meaning::number, "Hz", "0.0", "100.0"),
};

constexpr OptionGroup kOptionGroups[] = {
    {"Radio", kRadioFields},
    {"Power", kPowerFields},
    {"Scan", kScanFields},
    {"Tones", kToneFields},
};

// ---- meaning and words ----

// Millionths, so that 150.00625 MHz and a 4.5 s wait compare exactly.
std::int64_t value_of(std::string_view text) {
  return std::llround(number_of(text) * 1e6);
}

bool same_meaning(Meaning meaning, const Raw& a, const Raw& b) {
  switch (meaning) {
    case Meaning::text:
      return without_trailing_blanks(a.text) == without_trailing_blanks(b.text);
    case Meaning::frequency:
    case Meaning::tone:
    case Meaning::number:
      return value_of(a.text) == value_of(b.text);
    case Meaning::flag:
      return (a.integer != 0) == (b.integer != 0);
    case Meaning::integer:
      return a.integer == b.integer;
  }
  return true;
}

std::string shown(Meaning meaning, const Raw& raw) {
  switch (meaning) {
    case Meaning::text: {
      const std::string_view text = without_trailing_blanks(raw.text);
      return text.empty() ? "(blank)" : std::string(text);
    }
    case Meaning::tone:
      if (value_of(raw.text) == 0) return "NONE";
      return std::string(without_blanks_around(raw.text));
    case Meaning::frequency:
    case Meaning::number: {
      const std::string_view text = without_blanks_around(raw.text);
      return text.empty() ? "(blank)" : std::string(text);
    }
    case Meaning::flag:
      return raw.integer != 0 ? "ON" : "OFF";
    case Meaning::integer:
      return std::to_string(raw.integer);
  }
  return {};
}

// Calls `visit(field, channel, group)` for every field in the order of the differences.
template <typename Visit>
void for_each_field(Visit visit) {
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    const std::string group = "Ch " + std::to_string(channel);
    for (const Field& field : kChannelFields) visit(field, channel, group);
  }
  for (const OptionGroup& group : kOptionGroups) {
    for (const Field& field : group.fields) visit(field, 0, std::string(group.name));
  }
}

std::string padded(std::string_view text, std::size_t width) {
  std::string out(text);
  out.append(out.size() < width ? width - out.size() : 1, ' ');
  return out;
}

// Why a model moves a frequency: its raster.
std::string step_note(ImageModel model, const Raw& frequency) {
  const RadioModel& constants = radio_model(model);
  if (constants.step_rule == StepRule::per_channel) return "this radio steps 5 or 6.25 kHz";
  const bool uhf = number_of(frequency.text) >= 400.0;
  const std::int64_t step = uhf ? constants.step_uhf : constants.step_vhf;  // 10 Hz units
  char kilohertz[16];
  std::snprintf(kilohertz, sizeof kilohertz, "%g", static_cast<double>(step) / 100.0);
  return std::string("this radio steps ") + kilohertz + " kHz on " + (uhf ? "UHF" : "VHF");
}

// Whether a model keeps a field at all: the two probe values give two different images (the
// model has bits for it). Every channel record lies alike in an image, so one channel tells.
bool model_keeps(ImageModel model, const Field& field, int channel, const Personality& p,
                 const ToneTable& tones) {
  const bool uhf = field_text(p.main.band_split) == kBandSplitUhf;
  Personality probe = p;
  std::vector<std::uint8_t> images[2];
  for (int which = 0; which < 2; ++which) {
    const char* value = field.probes[which];
    if (field.meaning == Meaning::frequency && which == 1 && uhf) value = kProbeFrequencyUhf;
    field.write(probe, channel, value);
    images[which] = encode_image(model, probe, tones);
  }
  return images[0] != images[1];
}

}  // namespace

std::vector<Difference> differences(const Personality& a, const Personality& b) {
  std::vector<Difference> found;
  for_each_field([&](const Field& field, int channel, const std::string& group) {
    const Raw before = field.read(a, channel);
    const Raw after = field.read(b, channel);
    if (same_meaning(field.meaning, before, after)) return;
    found.push_back(Difference{channel, group, field.name, shown(field.meaning, before),
                               shown(field.meaning, after), field.unit, ""});
  });
  return found;
}

std::string describe(const Difference& difference) {
  std::string line = padded(difference.group, 7) + padded(difference.field, 12) +
                     difference.before + " -> " + difference.after;
  if (!difference.unit.empty()) line += " " + difference.unit;
  if (!difference.note.empty()) line += "  (" + difference.note + ")";
  return line;
}

ModelView model_view(ImageModel model, const Personality& p, const ToneTable& tones) {
  // What a read gives back: the image decoded into a cleared personality, as the read-radio
  // command does.
  Personality read_back{};
  decode_image(model, encode_image(model, p, tones), tones, read_back);

  ModelView view{p, {}, {}};
  std::vector<const Field*> kept;  // a channel field probed on channel 1 stands for all 16
  for_each_field([&](const Field& field, int channel, const std::string&) {
    if (channel > 1 || &field == &kChannelFields[0]) return;
    if (model_keeps(model, field, channel, p, tones)) kept.push_back(&field);
  });

  bool renumbered = false;
  for_each_field([&](const Field& field, int channel, const std::string& group) {
    // No radio keeps a channel's number: a read numbers the channels by their places, 1 to 16.
    // Said only when a number is not its place, as nothing changes otherwise.
    if (&field == &kChannelFields[0]) {
      if (!same_meaning(field.meaning, field.read(p, channel), field.read(read_back, channel))) {
        renumbered = true;
      }
      field.copy(view.held, read_back, channel);
      return;
    }
    if (std::ranges::find(kept, &field) == kept.end()) {
      if (std::ranges::find(view.not_stored, field.name) == view.not_stored.end()) {
        view.not_stored.emplace_back(field.name);
      }
      return;
    }
    field.copy(view.held, read_back, channel);
    const Raw typed = field.read(p, channel);
    const Raw held = field.read(read_back, channel);
    if (same_meaning(field.meaning, typed, held)) return;
    Difference change{channel, group, field.name, shown(field.meaning, typed),
                      shown(field.meaning, held), field.unit, ""};
    if (field.meaning == Meaning::frequency) change.note = step_note(model, typed);
    view.changes.push_back(std::move(change));
  });
  if (renumbered) view.not_stored.insert(view.not_stored.begin(), kChannelFields[0].name);
  return view;
}

std::string not_stored_line(const std::vector<std::string>& not_stored) {
  if (not_stored.empty()) return "";
  std::string line = "Not stored by this radio: ";
  for (std::size_t i = 0; i < not_stored.size(); ++i) {
    if (i != 0) line += ", ";
    line += not_stored[i];
  }
  return line;
}

}  // namespace personality
