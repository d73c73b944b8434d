// The browser's names of the physical keys (KeyboardEvent.code) as HID usage numbers, the terms
// of the common key table (hid_keys.h), and the modifiers of a key event as HID report bits.
#pragma once

#include <cstdint>
#include <string_view>

namespace qx {

// The HID usage of the key named `code`; 0 for a name the PC keyboard has no key for.
std::uint16_t WebCodeUsage(std::string_view code);

// The HidMod bits of a key event's modifier flags. The browser tells Ctrl, Shift and Alt without
// their side; `alt_graph` (the AltGraph state) stands for the right Alt.
std::uint8_t WebMods(bool ctrl, bool shift, bool alt, bool alt_graph, bool meta);

}  // namespace qx
