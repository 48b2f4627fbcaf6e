/*
 * Converts between the raw bytes of a data area and the text forms edit, each member located by
 * its offset and width; typed numbers pass through parse_int16 before write_int16 stores them.
 */
#include "kit/field_data.h"

#include <charconv>
#include <cstring>

namespace kit {

std::string read_member(const unsigned char* base, const ResolvedMember& member) {
  const unsigned char* at = base + member.offset;
  switch (member.kind) {
    case MemberKind::flag:
      return at[0] != 0 ? "1" : "0";
    case MemberKind::int16: {
      // Low byte first whatever the host's byte order; the cast restores the sign, so FE FF reads
      // as -2.
      const auto value = static_cast<std::int16_t>(at[0] | (at[1] << 8));
      return std::to_string(value);
    }
    case MemberKind::text:
    case MemberKind::display: {
      // Stopping at the width keeps a text without a NUL from being read past its member.
      std::size_t length = 0;
      while (length < member.width && at[length] != 0) ++length;
      return std::string(reinterpret_cast<const char*>(at), length);
    }
  }
  return {};
}

void write_text(unsigned char* base, const ResolvedMember& member, const std::string& text) {
  if (member.width == 0) return;
  unsigned char* at = base + member.offset;
  // Width 0 has already returned, so width - 1 cannot wrap; width 8 keeps 7 characters and a NUL.
  const std::size_t length = std::min(text.size(), member.width - 1);
  std::memset(at, 0, member.width);
  std::memcpy(at, text.data(), length);
}

void write_flag(unsigned char* base, const ResolvedMember& member, bool set) {
  if (member.width == 0) return;
  base[member.offset] = set ? 1 : 0;
}

void write_int16(unsigned char* base, const ResolvedMember& member, int value) {
  if (member.width < 2) return;
  // Only the low 16 bits are kept, so callers check the range first.
  const auto word = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
  base[member.offset] = static_cast<unsigned char>(word & 0xFF);
  base[member.offset + 1] = static_cast<unsigned char>(word >> 8);
}

std::optional<int> parse_int16(const std::string& text, int minimum, int maximum) {
  // Empty is refused when the range leaves out 0, as 1 to 10 does.
  if (text.empty()) return minimum <= 0 && 0 <= maximum ? std::optional<int>(0) : std::nullopt;
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(first, last, value);
  // Requiring end at last refuses "12a", which from_chars alone would read as 12.
  if (error != std::errc() || end != last || value < minimum || value > maximum)
    return std::nullopt;
  return value;
}

}  // namespace kit
