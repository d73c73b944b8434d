// Code page 437 and Unicode: the glyph every byte shows on a PC screen (control codes as their
// PC glyphs, FFh as a no-break space), and the way back for the glyphs that have a code.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>
#include <optional>
#include <string>

namespace QUORVANTIX_API qx {

char32_t Cp437ToUnicode(std::uint8_t code);
std::optional<std::uint8_t> UnicodeToCp437(char32_t glyph);
// Appends the UTF-8 form of `glyph` to `out`.
void AppendUtf8(std::string& out, char32_t glyph);
// Decodes one UTF-8 character from `text` at `pos` (advancing it); nullopt when malformed.
std::optional<char32_t> NextUtf8(const std::string& text, std::size_t& pos);

}  // namespace qx
