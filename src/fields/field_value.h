// What the mask makes of a field's value: which typed characters each input position accepts,
// the number layout of numeric masks, showing a value and reading it back from the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <quorvantix/export.h>
#include <quorvantix/fields/field_cells.h>

namespace QUORVANTIX_API qx {
namespace field {

/// The character to store when `ch` is typed on cell `i`, or nothing when the mask refuses it.
std::optional<std::uint8_t> AcceptChar(const FieldCells& f, std::size_t i, std::uint8_t ch);

void BlankInputs(const FieldCells& f);
/// Lays a number text out on a numeric field, aligned on the mask's decimal point.
void LayOutNumber(const FieldCells& f, std::string_view text);
/// Shows `value` through the mask: a string character by character, a number laid out.
void ShowValue(const FieldCells& f, std::string_view value);
/// Builds the value anew from the screen.
std::string ReadBack(const FieldCells& f);

}  // namespace field
}  // namespace qx
