// A reader of compiled terminfo entries (the legacy and the 32-bit format, with the extended
// capabilities such as Tc, RGB, Ss and Sync), for what the terminal front end asks of them:
// cursor addressing, the alternate screen, the cursor's visibility and shape, the attributes
// and colours, synchronized output, and the strings its keys send.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

struct Terminfo {
  std::vector<bool> booleans;
  std::vector<std::int32_t> numbers;  // -1: absent
  std::vector<std::optional<std::string>> strings;
  std::map<std::string, std::int32_t, std::less<>> ext_numbers;  // booleans count as 1
  std::map<std::string, std::string, std::less<>> ext_strings;

  std::optional<std::int32_t> Number(std::size_t index) const;
  std::optional<std::string> String(std::size_t index) const;
  bool HasExtended(std::string_view name) const;
  std::optional<std::string> ExtString(std::string_view name) const;
};

// Standard capability numbers (the order of the terminfo format).
namespace ti {
inline constexpr std::size_t kMaxColors = 13;
inline constexpr std::size_t kColumnAddress = 8, kCursorAddress = 10, kCursorInvisible = 13,
                             kCursorNormal = 16, kEnterAltCharset = 25, kEnterBlink = 26,
                             kEnterBold = 27, kEnterCaMode = 28, kEnterReverse = 34,
                             kEnterUnderline = 36, kExitAltCharset = 38, kExitAttributes = 39,
                             kExitCaMode = 40, kAcsChars = 146, kEnaAcs = 155,
                             kSetAForeground = 359, kSetABackground = 360;
inline constexpr std::size_t kKeyBackspace = 55, kKeyDc = 59, kKeyDown = 61, kKeyF1 = 66,
                             kKeyF10 = 67, kKeyF2 = 68, kKeyHome = 76, kKeyIc = 77, kKeyLeft = 79,
                             kKeyNpage = 81, kKeyPpage = 82, kKeyRight = 83, kKeyUp = 87,
                             kKeyBtab = 148, kKeyEnd = 164, kKeyEnter = 165, kKeySdc = 191,
                             kKeySend = 194, kKeyShome = 199, kKeySic = 200, kKeySleft = 201,
                             kKeySright = 210, kKeyF11 = 216, kKeyF12 = 217, kKeyMouse = 355;
}  // namespace ti

// Parses a compiled entry; nullopt when the bytes are not one.
std::optional<Terminfo> ParseTerminfo(std::string_view bytes);
// Finds and reads the entry for `term` ($TERMINFO, ~/.terminfo, $TERMINFO_DIRS and the
// system folders, as ncurses looks).
std::optional<Terminfo> LoadTerminfo(std::string_view term);

}  // namespace qx
