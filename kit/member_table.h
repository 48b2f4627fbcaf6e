#pragma once

// How the program describes a data area to the kit: one row per member, written from the record
// itself, so that an offset or a width can never drift from the record's layout.
//
//   constexpr kit::Member kSetupMembers[] = {
//       KIT_MEMBER(SetupRecord, port_name, text),
//       KIT_ARRAY_MEMBER(PersonalityMain, channels, Channel, tx_freq, text),
//   };
//   const kit::DataType kSetupData = kit::data_type("setup", kSetupMembers);

#include <cstddef>
#include <type_traits>

#include "kit/kit.h"

// clang-format off
// A member named as the record names it: its offset and its whole width.
#define KIT_MEMBER(Record, field, kind)                                                         \
  ::kit::Member{#field, offsetof(Record, field), sizeof(Record::field),                         \
                ::kit::MemberKind::kind, 0, 0}

// One member of each element of a record's array of `Element` records, named
// "<array>[].<field>"; a form names one element as "<array>[3].<field>".
#define KIT_ARRAY_MEMBER(Record, array, Element, field, kind)                                   \
  ::kit::Member{#array "[]." #field, offsetof(Record, array) + offsetof(Element, field),        \
                sizeof(Element::field), ::kit::MemberKind::kind,                                \
                std::extent_v<decltype(Record::array)>, sizeof(Element)}
// clang-format on

namespace kit {

// The same member, of which a form reaches only the first `width` bytes.
constexpr Member first_bytes(Member member, std::size_t width) {
  member.width = width;
  return member;
}

// A data type over a table of members.
template <std::size_t N>
constexpr DataType data_type(const char* name, const Member (&members)[N]) {
  return DataType{name, members, N};
}

}  // namespace kit
