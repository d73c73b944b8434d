// The small system services: equipment list (INT 11h), memory size (INT 12h), the AT's
// extended-memory size (INT 15h AH=88h) and the time of day (INT 1Ah AH=00h).
#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/bios/interrupts.h>
#include <quorvantix/platform/machine.h>

namespace qx {

void Int11(Machine& m, Registers& r) {
  r.ax = m.memory().Read16(bda::kBase + bda::kEquipment);
}

void Int12(Machine& m, Registers& r) {
  r.ax = m.memory().Read16(bda::kBase + bda::kMemorySizeKb);
}

void Int15(Machine& m, Registers& r) {
  if (r.ah() == 0x88 && m.config().machine == MachineClass::kAt) {
    r.ax = static_cast<std::uint16_t>(m.config().extended_memory_kb);
    r.set_carry(false);
    return;
  }
  r.set_ah(0x86);  // function not supported (PC and XT BIOSes have no such service)
  r.set_carry(true);
}

void Int1A(Machine& m, Registers& r) {
  if (r.ah() != 0x00) return;
  const std::uint32_t ticks = TimerTicksAt(m.clock().Now());
  r.cx = static_cast<std::uint16_t>(ticks >> 16);
  r.dx = static_cast<std::uint16_t>(ticks);
  r.set_al(0);
}

}  // namespace qx
