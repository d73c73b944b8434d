// The demo's table of its library windows 1-82, fetched once at start-up, and the small state
// the scenes share: the effect of the opening scenes and the transparent cell's values.
#pragma once

#include <array>
#include <cstdint>

#include <quorvantix/windows/window_image.h>

namespace qx {

inline constexpr int kDemoWindowCount = 82;
// Indexed by window number 1..82 (entry 0 unused).
extern std::array<WindowImage*, kDemoWindowCount + 1> DemoWindows;
extern std::uint8_t DemoEffect;

inline constexpr std::uint8_t TransparentChar = 0xB0;
inline constexpr std::uint8_t TransparentAttr = 0x65;

void LoadDemoWindows();

}  // namespace qx
