// INT 21h: the DOS functions the program uses: character and string output, drives, version,
// Ctrl-Break checking, interrupt vectors, memory allocation, terminate.
#include <quorvantix/platform/bios/interrupts.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>

namespace qx {

namespace {

void Out(Machine& m, std::uint8_t ch) {
  Registers t{};
  t.set_ah(0x0E);
  t.set_al(ch);
  Int10(m, t);
}

// Paragraphs of DOS memory free above the program and its heap.
std::uint16_t FreeParagraphs(Machine& m) {
  const std::uint32_t end = m.config().base_memory_kb * 1024u;
  const std::uint32_t used = (m.heap().End() + 15) & ~15u;
  return static_cast<std::uint16_t>(end > used ? (end - used) / 16 : 0);
}

}  // namespace

void Int21(Machine& m, Registers& r) {
  switch (r.ah()) {
    case 0x02:
      Out(m, r.dl());
      break;
    case 0x09: {
      std::uint32_t at = FarPtr{r.ds, r.dx}.Linear();
      for (unsigned n = 0; n < 0xFFFF; ++n, ++at) {
        const std::uint8_t c = m.memory().Read8(at);
        if (c == '$') break;
        Out(m, c);
      }
      r.set_al('$');
      break;
    }
    case 0x0E:
      if (r.dl() < m.config().drives) m.current_drive = r.dl();
      r.set_al(m.config().drives);
      break;
    case 0x19:
      r.set_al(m.current_drive);
      break;
    case 0x25:
      SetIntVec(r.al(), {r.ds, r.dx});
      break;
    case 0x30:
      r.set_al(m.config().dos_major);
      r.set_ah(m.config().dos_minor);
      r.bx = 0;
      r.cx = 0;
      break;
    case 0x33:
      if (r.al() == 0x00) r.set_dl(m.break_check ? 1 : 0);
      if (r.al() == 0x01) m.break_check = r.dl() != 0;
      break;
    case 0x35: {
      const FarPtr v = GetIntVec(r.al());
      r.es = v.seg;
      r.bx = v.off;
      break;
    }
    case 0x48: {
      // The program owns its memory up to the end of its heap; DOS hands out what lies above.
      const std::uint16_t largest = FreeParagraphs(m);
      if (r.bx > largest) {
        r.ax = 8;  // insufficient memory
        r.bx = largest;
        r.set_carry(true);
      } else {
        r.ax = static_cast<std::uint16_t>(((m.heap().End() + 15) & ~15u) >> 4);
        r.set_carry(false);
      }
      break;
    }
    case 0x4C:
      Halt(r.al());
    default:
      break;
  }
}

}  // namespace qx
