#include "personality/personality.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "personality/field_table.h"
#include "personality/text_field.h"

namespace personality {

Personality& the_personality() {
  static Personality instance{};
  return instance;
}

namespace {

constexpr bool is_text(const FieldFacts& field) {
  return field.meaning != Meaning::flag && field.meaning != Meaning::integer;
}

// The file name, then every text of the option tables, then each channel's texts.
constexpr std::size_t text_field_count() {
  std::size_t count = 1;
  for (const OptionGroup& group : kOptionGroups) {
    for (const FieldFacts& field : group.fields) count += is_text(field) ? 1 : 0;
  }
  for (const FieldFacts& field : kChannelFields) {
    count += is_text(field) ? PersonalityMain::kChannelCount : 0;
  }
  return count;
}
constexpr std::size_t kTextFieldCount = text_field_count();

constexpr std::array<TextFieldPlace, kTextFieldCount> all_text_fields() {
  std::array<TextFieldPlace, kTextFieldCount> fields{};
  std::size_t next = 0;
  fields[next++] = {offsetof(Personality, main) + offsetof(PersonalityMain, file_name),
                    sizeof(PersonalityMain::file_name)};
  for (const OptionGroup& group : kOptionGroups) {
    for (const FieldFacts& field : group.fields) {
      if (is_text(field)) fields[next++] = {field_offset(field, group.offset, 0), field.width};
    }
  }
  for (int channel = 1; channel <= PersonalityMain::kChannelCount; ++channel) {
    for (const FieldFacts& field : kChannelFields) {
      if (is_text(field)) fields[next++] = {field_offset(field, 0, channel), field.width};
    }
  }
  return fields;
}

constexpr std::array<TextFieldPlace, kTextFieldCount> kTextFields = all_text_fields();

}  // namespace

std::span<const TextFieldPlace> personality_text_fields() {
  return kTextFields;
}

void personality_terminate_texts(Personality& p) {
  auto* bytes = reinterpret_cast<char*>(&p);
  for (const TextFieldPlace& field : kTextFields) {
    char* text = bytes + field.offset;
    if (std::memchr(text, '\0', field.width) == nullptr) text[field.width - 1] = '\0';
  }
}

void personality_set_option_defaults(Personality& p) {
  auto* bytes = reinterpret_cast<char*>(&p);
  for (const OptionGroup& group : kOptionGroups) {
    for (const FieldFacts& field : group.fields) {
      if (field.initial == nullptr) continue;
      char* place = bytes + field_offset(field, group.offset, 0);
      if (is_text(field)) {
        const std::size_t length = std::min(std::strlen(field.initial), field.width - 1);
        std::memset(place, 0, field.width);
        std::memcpy(place, field.initial, length);
      } else if (field.meaning == Meaning::flag) {
        *place = static_cast<char>(integer_of(std::string_view(field.initial)));
      } else {
        const auto number = static_cast<std::int16_t>(integer_of(std::string_view(field.initial)));
        std::memcpy(place, &number, sizeof number);
      }
    }
  }
  p.main.w_option = 0;  // kept from a read only
}

void personality_reset(Personality& p, const char* file_name, const char* setup_band_split) {
  std::memset(&p, 0, sizeof p);
  set_field(p.main.band_split, setup_band_split ? setup_band_split : "");
  set_field(p.main.file_name, file_name ? file_name : "");
  for (int k = 1; k <= PersonalityMain::kChannelCount; ++k) {
    Channel& channel = p.main.channels[k - 1];
    channel.number = static_cast<std::int16_t>(k);
    format_field(channel.label, sizeof channel.label, "CHAN %d", k);
    set_field(channel.tx_vt, kToneNone);
    set_field(channel.rx_vt, kToneNone);
    channel.c_flag = 1;
  }
  personality_set_option_defaults(p);
}

}  // namespace personality
