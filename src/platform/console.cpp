#include <quorvantix/platform/console.h>

#include <string>

#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/bios/text_screen.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/ports.h>
#include <quorvantix/platform/run_state.h>

namespace qx {

std::uint16_t WindMin = 0;
std::uint16_t WindMax = 0;
std::uint8_t TextAttr = 0x07;
bool CheckSnow = false;

// The console starts with the whole screen as its window, the attribute of the cell under the
// cursor, and snow checking on a CGA.
void ResetConsoleState(Machine& m) {
  const TextGeometry g = CurrentTextGeometry(m);
  WindMin = 0;
  WindMax = static_cast<std::uint16_t>(((g.rows - 1) << 8) | (g.cols - 1));
  TextAttr = m.memory().Read8(PageAddress(m, 0) + 1);
  CheckSnow = m.adapter().kind == AdapterKind::kCga;
}

namespace {

std::uint8_t Lo(std::uint16_t w) {
  return static_cast<std::uint8_t>(w);
}
std::uint8_t Hi(std::uint16_t w) {
  return static_cast<std::uint8_t>(w >> 8);
}

void SetCursor(unsigned col, unsigned row) {
  Registers r{};
  r.set_ah(0x02);
  r.set_bh(BiosByte(bda::kActivePage));
  r.set_dh(static_cast<std::uint8_t>(row));
  r.set_dl(static_cast<std::uint8_t>(col));
  Intr(0x10, r);
}

void PutChar(std::uint8_t c, unsigned& col, unsigned& row) {
  switch (c) {
    case 7:
      return;
    case 8:
      if (col > Lo(WindMin)) --col;
      return;
    case 10:
      ++row;
      break;
    case 13:
      col = Lo(WindMin);
      return;
    default: {
      Machine& m = Machine::Current();
      const TextGeometry g = CurrentTextGeometry(m);
      const std::uint32_t at =
          PageAddress(m, BiosByte(bda::kActivePage)) + (row * g.cols + col) * 2;
      m.memory().Write8(at, c);
      m.memory().Write8(at + 1, TextAttr);
      if (++col <= Lo(WindMax)) return;
      col = Lo(WindMin);
      ++row;
      break;
    }
  }
  // Only a line feed or a wrap checks the window's bottom, so text written at a cursor placed
  // below the window (a status line under a form) stays where it was put.
  if (row > Hi(WindMax)) {
    ScrollWindowUp();
    row = Hi(WindMax);
  }
}

}  // namespace

void ScrollWindowUp(std::uint8_t lines) {
  Registers r{};
  r.ax = static_cast<std::uint16_t>(0x0600 | lines);
  r.set_bh(TextAttr);
  r.cx = WindMin;
  r.dx = WindMax;
  Intr(0x10, r);
}

void Window(int x1, int y1, int x2, int y2) {
  const TextGeometry g = CurrentTextGeometry(Machine::Current());
  if (x1 < 1 || x1 > x2 || x2 > static_cast<int>(g.cols)) return;
  if (y1 < 1 || y1 > y2 || y2 > static_cast<int>(g.rows)) return;
  WindMin = static_cast<std::uint16_t>(((y1 - 1) << 8) | (x1 - 1));
  WindMax = static_cast<std::uint16_t>(((y2 - 1) << 8) | (x2 - 1));
  SetCursor(Lo(WindMin), Hi(WindMin));
}

void TextColor(std::uint8_t color) {
  TextAttr =
      static_cast<std::uint8_t>((TextAttr & 0x70) | (color & 0x0F) | (color >= 16 ? 0x80 : 0));
}

void TextBackground(std::uint8_t color) {
  TextAttr = static_cast<std::uint8_t>((TextAttr & 0x8F) | ((color & 7) << 4));
}

static std::uint16_t CursorWord() {
  return BiosWord(static_cast<std::uint16_t>(bda::kCursorPos + 2 * BiosByte(bda::kActivePage)));
}

int WhereX() {
  return Lo(CursorWord()) - Lo(WindMin) + 1;
}
int WhereY() {
  return Hi(CursorWord()) - Hi(WindMin) + 1;
}

void GotoXY(int x, int y) {
  const int col = x - 1 + Lo(WindMin), row = y - 1 + Hi(WindMin);
  if (x < 1 || y < 1 || col > Lo(WindMax) || row > Hi(WindMax)) return;
  SetCursor(static_cast<unsigned>(col), static_cast<unsigned>(row));
}

void ClrScr() {
  Registers r{};
  r.ax = 0x0600;
  r.set_bh(TextAttr);
  r.cx = WindMin;
  r.dx = WindMax;
  Intr(0x10, r);
  SetCursor(Lo(WindMin), Hi(WindMin));
}

void Write(std::string_view text) {
  const std::uint16_t pos = CursorWord();
  unsigned col = Lo(pos), row = Hi(pos);
  for (char c : text) PutChar(static_cast<std::uint8_t>(c), col, row);
  SetCursor(col, row);
}

void Write(long value) {
  Write(std::to_string(value));
}

void WriteLn(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void WriteLn(long value) {
  WriteLn(std::to_string(value));
}

void Delay(unsigned ms) {
  if (ms == 0) return;
  Machine& m = Machine::Current();
  m.Wait(WaitKind::kDelay, m.clock().NextDeadline(ms));
}

// The runtime's own port accesses for the speaker are part of the call and are not charged to
// the clock, so that a tone starts exactly when the program asked for it.
void Sound(unsigned hz) {
  if (hz == 0) {
    // 1193182 / 0 would be a division by zero; no frequency sounds as silence.
    NoSound();
    return;
  }
  Machine& m = Machine::Current();
  unsigned divisor = static_cast<unsigned>(kTimerHz) / hz;
  if (divisor > 0xFFFF) divisor = 0xFFFF;  // below 19 Hz: the lowest pitch the timer has
  if (divisor == 0) divisor = 1;
  PortBus& ports = m.ports();
  ports.Out(kTimerControl, 0xB6);
  m.timer().SetNominal(hz, static_cast<std::uint16_t>(divisor));
  ports.Out(kTimerChannel2, static_cast<std::uint8_t>(divisor));
  ports.Out(kTimerChannel2, static_cast<std::uint8_t>(divisor >> 8));
  ports.Out(kSpeakerGate, ports.In(kSpeakerGate) | 0x03);
}

void NoSound() {
  PortBus& ports = Machine::Current().ports();
  ports.Out(kSpeakerGate, ports.In(kSpeakerGate) & 0xFC);
}

}  // namespace qx
