// INT 10h mode functions: setting a mode (00h; the graphics modes are set up in
// video_graphics.cpp), the active page (05h), reading the mode (0Fh), palette and
// blink/intensity (10h), the ROM fonts that give 43 or 50 rows (11h), the VGA's choice of text
// scan lines (12h BL=30h) and the EGA/VGA identification calls (12h, 1Ah, 1Ch). A mode the
// adapter does not offer leaves the current one as it is. Setting a text mode clears its text
// memory to blanks in light grey on black (unless bit 7 of AL is set), also after a graphics
// mode, whose picture is then gone.
//
// On an EGA or VGA a text mode comes with the ROM font its scan lines take (8 x 8 on 200 lines,
// 8 x 14 on 350, 8 x 16 on 400) and 25 rows; loading the 8 x 8 font then gives 43 rows on 350
// lines and 50 on 400. The EGA's scan lines are its display's; the VGA's are chosen, and the
// choice outlasts mode sets, graphics modes included, as its BIOS keeps it in byte 89h.
#include <array>
#include <optional>

#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/bios/graphics_mode.h>
#include <quorvantix/platform/bios/interrupts.h>
#include <quorvantix/platform/bios/text_screen.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/video_memory.h>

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

// Bytes a text page takes: the PC BIOS's 2 KB or 4 KB for 25 rows of 40 or 80 columns, more
// rows rounded up to whole 256 bytes.
std::uint16_t TextPageSize(unsigned cols, unsigned rows) {
  const unsigned standard = cols == 40 ? 0x800u : 0x1000u;
  const unsigned bytes = cols * rows * 2;
  return static_cast<std::uint16_t>(bytes <= standard ? standard : (bytes + 0xFF) & ~0xFFu);
}

unsigned TextScanLines(const Machine& m) {
  const AdapterTraits& t = m.adapter();
  if (!t.vga) return t.scan_lines;
  const std::uint8_t flags = m.memory().Read8(bda::kBase + bda::kVgaFlags);
  if ((flags & bda::kVga200Lines) != 0) return 200;
  return (flags & bda::kVga400Lines) != 0 ? 400 : 350;
}

// The ROM font a text mode starts with.
unsigned ModeFontHeight(const Machine& m) {
  switch (TextScanLines(m)) {
    case 200:
      return 8;
    case 350:
      return 14;
    default:
      return 16;
  }
}

// A ROM font of `height` in the current text mode, and the rows it gives; heights that give a
// row count the display cannot show are refused.
void LoadTextFont(Machine& m, unsigned height) {
  const unsigned rows = TextScanLines(m) / height;
  if (rows != 25 && rows != 43 && rows != 50) return;
  Memory& mem = m.memory();
  mem.Write8(bda::kBase + bda::kRowsMinus1, static_cast<std::uint8_t>(rows - 1));
  mem.Write16(bda::kBase + bda::kCharHeight, static_cast<std::uint16_t>(height));
  const unsigned cols = mem.Read16(bda::kBase + bda::kColumns) & 0xFF;
  mem.Write16(bda::kBase + bda::kPageSize, TextPageSize(cols, rows));
}

void SetVgaScanLines(Machine& m, unsigned lines) {
  Memory& mem = m.memory();
  std::uint8_t flags = mem.Read8(bda::kBase + bda::kVgaFlags);
  flags = static_cast<std::uint8_t>(flags & ~(bda::kVga200Lines | bda::kVga400Lines));
  if (lines == 200) flags |= bda::kVga200Lines;
  if (lines == 400) flags |= bda::kVga400Lines;
  mem.Write8(bda::kBase + bda::kVgaFlags, flags);
}

}  // namespace

void SetTextRows(Machine& m, unsigned rows) {
  const AdapterTraits& t = m.adapter();
  if (!t.ega_bios) return;
  if (t.vga) {
    SetVgaScanLines(m, rows == 43 ? 350 : 400);
    Registers mode{};
    mode.set_al(m.memory().Read8(bda::kBase + bda::kVideoMode));
    SetMode(m, mode);
  }
  if (rows != 25) LoadTextFont(m, 8);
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
  for (std::size_t i = 0; i < mode->crtc.size(); ++i)
    card.SetCrtcRegister(static_cast<std::uint8_t>(i), mode->crtc[i]);
  card.SetCrtcRegister(0x0C, 0);
  card.SetCrtcRegister(0x0D, 0);
  mem.Write8(bda::kBase + bda::kVideoMode, mode->mode);
  mem.Write16(bda::kBase + bda::kColumns, mode->cols);
  mem.Write16(bda::kBase + bda::kPageSize, TextPageSize(mode->cols, 25));
  mem.Write16(bda::kBase + bda::kPageStart, 0);
  for (unsigned p = 0; p < 8; ++p) mem.Write16(bda::kBase + bda::kCursorPos + 2 * p, 0);
  mem.Write8(bda::kBase + bda::kActivePage, 0);
  mem.Write16(bda::kBase + bda::kCrtcPort, m.video().Base());
  mem.Write8(bda::kBase + bda::kModeSelect, mode->mode_select);
  mem.Write8(bda::kBase + bda::kPalette, 0x30);
  if (m.adapter().ega_bios) LoadTextFont(m, ModeFontHeight(m));
  Registers shape{};
  shape.cx = mode->mono ? 0x0B0C : 0x0607;
  SetCursorShape(m, shape);
  m.video().SetModeControl(mode->mode_select);
  m.video().SetAttributeBlink(true);
  if (!keep_memory) {
    const std::uint32_t base = mode->mono ? kMonoTextStart : kColourTextStart;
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
  LoadTextFont(m, height);
}

void EgaInfo(Machine& m, Registers& r) {
  const AdapterTraits* t = EgaBios(m);
  if (!t || r.bl() != 0x10) return;
  r.set_bh(t->mono ? 1 : 0);
  r.set_bl(static_cast<std::uint8_t>((t->ega_info >> 5) & 3));
  r.set_ch(0);
  r.set_cl(t->ega_switches & 0x0F);
}

void SelectScanLines(Machine& m, Registers& r) {
  constexpr std::array<unsigned, 3> kLines{200, 350, 400};
  if (!m.adapter().vga || r.al() >= kLines.size()) return;
  SetVgaScanLines(m, kLines[r.al()]);
  r.set_al(0x12);  // done; the next text mode set shows it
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
