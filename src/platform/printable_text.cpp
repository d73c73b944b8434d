/*
 * Walks the text one UTF-8 character at a time, copying what can be shown and escaping the rest.
 * Where the bytes form no character, one byte is escaped and decoding starts again at the next.
 */
#include <quorvantix/platform/printable_text.h>

#include <cstdint>

namespace qx {

namespace {

// The length of the well-formed UTF-8 character at the start of `s` and its code point, or 0
// when the bytes there are not one (overlong forms and surrogates included).
std::size_t Utf8Length(std::string_view s, char32_t& code) {
  // `s` must not be empty; the loop in Printable sees to that.
  const auto b0 = static_cast<std::uint8_t>(s[0]);
  std::size_t n = 0;
  // The smallest code point that needs `n` bytes: C0 80 decodes to 0, below 0x80, and is refused
  // as overlong.
  char32_t min = 0;
  if (b0 < 0x80) {
    code = b0;
    return 1;
  }
  if ((b0 & 0xE0) == 0xC0) {
    n = 2, code = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, code = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, code = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    if ((b & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    code = (code << 6) | (b & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

bool IsControl(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  for (std::size_t shown = 0; pos < text.size(); ++shown) {
    // Tested only while text remains, so exactly 200 characters get no cut mark. An escaped byte
    // counts as one character, though it is written as four.
    if (shown == kShownCharacters) {
      out += "... (" + std::to_string(text.size()) + " bytes)";
      break;
    }
    char32_t code = 0;
    const std::size_t n = Utf8Length(text.substr(pos), code);
    if (n == 0 || IsControl(code)) {
      AppendEscaped(out, text.substr(pos, n == 0 ? 1 : n));
      pos += n == 0 ? 1 : n;
    } else {
      out += text.substr(pos, n);
      pos += n;
    }
  }
  return out;
}

std::string Quoted(std::string_view text) {
  return "'" + Printable(text) + "'";
}

}  // namespace qx
