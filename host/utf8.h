#pragma once

#include <string>
#include <string_view>

namespace corvanta::host {

// One UTF-16 text as UTF-8. A null or empty text, and a text with an unpaired surrogate, give an
// empty string: invalid characters are rejected, never replaced.
std::string Utf8FromUtf16(const char16_t* text);
std::string Utf8FromUtf16(std::u16string_view text);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, nothing past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

}  // namespace corvanta::host
