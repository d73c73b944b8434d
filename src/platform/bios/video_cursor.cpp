// INT 10h cursor functions: shape (01h), position (02h) and reading both back (03h). The BIOS
// keeps them in the BIOS data area and programs the CRT controller to match.
#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/bios/interrupts.h>
#include <quorvantix/platform/bios/teletype_step.h>
#include <quorvantix/platform/machine.h>

namespace qx::video {

void SetCursorShape(Machine& m, Registers& r) {
  m.memory().Write16(bda::kBase + bda::kCursorShape, r.cx);
  m.video().SetCrtcRegister(0x0A, r.ch());
  m.video().SetCrtcRegister(0x0B, r.cl());
}

void SetCursorPos(Machine& m, Registers& r) {
  const unsigned page = r.bh() & 7;
  m.memory().Write16(bda::kBase + bda::kCursorPos + 2 * page, r.dx);
  if (page == m.memory().Read8(bda::kBase + bda::kActivePage)) {
    const unsigned cols = m.memory().Read16(bda::kBase + bda::kColumns) & 0xFF;
    const unsigned at =
        m.memory().Read16(bda::kBase + bda::kPageStart) / 2 + r.dh() * cols + r.dl();
    m.video().SetCrtcRegister(0x0E, static_cast<std::uint8_t>(at >> 8));
    m.video().SetCrtcRegister(0x0F, static_cast<std::uint8_t>(at));
  }
}

void PlaceCursor(Machine& m, unsigned page, unsigned col, unsigned row) {
  Registers r{};
  r.set_bh(static_cast<std::uint8_t>(page));
  r.set_dh(static_cast<std::uint8_t>(row));
  r.set_dl(static_cast<std::uint8_t>(col));
  SetCursorPos(m, r);
}

void GetCursor(Machine& m, Registers& r) {
  const unsigned page = r.bh() & 7;
  r.dx = m.memory().Read16(bda::kBase + bda::kCursorPos + 2 * page);
  r.cx = m.memory().Read16(bda::kBase + bda::kCursorShape);
}

}  // namespace qx::video
