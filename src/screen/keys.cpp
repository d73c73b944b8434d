#include <quorvantix/screen/keys.h>

#include <quorvantix/platform/pc.h>

namespace qx {

void ReadKb(std::uint8_t& scan, std::uint8_t& ch) {
  Registers r{};
  r.set_ah(0x00);
  Intr(0x16, r);
  scan = r.ah();
  ch = r.al();
}

void ReadKbLeave(std::uint8_t& scan, std::uint8_t& ch) {
  Registers r{};
  r.set_ah(0x01);
  Intr(0x16, r);
  if (r.zero()) return;
  scan = r.ah();
  ch = r.al();
}

bool KeyStruck() {
  std::uint8_t scan = 0, ch = 0;
  ReadKbLeave(scan, ch);
  return scan != 0 || ch != 0;
}

void PauseKb() {
  std::uint8_t scan = 0, ch = 0;
  ReadKb(scan, ch);
}

// A plain copy of the tail into the head, as the BIOS data area allows.
void ClearKb() {
  SetBiosWord(bda::kKbdHead, BiosWord(bda::kKbdTail));
}

}  // namespace qx
