#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// The glyph a PC shows for a code page 437 character, as a Unicode code point. The control
// range 1-31 and 127 show as the pictures the PC's character generator draws for them; 0 and
// 255 show as blanks.
char32_t cp437_to_unicode(std::uint8_t character);

// The code page 437 character whose glyph is the code point; nothing when the page has none.
// U+00A0 (no-break space) gives 255; control characters give nothing.
std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point);

}  // namespace platform
