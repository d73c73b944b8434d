// MapField, the masked single-field editor that edits a run of screen cells in place. An
// installed FieldKeyHook sees and changes keys through the globals of fields/field_globals.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <quorvantix/export.h>
#include <quorvantix/fields/field_globals.h>

namespace QUORVANTIX_API qx {

/// ExitKey values besides the scan code of the exit key.
inline constexpr std::uint16_t kFieldExitShiftTab = 150;
inline constexpr std::uint16_t kFieldExitUnknownMode = 255;

/// Edits or shows one field.
///   mode       W show, V show without retrace waits, R edit in place, C edit, the first typed
///              character clearing the field, L as C unless the user first moves, E as R ending
///              after the last position, F as E with Left/Right ending at the field's edges,
///              M move only, T/U step by step (return after each character / each key),
///              X read the screen back; lower case is taken as upper case.
///   value_type S string (any letter but R and I), R real, I integer.
///   x, y       first mask character, in the console window, from 1 (0 counts as 1).
///   status_row absolute row of the Insert/Num-Lock/Caps-Lock texts; 0 for none.
///   exit_key   out: scan code of the exit key, 150 Shift-Tab, the key word (scan + 256 * char)
///              in modes T and U, 0 for W, V and X, 255 for an unknown mode.
///   position   in: input position to start on (0 = first blank); out: where the cursor ended.
///   value      in and out; at most 255 characters are looked at. Read back from the screen
///              only when the field was modified: a string gets exactly one character per input
///              position (blanks kept), a number its normalised text ("12.50").
///   mask       the edit mask; only its first 80 characters, and only the cells that lie on
///              the screen, make the field. An empty field (empty mask, or a field starting
///              beyond the screen) shows and reads nothing and waits for no key: exit_key 0,
///              position 0 in the modes that report it, value unchanged.
void MapField(char mode, char value_type, std::int16_t x, std::int16_t y, std::int16_t status_row,
              std::int16_t disp_fg, std::int16_t disp_bg, std::int16_t edit_fg,
              std::int16_t edit_bg, std::uint16_t& exit_key, std::uint16_t& position,
              std::string& value, std::string_view mask);

}  // namespace qx
