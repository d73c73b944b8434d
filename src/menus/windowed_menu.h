// WindowedMenu: a framed, titled, scrolling menu in columns over the caller's array of
// fixed-size records, with an optional sort and marks; it returns the chosen record's number.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include <quorvantix/export.h>
#include <quorvantix/menus/menu_globals.h>

namespace QUORVANTIX_API qx {

// The menu's settings (MenuRedraw, MenuSort, MenuMarkOffset) and the key its hook sees are in
// menus/menu_globals.h.

/// The records are `items`, `count` records of `item_size` bytes (1-255), each shown as its
/// first bytes cut or padded to `col_width` characters; the menu never reaches beyond the span.
/// `rows` above 256 fixes the height at rows - 256. Choice: in, the item to start on (anything
/// but 1..count means 1); out, the chosen record's number (after any sort), 0 for Esc.
/// WindowError becomes 0, or 90 when the menu cannot be shown (nothing drawn, Choice kept).
void WindowedMenu(std::uint8_t frame_type, std::int16_t x, std::int16_t y, std::int16_t item_fg,
                  std::int16_t item_bg, std::int16_t bar_fg, std::int16_t bar_bg,
                  std::int16_t frame_fg, std::int16_t frame_bg, std::span<std::uint8_t> items,
                  std::uint16_t item_size, std::uint16_t count, std::int16_t columns,
                  std::int16_t col_width, std::int16_t rows, std::string_view title,
                  std::int16_t& choice);

}  // namespace qx
