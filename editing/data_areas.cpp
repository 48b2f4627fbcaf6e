#include "editing/data_areas.h"

#include <array>
#include <cstddef>

#include "kit/member_table.h"
#include "personality/field_table.h"
#include "personality/personality.h"

namespace editing {
namespace {

using personality::Channel;
using personality::PersonalityMain;

// How the kit treats a field of the tables: shown only, a switch, an int16 or a text.
constexpr kit::MemberKind kind_of(const personality::FieldFacts& field) {
  if (field.shown_only) return kit::MemberKind::display;
  switch (field.meaning) {
    case personality::Meaning::flag:
      return kit::MemberKind::flag;
    case personality::Meaning::integer:
      return kit::MemberKind::int16;
    default:
      return kit::MemberKind::text;
  }
}

// The kit's rows of `fields` followed by those of `more`, in the record given by the tables'
// offsets.
template <std::size_t N, std::size_t M = 0>
constexpr std::array<kit::Member, M + N> members_of(const personality::FieldFacts (&fields)[N],
                                                    const std::array<kit::Member, M>& more = {}) {
  std::array<kit::Member, M + N> members{};
  for (std::size_t i = 0; i < M; ++i) members[i] = more[i];
  for (std::size_t i = 0; i < N; ++i) {
    const personality::FieldFacts& field = fields[i];
    members[M + i] = kit::Member{field.member, field.offset, field.width, kind_of(field), 0, 0};
  }
  return members;
}

// The channel editor's form reaches PersonalityMain: the file name, the channels (each an
// element of the array) and the general options; w_option has no field and is carried as it is.
constexpr std::array<kit::Member, 11> kFileAndChannels = {
    KIT_MEMBER(PersonalityMain, file_name, display),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, label, text),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, tx_freq, text),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, tx_vt, text),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, tx_i_flag, flag),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, rx_freq, text),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, rx_vt, text),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, rx_i_flag, flag),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, c_flag, flag),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, s_flag, flag),
    KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, l_flag, flag),
};
constexpr auto kPersonalityMembers = members_of(personality::kMainOptionFields, kFileAndChannels);
constexpr auto kScanOptionsMembers = members_of(personality::kScanFields);
constexpr auto kPowerOptionsMembers = members_of(personality::kPowerFields);
constexpr auto kTonesMembers = members_of(personality::kToneFields);

template <std::size_t N>
constexpr kit::DataType data_type(const char* name, const std::array<kit::Member, N>& members) {
  return kit::DataType{name, members.data(), N};
}

}  // namespace

const kit::DataType kPersonalityData = data_type("personality", kPersonalityMembers);
const kit::DataType kScanOptionsData = data_type("scan_options", kScanOptionsMembers);
const kit::DataType kPowerOptionsData = data_type("power_options", kPowerOptionsMembers);
const kit::DataType kTonesData = data_type("tones", kTonesMembers);

}  // namespace editing
