// The terminal front end's bytes for whole scripted runs, fed into a real terminal emulator
// (libvterm): at every wait of the program the emulator's screen — glyphs, colours, the
// cursor — must be the emulated PC screen, centred, in each colour mode.
#include <gtest/gtest.h>

#if defined(QX_HAVE_VTERM)

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <quorvantix/frontends/terminal/terminal_frontend.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/platform/cp437.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/pc_palette.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/mouse.h>
#include "frontends/terminal/vterm_terminal.h"
#include "screen/mouse_events.h"
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

// What each PC colour is in the 256-colour and the 16-colour palettes.
constexpr std::array<int, 16> kIn256{16,  19, 34, 37, 124, 127, 130, 248,
                                     240, 63, 83, 87, 203, 207, 227, 231};
constexpr std::array<int, 16> kInAnsi{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

std::string ColorText(const VTermColor& c) {
  char b[32];
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return "default";
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    std::snprintf(b, sizeof b, "index %d", c.indexed.idx);
  } else {
    std::snprintf(b, sizeof b, "#%02X%02X%02X", c.rgb.red, c.rgb.green, c.rgb.blue);
  }
  return b;
}

std::string Want(ColorMode mode, int pc) {
  char b[32];
  if (pc < 0) return "default";
  switch (mode) {
    case ColorMode::kTrueColor:
      std::snprintf(b, sizeof b, "#%06X", kPcPalette[pc]);
      return b;
    case ColorMode::kIndexed256:
      return "index " + std::to_string(kIn256[pc]);
    default:
      return "index " + std::to_string(kInAnsi[pc]);
  }
}

// A watcher that, after every wait of a run on the terminal front end, compares the
// emulator's screen with the emulated one.
class CheckedFrontend final : public WaitObserver {
 public:
  CheckedFrontend(TerminalFrontend& inner, VtermTerminal* term, ColorMode mode, bool key_waits_only)
      : inner_(&inner), term_(term), mode_(mode), key_waits_only_(key_waits_only) {}

  void AfterWait(const RunView&, WaitKind kind) override {
    Machine& m = Machine::Current();
    ++waits_;
    // With frames capped, the screen is sure to be up to date only where the program waits
    // for a key.
    if (!key_waits_only_ || kind == WaitKind::kKeyRead || kind == WaitKind::kKeyPollLoop) Check(m);
  }
  int waits() const { return waits_; }
  TerminalFrontend& inner() { return *inner_; }

  void Check(Machine& m) {
    if (failures_ > 3) return;  // one broken frame says enough
    const DisplayView v = ViewDisplay(m);
    if (v.graphics) return;  // GraphicsModesAreDrawnWithHalfBlocks checks those
    const TermSize size = term_->Size();
    const bool fits = size.cols >= v.cols && size.rows >= v.rows;
    if (!fits) return;  // TooSmall checks its own screen
    const unsigned left = (size.cols - v.cols) / 2, top = (size.rows - v.rows) / 2;
    const bool visible = inner_->stats().last_frame_blink_visible;
    std::string problems;
    auto expect = [&](unsigned col, unsigned row, char32_t glyph, int fg, int bg) {
      const VtermTerminal::Cell c = term_->At(col, row);
      const std::string got_fg = ColorText(c.fg), got_bg = ColorText(c.bg);
      if (c.glyph != glyph || got_fg != Want(mode_, fg) || got_bg != Want(mode_, bg)) {
        if (problems.size() < 600) {
          char b[160];
          std::snprintf(b, sizeof b, "  cell %u,%u: U+%04X %s on %s, want U+%04X %s on %s\n", col,
                        row, static_cast<unsigned>(c.glyph), got_fg.c_str(), got_bg.c_str(),
                        static_cast<unsigned>(glyph), Want(mode_, fg).c_str(),
                        Want(mode_, bg).c_str());
          problems += b;
        }
      }
    };
    for (unsigned row = 0; row < size.rows; ++row) {
      for (unsigned col = 0; col < size.cols; ++col) {
        const bool inside = col >= left && col < left + v.cols && row >= top && row < top + v.rows;
        if (!inside) {
          expect(col, row, U' ', -1, -1);
          continue;
        }
        const std::size_t i = (std::size_t{row - top} * v.cols + (col - left)) * 2;
        const std::uint8_t ch = v.cells[i], a = v.cells[i + 1];
        if (!v.video_enabled) {
          expect(col, row, U' ', 0, 0);
          continue;
        }
        const int fg = a & 15, bg = v.blink ? (a >> 4) & 7 : a >> 4;
        if (v.blink && (a & 0x80) && !visible) {
          expect(col, row, U' ', bg, bg);
        } else {
          expect(col, row, Cp437ToUnicode(ch), fg, bg);
        }
      }
    }
    const TermCursor cur = term_->Cursor();
    const bool want_cursor = v.video_enabled && !v.cursor_hidden;
    if (cur.visible != want_cursor) problems += "  cursor visibility differs\n";
    if (want_cursor && (cur.col != left + v.cursor_col || cur.row != top + v.cursor_row)) {
      problems += "  cursor at " + std::to_string(cur.col) + "," + std::to_string(cur.row) +
                  ", want " + std::to_string(left + v.cursor_col) + "," +
                  std::to_string(top + v.cursor_row) + "\n";
    }
    if (!problems.empty()) {
      ++failures_;
      ADD_FAILURE() << "wait " << waits_ << ": the terminal differs from the PC screen\n"
                    << problems;
    }
  }

 private:
  TerminalFrontend* inner_;
  VtermTerminal* term_;
  ColorMode mode_;
  bool key_waits_only_;
  int waits_ = 0;
  int failures_ = 0;
};

std::unique_ptr<VtermTerminal> MakeVterm(unsigned cols, unsigned rows) {
  return std::make_unique<VtermTerminal>(
      cols, rows, [] { return Machine::Current().clock().Now(); },
      [](Micros t) { Machine::Current().clock().AdvanceTo(Machine::Current().clock().Now() + t); });
}

struct Rig {
  VtermTerminal* term;
  CheckedFrontend* front;
};

// Boots a machine in virtual time whose front end is the terminal one on libvterm.
Rig BootOnVterm(ColorMode mode, unsigned cols, unsigned rows, MachineConfig config = {},
                Micros frame_interval = 0) {
  auto io = MakeVterm(cols, rows);
  VtermTerminal* term = io.get();
  TerminalOptions options;
  options.colors = mode;
  options.frame_interval = frame_interval;
  options.reply_timeout = 0;  // libvterm answers at once
  auto inner = std::make_unique<TerminalFrontend>(std::move(io), options);
  TerminalFrontend& terminal = *inner;
  config.virtual_clock = true;
  Machine& m = Machine::Boot(config, std::move(inner));
  auto* front = static_cast<CheckedFrontend*>(&m.AddWaitObserver(
      std::make_unique<CheckedFrontend>(terminal, term, mode, frame_interval > 0)));
  return {term, front};
}

void Poke(unsigned col, unsigned row, std::uint8_t ch, std::uint8_t attr) {
  Mem().Write16(0xB8000 + (row * 80 + col) * 2, static_cast<std::uint16_t>(attr << 8 | ch));
}

void SetCursor(unsigned col, unsigned row, std::uint16_t shape) {
  Registers r{};
  r.set_ah(0x02);
  r.dx = static_cast<std::uint16_t>(row << 8 | col);
  Intr(0x10, r);
  r = {};
  r.set_ah(0x01);
  r.cx = shape;
  Intr(0x10, r);
}

void SetBlink(bool on) {
  Registers r{};
  r.ax = 0x1003;
  r.bx = on ? 1 : 0;
  Intr(0x10, r);
}

// Reads a key and shows its code in the bottom row, so that the screen tells what came.
std::uint16_t ReadAndShow(unsigned rows) {
  std::uint8_t scan = 0, ch = 0;
  ReadKb(scan, ch);
  char text[16];
  std::snprintf(text, sizeof text, "key %02X%02X", scan, ch);
  for (unsigned i = 0; text[i]; ++i)
    Poke(70 + i, rows - 1, static_cast<std::uint8_t>(text[i]), 0x4E);
  return static_cast<std::uint16_t>(scan << 8 | ch);
}

// A run that shows every glyph and attribute, blinking and bright backgrounds, a box flying
// over the screen, the display switched off and on, scrolling, and every cursor shape.
void ScriptedRun(unsigned rows) {
  for (unsigned i = 0; i < 80 * rows; ++i) {
    Poke(i % 80, i / 80, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7));
  }
  SetCursor(4, 3, 0x0607);
  EXPECT_EQ(ReadAndShow(rows), 0x1E61);  // "a"
  SetBlink(false);
  SetCursor(10, 5, 0x0007);
  EXPECT_EQ(ReadAndShow(rows), 0x4800);  // Up
  SetBlink(true);
  for (unsigned step = 0; step < 24; ++step) {
    const unsigned x = step * 3, y = step % (rows - 6);
    for (unsigned r = 0; r < 5; ++r)
      for (unsigned c = 0; c < 10; ++c) Poke(x + c, y + r, r == 0 ? 0xCD : 0xB1, 0x1F);
    Poke(x + 4, y + 2, 'Q', 0x9E);  // blinking
    Delay(100);
  }
  EXPECT_EQ(ReadAndShow(rows), 0x3B00);  // F1
  PortOut(0x3D8, 0x21);                  // video off
  EXPECT_EQ(ReadAndShow(rows), 0x4800);
  PortOut(0x3D8, 0x29);
  Registers r{};
  r.ax = 0x0603;  // scroll rows 2..10 up by three
  r.bx = 0x2700;
  r.cx = 0x0100;
  r.dx = 0x094F;
  Intr(0x10, r);
  SetCursor(0, 0, 0x2000);               // hidden
  EXPECT_EQ(ReadAndShow(rows), 0x011B);  // Esc
  SetCursor(79, rows - 1, 0x0607);
  EXPECT_EQ(ReadAndShow(rows), 0x2E03);  // Ctrl-C
}

struct RunCase {
  ColorMode mode;
  unsigned cols, rows, screen_rows;
};

void PrintTo(const RunCase& c, std::ostream* os) {
  *os << ColorModeName(c.mode) << " colours, terminal " << c.cols << " x " << c.rows << ", "
      << c.screen_rows << " rows";
}

class TerminalOutputTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(TerminalOutputTest, TheEmulatorShowsThePcScreenAtEveryWait) {
  const RunCase c = GetParam();
  MachineConfig config;
  config.rows = static_cast<int>(c.screen_rows);
  const Rig rig = BootOnVterm(c.mode, c.cols, c.rows, config);
  for (const char* k : {"a", "\x1b[A", "\x1bOP", "\x1b[A", "\x1b", "\x03"}) rig.term->Type(k);
  const int code = RunProgram([&] { ScriptedRun(c.screen_rows); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(rig.term->KeysLeft(), 0u);
  EXPECT_GE(rig.front->waits(), 24 + 5);  // the delays, and the key waits but the last
  // And the terminal is given back: the normal screen, a cursor, the saved modes.
  EXPECT_FALSE(rig.term->AltScreen());
  EXPECT_TRUE(rig.term->Cursor().visible);
  EXPECT_TRUE(rig.term->Released());
}

INSTANTIATE_TEST_SUITE_P(ColoursAndSizes, TerminalOutputTest,
                         ::testing::Values(RunCase{ColorMode::kTrueColor, 80, 25, 25},
                                           RunCase{ColorMode::kTrueColor, 100, 30, 25},
                                           RunCase{ColorMode::kIndexed256, 101, 31, 25},
                                           RunCase{ColorMode::kTerminal, 90, 26, 25},
                                           RunCase{ColorMode::kAnsi16, 80, 25, 25},
                                           RunCase{ColorMode::kTrueColor, 120, 52, 50},
                                           RunCase{ColorMode::kIndexed256, 80, 43, 43}),
                         [](const auto& tc) {
                           const RunCase& c = tc.param;
                           return std::string(ColorModeName(c.mode) == "256"        ? "Indexed256"
                                              : ColorModeName(c.mode) == "16"       ? "Ansi16"
                                              : ColorModeName(c.mode) == "terminal" ? "Terminal"
                                                                                    : "TrueColor") +
                                  "_" + std::to_string(c.cols) + "x" + std::to_string(c.rows);
                         });

// A key typed while the terminal is too small is held back: the person cannot see what it
// would do. It comes once the screen can be seen. A click there is not given at all.
TEST(TerminalOutputEdgeTest, ASmallTerminalGetsAMessageUntilItIsLargeEnough) {
  const Rig rig = BootOnVterm(ColorMode::kTrueColor, 70, 20);
  rig.term->Type("\x1b[<0;11;3M\x1b[<0;11;3m");
  rig.term->Type("x");
  rig.term->Type("y");
  std::string before;
  bool held = false;
  rig.term->WhenIdle([&] {
    for (unsigned r = 0; r < 20; ++r) before += rig.term->RowText(r) + "\n";
    held = Machine::Current().keyboard().Empty();
    rig.term->Resize(100, 30);
  });
  const int code = RunProgram([&] {
    Poke(0, 0, 'P', 0x1F);
    ASSERT_TRUE(MouseReset());
    std::uint8_t scan = 0, ch = 0;
    ReadKb(scan, ch);  // checked at this wait: the whole screen, centred
    EXPECT_EQ(ch, 'x');
    Registers presses{};
    presses.ax = 0x0005;
    Intr(0x33, presses);
    EXPECT_EQ(presses.bx, 0) << "a click on the notice reached the program";
    EXPECT_EQ(rig.term->At(10, 2).glyph, U'P');
    ReadKb(scan, ch);
    EXPECT_EQ(ch, 'y');
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(held) << "the key was given to a program nobody could see";
  EXPECT_NE(before.find("The PC screen needs a terminal of 80 x 25 cells; this one has 70 x 20."),
            std::string::npos)
      << before;
  EXPECT_NE(before.find("Please make it larger."), std::string::npos);
  EXPECT_EQ(before.find('P'), before.find("PC"));  // no screen cell drawn
}

// However small the terminal, the message says as much as fits, in whole words, never cut.
struct TooSmallCase {
  unsigned cols, rows, screen_rows;
  const char* shown;  // the message's lines, top to bottom, joined by '|'
};

void PrintTo(const TooSmallCase& c, std::ostream* os) {
  *os << c.cols << " x " << c.rows << " for " << c.screen_rows << " rows";
}

class TooSmallMessageTest : public ::testing::TestWithParam<TooSmallCase> {};

TEST_P(TooSmallMessageTest, FitsTheTerminal) {
  const TooSmallCase& c = GetParam();
  MachineConfig config;
  config.rows = static_cast<int>(c.screen_rows);
  const Rig rig = BootOnVterm(ColorMode::kTrueColor, c.cols, c.rows, config);
  std::string shown;
  const int code = RunProgram([&] {
    Delay(10);
    for (unsigned r = 0; r < c.rows; ++r) {
      std::string row = rig.term->RowText(r);
      row.erase(row.find_last_not_of(' ') + 1);
      row.erase(0, row.find_first_not_of(' '));
      if (!row.empty()) shown += (shown.empty() ? "" : "|") + row;
    }
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, TooSmallMessageTest,
    ::testing::Values(
        TooSmallCase{100, 24, 25,
                     "The PC screen needs a terminal of 80 x 25 cells; this one has 100 x 24."
                     "|Please make it larger."},
        TooSmallCase{40, 12, 25,
                     "The PC screen needs a terminal of|80 x 25 cells; this one has 40 x 12."
                     "|Please make it larger."},
        TooSmallCase{30, 10, 50,
                     "The PC screen needs a terminal|of 80 x 50 cells; this one has|30 x 10."
                     "|Please make it larger."},
        TooSmallCase{20, 5, 25, "Needs 80 x 25 cells;|this one has 20 x 5.|Please make it|larger."},
        TooSmallCase{12, 3, 25, "Needs|80 x 25."}, TooSmallCase{7, 1, 25, "80 x 25"},
        TooSmallCase{5, 1, 25, "80x25"}, TooSmallCase{2, 3, 25, "80|x|25"},
        TooSmallCase{1, 1, 25, "!"}),
    [](const auto& tc) {
      return std::to_string(tc.param.cols) + "x" + std::to_string(tc.param.rows);
    });

TEST(TerminalOutputEdgeTest, FramesAreCappedAtSixtyASecondAndOnlyChangesAreWritten) {
  const Rig rig = BootOnVterm(ColorMode::kTrueColor, 80, 25, {}, 1'000'000 / 60);
  rig.term->Type("x");
  std::uint64_t first_frame_bytes = 0;
  const int code = RunProgram([&] {
    Delay(1);
    first_frame_bytes = rig.front->inner().stats().bytes;
    for (unsigned i = 0; i < 500; ++i) {
      Poke(i % 80, 5 + i / 80, static_cast<std::uint8_t>('a' + i % 26), 0x1E);
      Delay(2);  // one second in all
    }
    std::uint8_t scan = 0, ch = 0;
    ReadKb(scan, ch);
  });
  EXPECT_EQ(code, 0);
  const TerminalStats& s = rig.front->inner().stats();
  EXPECT_GE(s.frames, 55u);
  EXPECT_LE(s.frames, 62u);
  // After the first full frame, about 8 cells a frame: a few dozen bytes each.
  EXPECT_LT((s.bytes - first_frame_bytes) / (s.frames - 1), 120u);
}

// The monochrome adapter's attributes: normal, bright, reverse, underlined, invisible.
TEST(TerminalOutputEdgeTest, MonochromeAttributesShowAsOnTheMda) {
  MachineConfig config;
  config.adapter = AdapterKind::kMda;
  auto io = MakeVterm(80, 25);
  VtermTerminal* term = io.get();
  TerminalOptions options;
  options.reply_timeout = 0;
  Machine::Boot(config, std::make_unique<TerminalFrontend>(std::move(io), options));
  term->Type("x");
  const struct {
    std::uint8_t attr;
    std::uint32_t fg, bg;
    bool underline;
  } cases[] = {{0x07, 0xAAAAAA, 0x000000, false}, {0x0F, 0xFFFFFF, 0x000000, false},
               {0x70, 0x000000, 0xAAAAAA, false}, {0x01, 0xAAAAAA, 0x000000, true},
               {0x09, 0xFFFFFF, 0x000000, true},  {0x00, 0x000000, 0x000000, false},
               {0x1E, 0xFFFFFF, 0x000000, false}};
  RunProgram([&] {
    for (unsigned i = 0; i < std::size(cases); ++i) {
      Mem().Write16(0xB0000 + i * 2, static_cast<std::uint16_t>(cases[i].attr << 8 | 'M'));
    }
    std::uint8_t scan = 0, ch = 0;
    ReadKb(scan, ch);
    for (unsigned i = 0; i < std::size(cases); ++i) {
      SCOPED_TRACE(cases[i].attr);
      const auto c = term->At(i, 0);
      char fg[8], bg[8];
      std::snprintf(fg, sizeof fg, "#%06X", cases[i].fg);
      std::snprintf(bg, sizeof bg, "#%06X", cases[i].bg);
      EXPECT_EQ(ColorText(c.fg), fg);
      EXPECT_EQ(ColorText(c.bg), bg);
      EXPECT_EQ(c.underline, cases[i].underline);
    }
  });
}

// A terminal that offers the kitty keyboard protocol and synchronized output gets both: keys
// come as CSI u with the lock states (which reach the BIOS flags), every frame is one write
// inside CSI ?2026 h/l, and the protocol is popped at the end.
TEST(TerminalOutputEdgeTest, KittyProtocolAndSynchronizedOutputAreUsedWhereOffered) {
  auto io = MakeVterm(80, 25);
  VtermTerminal* term = io.get();
  term->Offer(true, true);
  TerminalOptions options;
  options.reply_timeout = 0;
  auto front = std::make_unique<TerminalFrontend>(std::move(io), options);
  TerminalFrontend* tf = front.get();
  Machine::Boot({}, std::move(front));
  term->Type("\x1b[97;65;65u");   // A with Caps-Lock on
  term->Type("\x1b[57407;129u");  // keypad 8 with Num-Lock on
  term->Type("\x1b[27u");         // Esc, without any timeout
  std::vector<KeyStroke> got;
  std::vector<std::uint8_t> flags;
  const int code = RunProgram([&] {
    for (int i = 0; i < 3; ++i) {
      Poke(static_cast<unsigned>(i), 0, '*', 0x1F);
      std::uint8_t scan = 0, ch = 0;
      ReadKb(scan, ch);
      got.push_back({scan, ch, 0});
      flags.push_back(BiosByte(bda::kKbdFlags) & (bda::kCapsLock | bda::kNumLock));
    }
  });
  EXPECT_EQ(code, 0);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].Word(), 0x1E41);
  EXPECT_EQ(flags[0], bda::kCapsLock);
  EXPECT_EQ(got[1].Word(), 0x4838);
  EXPECT_EQ(flags[1], bda::kNumLock);
  EXPECT_EQ(got[2].Word(), 0x011B);
  EXPECT_TRUE(tf->stats().kitty);
  EXPECT_TRUE(tf->stats().synchronized);
  const std::string& out = term->AllOutput();
  EXPECT_NE(out.find("\x1b[>29u"), std::string::npos);
  EXPECT_NE(out.find("\x1b[<u"), std::string::npos);
  EXPECT_EQ(out.find("\x1b[>4;2m"), std::string::npos);  // no modifyOtherKeys beside it
  // Every frame: one write, wrapped.
  std::size_t wrapped = 0;
  for (std::size_t at = 0; (at = out.find("\x1b[?2026h", at)) != std::string::npos; ++at) ++wrapped;
  EXPECT_EQ(wrapped, tf->stats().frames);
  EXPECT_GE(tf->stats().frames, 3u);
}

// Keys refused for a full queue: the bell at once, and the count on standard error once the
// terminal is given back (written during the run it would land on the screen).
TEST(TerminalOutputEdgeTest, RefusedKeysRingTheBellAndAreToldAfterTheScreenCloses) {
  const Rig rig = BootOnVterm(ColorMode::kTrueColor, 100, 30);
  std::size_t bell = std::string::npos;
  testing::internal::CaptureStderr();
  RunProgram([&] {
    Delay(10);
    Machine::Current().frontend().KeysRefused(3, 1'048'576);
    Machine::Current().frontend().KeysRefused(2, 1'048'576);
    bell = rig.term->AllOutput().find('\a');
  });
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(bell, std::string::npos);
  EXPECT_EQ(rig.term->AllOutput().find('\a', bell + 1), std::string::npos) << "one bell";
  EXPECT_EQ(told,
            "5 keys were refused: 1048576 keys were already waiting for the program to read "
            "them\n");
  EXPECT_TRUE(rig.term->Released());
}

// The terminal reports the mouse only once the program resets its driver, and stops at the end;
// its reports reach the program at the PC screen's cells (centred in a 100 x 30 terminal, the
// screen's first cell is the terminal's 11, 3), a report beside the screen at its edge.
TEST(TerminalOutputEdgeTest, MouseReportsOnceTheProgramAsksAtThePcScreensCells) {
  const Rig rig = BootOnVterm(ColorMode::kTrueColor, 100, 30);
  constexpr std::string_view kOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
  constexpr std::string_view kOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
  std::vector<std::string> got;
  std::size_t on_before_reset = 0;
  RunProgram([&] {
    Delay(20);
    on_before_reset = rig.term->AllOutput().find(kOn);
    ASSERT_TRUE(MouseReset());
    Delay(20);  // shown: the terminal is asked for the mouse
    for (const char* report : {"\x1b[<0;11;3M", "\x1b[<32;15;8M", "\x1b[<64;15;8M", "\x1b[<0;15;8m",
                               "\x1b[<2;200;1M", "\x1b[<2;200;1m", "q"}) {
      rig.term->Type(report);
    }
    for (int i = 0; i < 6; ++i) got.push_back(Describe(ReadKbOrMouse()));
  });
  EXPECT_EQ(on_before_reset, std::string::npos);
  // Press 0 at the first cell, a drag, its release (the wheel is no button), the right button
  // beside the screen, then the key.
  EXPECT_EQ(got, (std::vector<std::string>{"press 0 at 1,1", "drag 1 at 5,6", "release 0 at 5,6",
                                           "press 1 at 80,1", "release 1 at 80,1", "key 1071"}));
  const std::string& out = rig.term->AllOutput();
  const std::size_t on = out.find(kOn);
  ASSERT_NE(on, std::string::npos);
  EXPECT_NE(out.find(kOff, on), std::string::npos);
}

// A graphics mode is drawn with half blocks, the picture scaled to the terminal at 4:3:
// 640 x 480 in 100 x 30 cells is 80 x 30 cells of 8 x 16 pixels, from column 10.
TEST(TerminalOutputEdgeTest, GraphicsModesAreDrawnWithHalfBlocks) {
  const Rig rig = BootOnVterm(ColorMode::kTrueColor, 100, 30);
  rig.term->Type("x");
  RunProgram([&] {
    Registers r{};
    r.ax = 0x0012;  // 640 x 480, 16 colours
    Intr(0x10, r);
    auto pixel = [](unsigned x, unsigned y, std::uint8_t colour) {
      Registers p{};
      p.ax = static_cast<std::uint16_t>(0x0C00 | colour);
      p.cx = static_cast<std::uint16_t>(x);
      p.dx = static_cast<std::uint16_t>(y);
      Intr(0x10, p);
    };
    for (unsigned y = 0; y < 240; ++y)
      for (unsigned x = 0; x < 320; ++x) pixel(x, y, 4);
    for (unsigned x = 0; x < 640; ++x) pixel(x, 400, 14), pixel(x, 401, 14);
    std::uint8_t scan = 0, ch = 0;
    ReadKb(scan, ch);
    const auto cell = [&](unsigned c, unsigned row) {
      const auto v = rig.term->At(c, row);
      char b[64];
      std::snprintf(b, sizeof b, "U+%04X %s on %s", static_cast<unsigned>(v.glyph),
                    ColorText(v.fg).c_str(), ColorText(v.bg).c_str());
      return std::string(b);
    };
    EXPECT_EQ(cell(10, 0).substr(0, 6) + cell(10, 0).substr(cell(10, 0).size() - 7),
              "U+0020#AA0000");  // red quadrant
    EXPECT_EQ(cell(49, 14).substr(cell(49, 14).size() - 7), "#AA0000");
    EXPECT_EQ(cell(50, 0).substr(cell(50, 0).size() - 7), "#000000");  // right of it
    EXPECT_EQ(cell(30, 25), "U+2580 #FFFF55 on #000000");              // the line in the top half
    EXPECT_EQ(cell(5, 10), "U+0020 default on default");               // beside the picture
    EXPECT_FALSE(rig.term->Cursor().visible);
  });
}

// Blinking text follows the adapter's frame rate: 16 frames shown, 16 hidden.
TEST(TerminalOutputEdgeTest, TextBlinksAtTheAdaptersPace) {
  for (const auto& [adapter, half_ms] :
       {std::pair{AdapterKind::kVga, 228}, std::pair{AdapterKind::kCga, 266}}) {
    MachineConfig config;
    config.adapter = adapter;
    const Rig rig = BootOnVterm(ColorMode::kTrueColor, 80, 25, config);
    std::vector<std::int64_t> flips;  // clock times (ms) at which the blink phase changed
    RunProgram([&] {
      Poke(3, 3, 'B', 0x9E);
      Delay(1);
      bool visible = rig.front->inner().stats().last_frame_blink_visible;
      for (int t = 0; t < 1000 && flips.size() < 3; ++t) {
        Delay(1);
        const bool now = rig.front->inner().stats().last_frame_blink_visible;
        if (now != visible) flips.push_back(Machine::Current().clock().Now() / 1000);
        visible = now;
      }
    });
    ASSERT_EQ(flips.size(), 3u) << Traits(adapter).name;
    EXPECT_NEAR(static_cast<double>(flips[1] - flips[0]), half_ms, 2) << Traits(adapter).name;
    EXPECT_NEAR(static_cast<double>(flips[2] - flips[1]), half_ms, 2) << Traits(adapter).name;
  }
}

TEST(TerminalOutputEdgeTest, TheLastScreenStaysInTheNormalScreenAfterTheEnd) {
  const Rig rig = BootOnVterm(ColorMode::kTrueColor, 90, 30);
  RunProgram([] {
    Write("Goodbye from the PC");
    Poke(0, 2, 0xC9, 0x1F);
  });
  EXPECT_FALSE(rig.term->AltScreen());
  EXPECT_EQ(rig.term->RowText(0).substr(0, 19), "Goodbye from the PC");
  EXPECT_EQ(rig.term->At(0, 2).glyph, U'\u2554');
  EXPECT_EQ(ColorText(rig.term->At(0, 2).bg), "#0000AA");
  EXPECT_EQ(rig.term->At(0, 3).glyph, U' ');  // blank rows at the bottom are left out
  const std::string& out = rig.term->AllOutput();
  EXPECT_NE(out.find("\x1b[>4m"), std::string::npos);  // modifyOtherKeys off again
  for (unsigned char c : out) {
    // Nothing but escape sequences and text: no raw control byte other than these.
    EXPECT_TRUE(c >= 0x20 || c == 0x1B || c == '\r' || c == '\n' || c == '\b') << int{c};
  }
}

}  // namespace
}  // namespace qx::test

#else

TEST(TerminalOutputTest, NeedsLibvterm) {
  GTEST_SKIP() << "libvterm-dev is not installed (scripts/packages.extra lists it)";
}

#endif
