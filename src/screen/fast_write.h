// Writing at the BIOS cursor straight into video memory: the page and cursor come from the BIOS
// data area on every call, text wraps inside the console window (WindMin/WindMax) and scrolls
// it at the bottom. Strings are code page 437 bytes; like the original length-prefixed strings
// they hold at most 255 characters, and longer text is cut there.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>
#include <string_view>

namespace QUORVANTIX_API qx {

/// Cursor modes of FastWrite and FastString.
inline constexpr std::int16_t kCursorAfterText = 1;  ///< on the cell after the last character
inline constexpr std::int16_t kCursorNewLine = 2;    ///< start of the next line (any other value)
inline constexpr std::int16_t kCursorStays = 3;      ///< where it was

inline constexpr std::size_t kMaxStringLength = 255;

/// Writes S in the colours MakeAttr(Fg, Bg).
void FastWrite(std::string_view s, std::int16_t fg, std::int16_t bg, std::int16_t mode);
/// Writes the characters of S, keeping the attributes on the screen.
void FastString(std::string_view s, std::int16_t mode);
/// Gives Count cells from the cursor the attribute MakeAttr(Fg, Bg); stops at the window's
/// bottom-right corner without scrolling. The cursor does not move.
void FastAtt(std::uint16_t count, std::int16_t fg, std::int16_t bg);
/// The colours of the cell under the cursor.
void GetAtt(std::int16_t& fg, std::int16_t& bg);
/// Blanks the console window in TextAttr; the cursor does not move.
void ClearWindow();

}  // namespace qx
