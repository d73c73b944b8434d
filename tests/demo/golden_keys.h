// The key script of the golden run: every pause continues, the forms end at once, the editor
// and the mover are left with Esc, the sound menu is left through EXIT.
#pragma once

#include <string_view>

namespace qx::test {

inline constexpr std::string_view kGoldenKeys = "Esc*11 Esc Esc*4 Esc End Enter Esc Esc*3 Esc";

}  // namespace qx::test
