#pragma once

// The lists of radio models that the program shows (usage lines, --model help, errors), made
// from kRadioModels when the program is compiled, so that a new row is listed everywhere.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "personality/radio_model.h"

namespace personality {

// A text built at compile time, up to 2047 characters; longer appends are cut, and say so in
// `cut` (which a static_assert beside each text checks).
struct BuiltText {
  std::array<char, 2048> chars{};
  std::size_t length = 0;
  bool cut = false;

  constexpr BuiltText& add(std::string_view text) {
    for (const char c : text) {
      if (length + 1 < chars.size()) {
        chars[length++] = c;
      } else {
        cut = true;
      }
    }
    return *this;
  }
  constexpr BuiltText& spaces(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) add(" ");
    return *this;
  }
  constexpr std::string_view view() const { return {chars.data(), length}; }
};

// The models' names, between each two `between`, and `before_last` before the last one.
constexpr BuiltText model_names(std::string_view between, std::string_view before_last) {
  BuiltText text;
  const std::size_t count = std::size(kRadioModels);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text.add(i + 1 == count ? before_last : between);
    text.add(kRadioModels[i].name);
  }
  return text;
}

// "M|P|S|SW": in usage lines.
inline constexpr BuiltText kModelChoices = model_names("|", "|");
// "M, P, S or SW": in sentences.
inline constexpr BuiltText kModelWords = model_names(", ", " or ");
// "--model M|P|S|SW".
inline constexpr BuiltText kModelOption = [] {
  BuiltText text;
  text.add("--model ").add(kModelChoices.view());
  return text;
}();

// An option of a command's help, "  --model M|P|S|SW  " and its first line of text; the lines
// after `first` (each ending in "\n") start under it. The text starts at column 20, or two
// columns after a longer option.
constexpr BuiltText help_option(std::string_view option, std::string_view first,
                                std::string_view rest) {
  BuiltText text;
  text.add("  ").add(option);
  const std::size_t column = text.length + 2 > 20 ? text.length + 2 : 20;
  text.spaces(column - text.length).add(first);
  std::size_t start = 0;
  while (start < rest.size()) {
    const std::size_t end = rest.find('\n', start);
    const std::size_t stop = end == std::string_view::npos ? rest.size() : end + 1;
    text.spaces(column).add(rest.substr(start, stop - start));
    start = stop;
  }
  return text;
}

// "an M", "a P", "an S", "an SW": the model's name with the article its spoken first letter
// takes (the letters whose names start with a vowel sound take "an").
inline std::string model_with_article(const RadioModel& model) {
  const std::string_view vowel_sounds = "AEFHILMNORSX";
  const bool an = vowel_sounds.find(model.name[0]) != std::string_view::npos;
  return std::string(an ? "an " : "a ") + model.name;
}

// Up to four texts joined, at compile time.
constexpr BuiltText joined(std::string_view a, std::string_view b, std::string_view c = {},
                           std::string_view d = {}) {
  BuiltText text;
  text.add(a).add(b).add(c).add(d);
  return text;
}

}  // namespace personality
