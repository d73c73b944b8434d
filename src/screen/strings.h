// Small string helpers for menu items and frames; results hold at most 255 characters, like
// the length-prefixed strings they stand for.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace QUORVANTIX_API qx {

/// Count copies of Ch; Count 0 gives the empty string.
std::string RepeatChar(std::uint8_t count, char ch);
/// S padded with blanks, or cut, to exactly Width characters.
std::string LeftJustify(std::uint8_t width, std::string_view s);

}  // namespace qx
