// The channel editor's row tools: F5 copies the current channel, F6 puts the copy into the
// current channel, F8 clears it. What goes into a channel goes through the field checks as typing
// would, so a channel copied from a file of the other band is refused, not stored.

#include <cstdio>
#include <optional>
#include <string>

#include "editing/callbacks.h"
#include "kit/kit.h"
#include "personality/personality.h"
#include "personality/text_field.h"

namespace editing {
namespace {

// A channel's fields as the form holds them, the label first, in the form's column order.
struct ChannelTexts {
  std::string label, tx_freq, tx_vt, tx_i, rx_freq, rx_vt, rx_i, c, s, l;
};

// The copy F5 made, kept for the run so that a channel can go from one file into another.
std::optional<ChannelTexts>& copied_channel() {
  static std::optional<ChannelTexts> copy;
  return copy;
}

// The channel (from 0) of the form's current field, when it is a channel field.
std::optional<int> current_channel(const kit::Form* form) {
  int index = -1;
  int length = 0;
  const char* member = kit::fm_current_member(form);
  if (std::sscanf(member, "channels[%d].%n", &index, &length) != 1 || length == 0) return {};
  if (index < 0 || index >= personality::PersonalityMain::kChannelCount) return {};
  return index;
}

template <std::size_t N>
std::string text_of(const char (&field)[N]) {
  return std::string(personality::field_text(field));
}

std::string flag_text(std::uint8_t flag) {
  return flag != 0 ? "1" : "0";
}

ChannelTexts texts_of(const personality::Channel& channel) {
  return ChannelTexts{text_of(channel.label),       text_of(channel.tx_freq),
                      text_of(channel.tx_vt),       flag_text(channel.tx_i_flag),
                      text_of(channel.rx_freq),     text_of(channel.rx_vt),
                      flag_text(channel.rx_i_flag), flag_text(channel.c_flag),
                      flag_text(channel.s_flag),    flag_text(channel.l_flag)};
}

// Puts the texts into channel `index` through the form, all of them or none.
void put_channel_texts(kit::Form* form, int index, const ChannelTexts& texts) {
  const std::string at = "channels[" + std::to_string(index) + "].";
  const std::string members[] = {at + "label",   at + "tx_freq", at + "tx_vt",     at + "tx_i_flag",
                                 at + "rx_freq", at + "rx_vt",   at + "rx_i_flag", at + "c_flag",
                                 at + "s_flag",  at + "l_flag"};
  const std::string* values[] = {&texts.label,   &texts.tx_freq, &texts.tx_vt, &texts.tx_i,
                                 &texts.rx_freq, &texts.rx_vt,   &texts.rx_i,  &texts.c,
                                 &texts.s,       &texts.l};
  kit::FieldText fields[std::size(members)];
  for (std::size_t i = 0; i < std::size(members); ++i)
    fields[i] = kit::FieldText{members[i].c_str(), values[i]->c_str()};
  kit::fm_put_fields(form, fields, std::size(fields));
}

}  // namespace

int copy_channel(kit::CallContext& call) {
  if (const std::optional<int> index = current_channel(call.form)) {
    copied_channel() = texts_of(personality::the_personality().main.channels[*index]);
  }
  return 0;
}

int put_channel(kit::CallContext& call) {
  const std::optional<int> index = current_channel(call.form);
  if (index && copied_channel()) put_channel_texts(call.form, *index, *copied_channel());
  return 0;
}

int clear_channel(kit::CallContext& call) {
  const std::optional<int> index = current_channel(call.form);
  if (!index) return 0;
  const std::string none = personality::kToneNone;
  const ChannelTexts cleared{
      "CHAN " + std::to_string(*index + 1), "", none, "0", "", none, "0", "0", "0", "0"};
  put_channel_texts(call.form, *index, cleared);
  return 0;
}

}  // namespace editing
