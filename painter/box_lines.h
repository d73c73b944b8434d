// Line drawing with the box characters: each character as the four arms it has (up, down,
// left, right; none, single or double), so a line drawn into a cell joins what is there at a
// corner, tee or cross.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace paint {

enum class Line : std::uint8_t { kNone, kSingle, kDouble };
enum class Arm : std::uint8_t { kUp, kDown, kLeft, kRight };

using Arms = std::array<Line, 4>;  // indexed by Arm

/// The arms of a box character; none for any other character.
std::optional<Arms> ArmsOf(std::uint8_t ch);
/// The box character with these arms. An arm alone is drawn as the straight line through the
/// cell; a mix of single and double arms that code page 437 has no character for is drawn all
/// in `style`.
std::uint8_t BoxChar(Arms arms, Line style);
/// `ch` with one arm more in `style`: the cell a line is drawn into or out of.
std::uint8_t JoinArm(std::uint8_t ch, Arm arm, Line style);

Arm Opposite(Arm a);

}  // namespace paint
