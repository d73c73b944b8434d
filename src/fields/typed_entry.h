// MapString and MapReal: MapField on a string or a real variable, with all its modes, keys and
// colours (fields/field_editor.h). The mask is cut to 80 characters.
#pragma once

#include <quorvantix/export.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace QUORVANTIX_API qx {

/// Edits `value` (at most 255 characters) as a string field. When the field was modified the
/// value comes back with one character per input position, trailing blanks included.
void MapString(char mode, std::int16_t x, std::int16_t y, std::int16_t status_row,
               std::int16_t disp_fg, std::int16_t disp_bg, std::int16_t edit_fg,
               std::int16_t edit_bg, std::uint16_t& exit_key, std::uint16_t& position,
               std::string& value, std::string_view mask);

/// Edits `value` as a real field: shown with as many decimals as the mask has characters after
/// its first "." (all of them when it has none). Modes W and V, an unknown mode and an empty
/// mask leave the variable as it was; every other ending stores the field's number, rounded to
/// those decimals even when nothing was typed. A field that comes back as a minus sign without
/// a digit other than 0 (a lone "-", "-.00") stores 0 and shows it.
void MapReal(char mode, std::int16_t x, std::int16_t y, std::int16_t status_row,
             std::int16_t disp_fg, std::int16_t disp_bg, std::int16_t edit_fg, std::int16_t edit_bg,
             std::uint16_t& exit_key, std::uint16_t& position, double& value,
             std::string_view mask);

}  // namespace qx
