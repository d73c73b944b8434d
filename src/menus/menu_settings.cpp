// The windowed menu's settings and the key shown to its hook, with their start-up values.
#include "menus/windowed_menu.h"
#include "platform/boot_hooks.h"

namespace qx {

bool MenuRedraw = true;
bool MenuSort = false;
std::uint16_t MenuMarkOffset = 0;
std::uint8_t MenuKeyScan = 0;
std::uint8_t MenuKeyChar = 0;

namespace {
const ResetOnBoot kReset{[] {
  MenuRedraw = true;
  MenuSort = false;
  MenuMarkOffset = 0;
  MenuKeyScan = 0;
  MenuKeyChar = 0;
}};
}  // namespace

}  // namespace qx
