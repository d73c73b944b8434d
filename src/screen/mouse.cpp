#include <quorvantix/screen/mouse.h>

#include <deque>

#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/internal/toolkit_state.h>
#include <quorvantix/screen/keys.h>

namespace qx {

namespace {

struct MouseState {
  std::deque<MouseEvent> pending;  // counted by the driver, not yet handed out
  std::int16_t x = 0, y = 0;       // the last place handed out
};
MouseState g_mouse;

Registers MouseCall(std::uint16_t function, std::uint16_t bx = 0) {
  Registers r{};
  r.ax = function;
  r.bx = bx;
  Intr(0x33, r);
  return r;
}

// The driver's dots as a cell of the toolkit.
void PlaceOf(const Registers& r, std::int16_t& x, std::int16_t& y) {
  const std::uint16_t across = BiosWord(bda::kColumns) <= 40 ? 16 : 8;
  x = static_cast<std::int16_t>(r.cx / across + 1);
  y = static_cast<std::int16_t>(r.dx / 8 + 1);
}

// What button `n` did since the last look, in order: the driver counts the presses and the
// releases and knows whether the button is down now, which gives the order of the two.
void CountedEvents(std::uint8_t n) {
  const Registers down = MouseCall(0x0005, n), up = MouseCall(0x0006, n);
  unsigned presses = down.bx, releases = up.bx;
  if (presses == 0 && releases == 0) return;
  const bool down_now = (up.ax & (1u << n)) != 0;
  // Down now, the last was a press, else a release; they alternate before that.
  bool next_is_press = down_now ? presses > releases : presses >= releases;
  MouseEvent press{MouseEvent::Kind::kPress, n, 0, 0}, release{MouseEvent::Kind::kRelease, n, 0, 0};
  PlaceOf(down, press.x, press.y);
  PlaceOf(up, release.x, release.y);
  while (presses + releases > 0) {
    const bool is_press = (next_is_press && presses > 0) || releases == 0;
    g_mouse.pending.push_back(is_press ? press : release);
    --(is_press ? presses : releases);
    next_is_press = !is_press;
  }
}

bool NextMouseEvent(MouseEvent& e) {
  if (g_mouse.pending.empty()) {
    for (std::uint8_t n = 0; n < 3; ++n) CountedEvents(n);
  }
  if (g_mouse.pending.empty()) {
    const MousePlace now = MouseWhere();
    if (now.buttons == 0 || (now.x == g_mouse.x && now.y == g_mouse.y)) return false;
    g_mouse.pending.push_back({MouseEvent::Kind::kDrag, now.buttons, now.x, now.y});
  }
  e = g_mouse.pending.front();
  g_mouse.pending.pop_front();
  g_mouse.x = e.x;
  g_mouse.y = e.y;
  return true;
}

}  // namespace

void ForgetMouseEvents() {
  g_mouse = {};
}

bool MouseReset() {
  g_mouse = {};
  return MouseCall(0x0000).ax == 0xFFFF;
}

MousePlace MouseWhere() {
  const Registers r = MouseCall(0x0003);
  MousePlace p;
  PlaceOf(r, p.x, p.y);
  p.buttons = static_cast<std::uint8_t>(r.bx & 0x07);
  return p;
}

KbOrMouse ReadKbOrMouse() {
  for (;;) {
    KbOrMouse in;
    // What the driver counted together is handed out before anything that came later.
    if (g_mouse.pending.empty() && KeyStruck()) {
      ReadKb(in.scan, in.ch);
      return in;
    }
    if (NextMouseEvent(in.mouse)) {
      in.is_mouse = true;
      return in;
    }
  }
}

}  // namespace qx
