#include "personality/differences.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

#include "personality/field_table.h"
#include "personality/text_field.h"

namespace personality {
namespace {

// A field's bytes as read from the record: a text, or an integer for flags and int16 members.
struct Raw {
  std::string_view text;
  int integer = 0;
};

// One row of the field tables where it lies: the channel's (1 to 16) or, for channel 0, in the
// block at `block`.
struct Place {
  const FieldFacts& field;
  std::size_t block;
  int channel;

  std::size_t offset() const { return field_offset(field, block, channel); }

  Raw read(const Personality& p) const {
    const char* bytes = reinterpret_cast<const char*>(&p) + offset();
    switch (field.meaning) {
      case Meaning::flag:
        return Raw{{}, static_cast<std::uint8_t>(bytes[0])};
      case Meaning::integer: {
        std::int16_t number = 0;
        std::memcpy(&number, bytes, sizeof number);
        return Raw{{}, number};
      }
      default:
        return Raw{std::string_view(bytes, strnlen(bytes, field.width)), 0};
    }
  }

  // Texts are cut to the field and zero-filled; flags and integers as atoi reads the value.
  void write(Personality& p, const char* value) const {
    char* bytes = reinterpret_cast<char*>(&p) + offset();
    switch (field.meaning) {
      case Meaning::flag:
        bytes[0] = static_cast<char>(integer_of(std::string_view(value)));
        return;
      case Meaning::integer: {
        const auto number = static_cast<std::int16_t>(integer_of(std::string_view(value)));
        std::memcpy(bytes, &number, sizeof number);
        return;
      }
      default: {
        const std::size_t length = std::min(std::strlen(value), field.width - 1);
        std::memcpy(bytes, value, length);
        std::memset(bytes + length, 0, field.width - length);
      }
    }
  }

  void copy(Personality& to, const Personality& from) const {
    std::memcpy(reinterpret_cast<char*>(&to) + offset(),
                reinterpret_cast<const char*>(&from) + offset(), field.width);
  }
};

const FieldFacts& kChannelNumber = kChannelFields[0];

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

// Calls `visit(place, group)` for every field in the order of the differences.
template <typename Visit>
void for_each_field(Visit visit) {
  for (int channel = 1; channel <= PersonalityMain::kChannelCount; ++channel) {
    const std::string group = "Ch " + std::to_string(channel);
    for (const FieldFacts& field : kChannelFields) visit(Place{field, 0, channel}, group);
  }
  for (const OptionGroup& group : kOptionGroups) {
    for (const FieldFacts& field : group.fields) {
      visit(Place{field, group.offset, 0}, std::string(group.name));
    }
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
bool model_keeps(ImageModel model, const Place& place, const Personality& p,
                 const ToneTable& tones) {
  const FieldFacts& field = place.field;
  const bool uhf = field_text(p.main.band_split) == kBandSplitUhf;
  Personality probe = p;
  std::vector<std::uint8_t> images[2];
  for (int which = 0; which < 2; ++which) {
    const char* value = field.probes[which];
    if (field.meaning == Meaning::frequency && which == 1 && uhf) value = kProbeFrequencyUhf;
    place.write(probe, value);
    images[which] = encode_image(model, probe, tones);
  }
  return images[0] != images[1];
}

}  // namespace

std::vector<Difference> differences(const Personality& a, const Personality& b) {
  std::vector<Difference> found;
  for_each_field([&](const Place& place, const std::string& group) {
    const FieldFacts& field = place.field;
    const Raw before = place.read(a);
    const Raw after = place.read(b);
    if (same_meaning(field.meaning, before, after)) return;
    found.push_back(Difference{place.channel, group, field.label, shown(field.meaning, before),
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
  std::vector<const FieldFacts*> kept;  // a channel field probed on channel 1 stands for all 16
  for_each_field([&](const Place& place, const std::string&) {
    if (place.channel > 1 || &place.field == &kChannelNumber) return;
    if (model_keeps(model, place, p, tones)) kept.push_back(&place.field);
  });

  bool renumbered = false;
  for_each_field([&](const Place& place, const std::string& group) {
    const FieldFacts& field = place.field;
    // No radio keeps a channel's number: a read numbers the channels by their places, 1 to 16.
    // Said only when a number is not its place, as nothing changes otherwise.
    if (&field == &kChannelNumber) {
      if (!same_meaning(field.meaning, place.read(p), place.read(read_back))) renumbered = true;
      place.copy(view.held, read_back);
      return;
    }
    if (std::ranges::find(kept, &field) == kept.end()) {
      if (std::ranges::find(view.not_stored, field.label) == view.not_stored.end()) {
        view.not_stored.emplace_back(field.label);
      }
      return;
    }
    place.copy(view.held, read_back);
    const Raw typed = place.read(p);
    const Raw held = place.read(read_back);
    if (same_meaning(field.meaning, typed, held)) return;
    Difference change{.channel = place.channel,
                      .group = group,
                      .field = field.label,
                      .before = shown(field.meaning, typed),
                      .after = shown(field.meaning, held),
                      .unit = field.unit,
                      .note = ""};
    if (field.meaning == Meaning::frequency) change.note = step_note(model, typed);
    view.changes.push_back(std::move(change));
  });
  if (renumbered) view.not_stored.insert(view.not_stored.begin(), kChannelNumber.label);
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
