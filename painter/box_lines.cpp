// The arms of code page 437's box characters, B3h to DAh, and the joins made from them.
#include "box_lines.h"

namespace paint {

namespace {

// Translates between box characters and their four arms by searching one table in either
// direction. JoinArm takes a character apart with ArmsOf, sets one arm and lets BoxChar find the
// character for the result. BoxChar first tries the arms as they are and falls back on a single
// style only when the table has no match. For example, a down arm joined in single style to C4h
// (left, right) gives C2h.
constexpr Line N = Line::kNone, S = Line::kSingle, D = Line::kDouble;

struct BoxEntry {
  std::uint8_t ch;
  Arms arms;  // up, down, left, right
};

constexpr std::array<BoxEntry, 40> kBoxes{{
    {0xB3, {S, S, N, N}}, {0xB4, {S, S, S, N}}, {0xB5, {S, S, D, N}}, {0xB6, {D, D, S, N}},
    {0xB7, {N, D, S, N}}, {0xB8, {N, S, D, N}}, {0xB9, {D, D, D, N}}, {0xBA, {D, D, N, N}},
    {0xBB, {N, D, D, N}}, {0xBC, {D, N, D, N}}, {0xBD, {D, N, S, N}}, {0xBE, {S, N, D, N}},
    {0xBF, {N, S, S, N}}, {0xC0, {S, N, N, S}}, {0xC1, {S, N, S, S}}, {0xC2, {N, S, S, S}},
    {0xC3, {S, S, N, S}}, {0xC4, {N, N, S, S}}, {0xC5, {S, S, S, S}}, {0xC6, {S, S, N, D}},
    {0xC7, {D, D, N, S}}, {0xC8, {D, N, N, D}}, {0xC9, {N, D, N, D}}, {0xCA, {D, N, D, D}},
    {0xCB, {N, D, D, D}}, {0xCC, {D, D, N, D}}, {0xCD, {N, N, D, D}}, {0xCE, {D, D, D, D}},
    {0xCF, {S, N, D, D}}, {0xD0, {D, N, S, S}}, {0xD1, {N, S, D, D}}, {0xD2, {N, D, S, S}},
    {0xD3, {D, N, N, S}}, {0xD4, {S, N, N, D}}, {0xD5, {N, S, N, D}}, {0xD6, {N, D, N, S}},
    {0xD7, {D, D, S, S}}, {0xD8, {S, S, D, D}}, {0xD9, {S, N, S, N}}, {0xDA, {N, S, N, S}},
}};

std::size_t Index(Arm a) {
  return static_cast<std::size_t>(a);
}

std::optional<std::uint8_t> Exact(const Arms& arms) {
  for (const BoxEntry& e : kBoxes) {
    if (e.arms == arms) return e.ch;
  }
  return std::nullopt;
}

}  // namespace

Arm Opposite(Arm a) {
  switch (a) {
    case Arm::kUp:
      return Arm::kDown;
    case Arm::kDown:
      return Arm::kUp;
    case Arm::kLeft:
      return Arm::kRight;
    case Arm::kRight:
      break;
  }
  return Arm::kLeft;
}

std::optional<Arms> ArmsOf(std::uint8_t ch) {
  for (const BoxEntry& e : kBoxes) {
    if (e.ch == ch) return e.arms;
  }
  return std::nullopt;
}

std::uint8_t BoxChar(Arms arms, Line style) {
  // An arm alone continues through the cell.
  for (const Arm a : {Arm::kUp, Arm::kDown, Arm::kLeft, Arm::kRight}) {
    const Line here = arms[Index(a)];
    Line& other = arms[Index(Opposite(a))];
    // The last two tests look at the arms across this one: left and right for a vertical arm, up
    // and down for a horizontal one. A single up arm with nothing else gains a down arm and
    // becomes B3h; after that no arm is alone, so later passes change nothing.
    const bool alone =
        here != N && other == N &&
        arms[Index(a == Arm::kUp || a == Arm::kDown ? Arm::kLeft : Arm::kUp)] == N &&
        arms[Index(a == Arm::kUp || a == Arm::kDown ? Arm::kRight : Arm::kDown)] == N;
    if (alone) other = here;
  }
  if (const auto ch = Exact(arms)) return *ch;
  // Single up with double down has no character; in double style it becomes BAh. Absent arms stay
  // absent, so the shape is kept. With no arms at all the search fails again and a blank comes
  // back.
  for (Line& l : arms) {
    if (l != N) l = style;
  }
  return Exact(arms).value_or(0x20);
}

std::uint8_t JoinArm(std::uint8_t ch, Arm arm, Line style) {
  // A character that is no box character counts as having no arms, so the line replaces it.
  Arms arms = ArmsOf(ch).value_or(Arms{N, N, N, N});
  arms[Index(arm)] = style;
  return BoxChar(arms, style);
}

}  // namespace paint
