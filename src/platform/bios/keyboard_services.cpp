// INT 16h: the keyboard BIOS over the ring buffer in the BIOS data area. A read with an empty
// buffer, and a look at an empty buffer, are waits: they go to the front end, which takes in
// keys (or, for a script, types the next one).
#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/bios/interrupts.h>
#include <quorvantix/platform/machine.h>

namespace qx {

void Int16(Machine& m, Registers& r) {
  BiosKeyboard& kb = m.keyboard();
  switch (r.ah()) {
    case 0x00:
    case 0x10: {
      while (kb.Empty()) m.Wait(WaitKind::kKeyRead);
      r.ax = kb.Pop()->Word();
      m.NoteDelay();
      break;
    }
    case 0x01:
    case 0x11: {
      m.PollKeyboard();
      const auto key = kb.Peek();
      r.set_zero(!key);
      if (key) r.ax = key->Word();
      break;
    }
    case 0x02:
      r.set_al(kb.Flags());
      break;
    case 0x05:
      r.set_al(kb.Press({r.ch(), r.cl(), 0}) ? 0 : 1);
      break;
    case 0x12:
      r.set_al(kb.Flags());
      r.set_ah(m.memory().Read8(bda::kBase + bda::kKbdFlags2));
      break;
    default:
      break;
  }
}

}  // namespace qx
