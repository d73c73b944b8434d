// INT 10h mode functions: setting a mode (00h; the graphics modes are set up in
// video_graphics.cpp), the active page (05h), reading the mode (0Fh), palette and
// blink/intensity (10h), the ROM fonts that give 43 or 50 rows (11h) and the EGA/VGA
// identification calls (12h, 1Ah, 1Ch). A mode the adapter does not offer leaves the current
// one as it is. Setting a text mode clears its text memory to blanks in light grey on black
// (unless bit 7 of AL is set), also after a graphics mode, whose picture is then gone.
#include <array>
#include <optional>

#include "platform/bda.h"
#include "platform/bios/graphics_mode.h"
#include "platform/bios/interrupts.h"
#include "platform/bios/text_screen.h"
#include "platform/machine.h"

namespace qx::video {

namespace {

using CrtcTable = std::array<std::uint8_t, 10>;  // R0-R9

struct TextMode {
  std::uint8_t mode;
  std::uint8_t cols;
  std::uint8_t mode_select;  // value of the CGA/MDA mode-control register
  bool mono;
  CrtcTable crtc;  // the CGA/MDA BIOS set-up of the CRT controller
};

constexpr CrtcTable kCrtc40{0x38, 0x28, 0x2D, 0x0A, 0x1F, 0x06, 0x19, 0x1C, 0x02, 0x07};
constexpr CrtcTable kCrtc80{0x71, 0x50, 0x5A, 0x0A, 0x1F, 0x06, 0x19, 0x1C, 0x02, 0x07};
constexpr CrtcTable kCrtcMono{0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D};

constexpr std::array<TextMode, 5> kTextModes{{
    {0, 40, 0x2C, false, kCrtc40},
    {1, 40, 0x28, false, kCrtc40},
    {2, 80, 0x2D, false, kCrtc80},
    {3, 80, 0x29, false, kCrtc80},
    {7, 80, 0x29, true, kCrtcMono},
}};

std::optional<TextMode> FindTextMode(std::uint8_t mode, bool mono_adapter) {
  for (const TextMode& t : kTextModes) {
    if (t.mode == mode && t.mono == mono_adapter) return t;
  }
  return std::nullopt;
}

// The adapter whose EGA/VGA BIOS answers the identification calls, if any.
const AdapterTraits* EgaBios(Machine& m) {
  if (m.adapter().ega_bios) return &m.adapter();
  if (m.config().second_adapter && Traits(*m.config().second_adapter).ega_bios) {
    return &Traits(*m.config().second_adapter);
  }
  return nullptr;
}

unsigned CharHeightFor(const AdapterTraits& t, unsigned rows) {
  if (!t.ega_bios) return 0;
  // The VGA shows 43 rows in its 350-line mode.
  return (rows == 43 ? 350u : t.scan_lines) / rows;
}

}  // namespace

void SetTextRows(Machine& m, unsigned rows) {
  const AdapterTraits& t = m.adapter();
  Memory& mem = m.memory();
  if (!t.ega_bios) return;
  mem.Write8(bda::kBase + bda::kRowsMinus1, static_cast<std::uint8_t>(rows - 1));
  mem.Write16(bda::kBase + bda::kCharHeight, static_cast<std::uint16_t>(CharHeightFor(t, rows)));
  const unsigned cols = mem.Read16(bda::kBase + bda::kColumns) & 0xFF;
  const unsigned bytes = cols * rows * 2;
  mem.Write16(bda::kBase + bda::kPageSize,
              static_cast<std::uint16_t>(bytes <= 0x1000 ? 0x1000 : (bytes + 0xFF) & ~0xFFu));
}

void SetMode(Machine& m, Registers& r) {
  const bool keep_memory = (r.al() & 0x80) != 0;
  if (const GraphicsMode* g = FindGraphicsMode(m.adapter(), r.al() & 0x7F)) {
    SetGraphicsMode(m, *g, keep_memory);
    return;
  }
  const auto mode = FindTextMode(r.al() & 0x7F, m.adapter().mono);
  if (!mode) return;
  Memory& mem = m.memory();
  VideoCard& card = m.video();
  card.ShowText();
  card.ResetPalette();
  card.SetColorSelect(0x30);
  for (std::uint8_t i = 0; i < mode->crtc.size(); ++i) card.SetCrtcRegister(i, mode->crtc[i]);
  card.SetCrtcRegister(0x0C, 0);
  card.SetCrtcRegister(0x0D, 0);
  mem.Write8(bda::kBase + bda::kVideoMode, mode->mode);
  mem.Write16(bda::kBase + bda::kColumns, mode->cols);
  mem.Write16(bda::kBase + bda::kPageSize, mode->cols == 40 ? 0x0800 : 0x1000);
  mem.Write16(bda::kBase + bda::kPageStart, 0);
  for (unsigned p = 0; p < 8; ++p) mem.Write16(bda::kBase + bda::kCursorPos + 2 * p, 0);
  mem.Write8(bda::kBase + bda::kActivePage, 0);
  mem.Write16(bda::kBase + bda::kCrtcPort, m.video().Base());
  mem.Write8(bda::kBase + bda::kModeSelect, mode->mode_select);
  mem.Write8(bda::kBase + bda::kPalette, 0x30);
  if (m.adapter().ega_bios) SetTextRows(m, 25);
  Registers shape{};
  shape.cx = mode->mono ? 0x0B0C : 0x0607;
  SetCursorShape(m, shape);
  m.video().SetModeControl(mode->mode_select);
  m.video().SetAttributeBlink(true);
  if (!keep_memory) {
    const std::uint32_t base = mode->mono ? 0xB0000 : 0xB8000;
    const std::uint32_t size = mode->mono ? 0x1000 : 0x8000;
    for (std::uint32_t a = base; a < base + size; a += 2) mem.Write16(a, 0x0720);
  }
}

void SelectPage(Machine& m, Registers& r) {
  Memory& mem = m.memory();
  const unsigned page = r.al() & 7;
  mem.Write8(bda::kBase + bda::kActivePage, static_cast<std::uint8_t>(page));
  const std::uint16_t start =
      static_cast<std::uint16_t>(page * mem.Read16(bda::kBase + bda::kPageSize));
  mem.Write16(bda::kBase + bda::kPageStart, start);
  m.video().SetCrtcRegister(0x0C, static_cast<std::uint8_t>((start / 2) >> 8));
  m.video().SetCrtcRegister(0x0D, static_cast<std::uint8_t>(start / 2));
}

void GetMode(Machine& m, Registers& r) {
  const Memory& mem = m.memory();
  r.set_al(mem.Read8(bda::kBase + bda::kVideoMode));
  r.set_ah(static_cast<std::uint8_t>(mem.Read16(bda::kBase + bda::kColumns)));
  r.set_bh(mem.Read8(bda::kBase + bda::kActivePage));
}

void Palette(Machine& m, Registers& r) {
  if (!m.adapter().ega_bios) return;
  if (r.al() == 0x00) {  // palette register BL := BH
    m.video().SetPaletteRegister(r.bl(), r.bh());
  } else if (r.al() == 0x03) {  // blink (BL=1) or bright backgrounds (BL=0)
    const bool blink = r.bl() != 0;
    m.video().SetAttributeBlink(blink);
    std::uint8_t sel = m.memory().Read8(bda::kBase + bda::kModeSelect);
    sel = static_cast<std::uint8_t>(blink ? (sel | 0x20) : (sel & ~0x20));
    m.memory().Write8(bda::kBase + bda::kModeSelect, sel);
  }
}

void Font(Machine& m, Registers& r) {
  const AdapterTraits& t = m.adapter();
  if (!t.ega_bios) return;
  unsigned height = 0;
  switch (r.al()) {
    case 0x11:
    case 0x01:
      height = 14;
      break;
    case 0x12:
    case 0x02:
      height = 8;
      break;
    case 0x14:
    case 0x04:
      height = 16;
      break;
    default:
      return;
  }
  if (height == 16 && !t.vga) height = 14;
  const unsigned rows = t.scan_lines / height;
  if (rows != 25 && rows != 43 && rows != 50) return;
  SetTextRows(m, rows);
}

void EgaInfo(Machine& m, Registers& r) {
  const AdapterTraits* t = EgaBios(m);
  if (!t || r.bl() != 0x10) return;
  r.set_bh(t->mono ? 1 : 0);
  r.set_bl(static_cast<std::uint8_t>((t->ega_info >> 5) & 3));
  r.set_ch(0);
  r.set_cl(t->ega_switches & 0x0F);
}

void DisplayCombination(Machine& m, Registers& r) {
  const AdapterTraits* t = EgaBios(m);
  if (!t || !t->vga || r.al() != 0) return;
  r.set_al(0x1A);
  r.set_bl(0x08);  // VGA with analogue colour display
  r.set_bh(m.second_video() ? 0x01 : 0x00);
}

void StateBuffer(Machine& m, Registers& r) {
  const AdapterTraits* t = EgaBios(m);
  if (!t || !t->vga || r.al() != 0) return;
  r.set_al(0x1C);
  r.bx = 0x000D;  // 64-byte blocks for hardware, BIOS data and DAC state
}

}  // namespace qx::video
