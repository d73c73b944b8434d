// INT 10h in the graphics modes: setting one up, the character functions (08h, 09h, 0Ah, 0Eh)
// and scrolling (06h, 07h) on the picture, pixels (0Ch, 0Dh) and the CGA colours (0Bh).
//
// A character is drawn as its box of the mode's font: set pixels in the colour, clear ones 0;
// with colour bit 7 the set pixels are combined with the picture by exclusive or and the clear
// ones are left alone. Positions outside the mode's grid draw nothing. Only one picture is
// kept, so the page number of these calls is not looked at beyond finding the cursor.
#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include <quorvantix/platform/adapters.h>
#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/bios/graphics_mode.h>
#include <quorvantix/platform/bios/interrupts.h>
#include <quorvantix/platform/bios/teletype_step.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/pc_fonts.h>
#include <quorvantix/platform/video_memory.h>

namespace qx {

namespace {

// The grid times the box must fill the picture: in mode 12h, 30 rows of 16 lines make 480. Box
// heights other than 14 and 16 take the 8 x 8 font in GlyphRow, and none may pass 16, the size of
// the row buffer in ReadCharacterBox. A new mode also needs a case in Offers.
constexpr std::array<GraphicsMode, 4> kGraphicsModes{{
    {0x04, 320, 200, 4, 40, 25, 8, 0x2A, 0x30, 0x4000},
    {0x06, 640, 200, 2, 80, 25, 8, 0x1E, 0x3F, 0x4000},
    {0x10, 640, 350, 16, 80, 25, 14, 0x29, 0x30, 0x8000},
    {0x12, 640, 480, 16, 80, 30, 16, 0x29, 0x30, 0xA000},
}};

bool Offers(const AdapterTraits& t, std::uint8_t mode) {
  if (t.mono) return false;
  switch (mode) {
    case 0x04:
    case 0x06:
      return true;
    case 0x10:
      return t.ega_bios && t.scan_lines >= 350;
    case 0x12:
      return t.vga;
    default:
      return false;
  }
}

// The CGA's CRT controller set-up of its graphics modes (R0-R9).
constexpr std::array<std::uint8_t, 10> kCgaGraphicsCrtc{0x38, 0x28, 0x2D, 0x0A, 0x7F,
                                                        0x06, 0x64, 0x70, 0x02, 0x01};

}  // namespace

// Null covers both a text mode and a graphics mode the adapter lacks; SetMode then looks for a
// text mode. The pointer is into the constant table, so it stays valid.
const GraphicsMode* FindGraphicsMode(const AdapterTraits& adapter, std::uint8_t mode) {
  if (!Offers(adapter, mode)) return nullptr;
  for (const GraphicsMode& g : kGraphicsModes) {
    if (g.mode == mode) return &g;
  }
  return nullptr;
}

// The mode byte alone does not decide: unless the card shows a picture the result is null, and the
// INT 10h functions take their text path or, for pixels, do nothing.
const GraphicsMode* CurrentGraphicsMode(const Machine& m) {
  if (!m.video().ShowsPicture()) return nullptr;
  return FindGraphicsMode(m.adapter(), m.memory().Read8(bda::kBase + bda::kVideoMode));
}

// Bit 7 of the result is the leftmost dot, and y must be below the box height. The fonts are flat
// tables: row 3 of character 65 in the 8 x 14 font is byte 65 * 14 + 3 = 913.
std::uint8_t GlyphRow(const Machine& m, const GraphicsMode& g, std::uint8_t ch, unsigned y) {
  switch (g.char_height) {
    case 14:
      return RomFont8x14[ch * 14u + y];
    case 16:
      return RomFont8x16[ch * 16u + y];
    default:
      if (ch < 128) return RomFont8x8[ch * 8u + y];
      {
        const Memory& mem = m.memory();
        // Interrupt vector 1Fh points to the upper half of the font, offset at 0:007Ch and segment
        // at 0:007Eh. Its table starts at character 128, so row 3 of character 130 is byte 2 * 8 +
        // 3 = 19.
        const FarPtr table{mem.Read16(0x1F * 4 + 2), mem.Read16(0x1F * 4)};
        return mem.Read8(table.Plus(static_cast<std::uint16_t>((ch - 128) * 8 + y)));
      }
  }
}

// Finds the character by comparing the box's dots with the font's glyphs. A box of one colour
// returns early without a search; three or more colours, or two that match no glyph, give known =
// false with the two commonest colours left in bg and fg.
BoxReading ReadCharacterBox(const Machine& m, const GraphicsMode& g, unsigned col, unsigned row) {
  const Picture& p = m.video().picture();
  const int x0 = static_cast<int>(col * 8), y0 = static_cast<int>(row * g.char_height);
  std::map<std::uint8_t, unsigned> count;
  for (unsigned y = 0; y < g.char_height; ++y)
    for (int x = 0; x < 8; ++x) ++count[p.At(x0 + x, y0 + static_cast<int>(y))];
  BoxReading r;
  std::vector<std::pair<unsigned, std::uint8_t>> by_count;
  for (const auto& [color, n] : count) by_count.push_back({n, color});
  std::sort(by_count.begin(), by_count.end(), [](auto a, auto b) { return a.first > b.first; });
  if (by_count.empty()) return r;  // a box of no scan lines holds nothing
  r.bg = by_count[0].second;
  r.fg = by_count.size() > 1 ? by_count[1].second : r.bg;
  if (by_count.size() == 1) return r;
  // Both ways round are needed because a heavy glyph can set more than half of its dots, which
  // makes its own colour the commoner one.
  if (by_count.size() == 2) {
    // The rarer colour is tried as the character's first (text is thinner than its ground).
    for (const auto& [fg, bg] : {std::pair{r.fg, r.bg}, std::pair{r.bg, r.fg}}) {
      std::array<std::uint8_t, 16> rows{};
      for (unsigned y = 0; y < g.char_height; ++y) {
        for (int x = 0; x < 8; ++x) {
          if (p.At(x0 + x, y0 + static_cast<int>(y)) == fg)
            rows[y] = static_cast<std::uint8_t>(rows[y] | 0x80 >> x);
        }
      }
      for (unsigned c = 1; c < 256; ++c) {
        if (c == 0x20 || c == 0xDB || c == 0xFF) continue;  // blank and full: one colour
        unsigned y = 0;
        while (y < g.char_height && GlyphRow(m, g, static_cast<std::uint8_t>(c), y) == rows[y]) {
          ++y;
        }
        if (y == g.char_height) {
          r.ch = static_cast<std::uint8_t>(c);
          r.fg = fg;
          r.bg = bg;
          return r;
        }
      }
    }
  }
  r.known = false;
  return r;
}

namespace video {

namespace {

// With bit 7 set, drawing the same character twice restores the picture: colour 83h flips the set
// dots by 3 each time.
void DrawChar(Machine& m, const GraphicsMode& g, unsigned col, unsigned row, std::uint8_t ch,
              std::uint8_t color) {
  if (col >= g.cols || row >= g.rows) return;
  Picture& p = m.video().picture();
  const bool combine = (color & 0x80) != 0;
  for (unsigned y = 0; y < g.char_height; ++y) {
    const std::uint8_t bits = GlyphRow(m, g, ch, y);
    const int py = static_cast<int>(row * g.char_height + y);
    for (int i = 0; i < 8; ++i) {
      const bool on = (bits & (0x80 >> i)) != 0;
      const int px = static_cast<int>(col * 8) + i;
      if (!combine) {
        p.Set(px, py, on ? color : 0u);
      } else if (on) {
        p.Xor(px, py, color & 0x7Fu);
      }
    }
  }
}

// Moves character rows of the rectangle up or down by `lines` and fills the rows left open.
void ScrollPicture(Machine& m, const GraphicsMode& g, unsigned lines, unsigned fill, unsigned top,
                   unsigned left, unsigned bottom, unsigned right, bool up) {
  right = std::min(right, g.cols - 1);
  bottom = std::min(bottom, g.rows - 1);
  if (top > bottom || left > right) return;
  const unsigned height = bottom - top + 1;
  // Zero lines clears the whole rectangle, and so does a count above its height.
  if (lines == 0 || lines > height) lines = height;
  Picture& p = m.video().picture();
  const int x0 = static_cast<int>(left * 8), x1 = static_cast<int>((right + 1) * 8);
  const unsigned h = g.char_height;
  for (unsigned i = 0; i < height * h; ++i) {
    const unsigned y = up ? top * h + i : (bottom + 1) * h - 1 - i;
    const bool from_inside = i + lines * h < height * h;
    // On the lines to be filled this may lie outside the rectangle, or wrap below zero when going
    // down; from_inside keeps it from being used.
    const unsigned from = up ? y + lines * h : y - lines * h;
    for (int x = x0; x < x1; ++x) {
      p.Set(x, static_cast<int>(y), from_inside ? p.At(x, static_cast<int>(from)) : fill);
    }
  }
}

std::uint16_t CursorOf(const Machine& m, unsigned page) {
  return m.memory().Read16(bda::kBase + bda::kCursorPos + 2 * (page & 7));
}

}  // namespace

void SetGraphicsMode(Machine& m, const GraphicsMode& g, bool keep_memory) {
  Memory& mem = m.memory();
  VideoCard& card = m.video();
  mem.Write8(bda::kBase + bda::kVideoMode, g.mode);
  mem.Write16(bda::kBase + bda::kColumns, static_cast<std::uint16_t>(g.cols));
  mem.Write16(bda::kBase + bda::kPageSize, g.page_size);
  mem.Write16(bda::kBase + bda::kPageStart, 0);
  for (unsigned p = 0; p < 8; ++p) mem.Write16(bda::kBase + bda::kCursorPos + 2 * p, 0);
  mem.Write8(bda::kBase + bda::kActivePage, 0);
  mem.Write16(bda::kBase + bda::kCrtcPort, card.Base());
  mem.Write8(bda::kBase + bda::kModeSelect, g.mode_select);
  mem.Write8(bda::kBase + bda::kPalette, g.color_select);
  if (m.adapter().ega_bios) {
    mem.Write8(bda::kBase + bda::kRowsMinus1, static_cast<std::uint8_t>(g.rows - 1));
    mem.Write16(bda::kBase + bda::kCharHeight, static_cast<std::uint16_t>(g.char_height));
  }
  for (std::size_t i = 0; i < kCgaGraphicsCrtc.size(); ++i) {
    card.SetCrtcRegister(static_cast<std::uint8_t>(i), kCgaGraphicsCrtc[i]);
  }
  card.SetCrtcRegister(0x0C, 0);
  card.SetCrtcRegister(0x0D, 0);
  card.SetModeControl(g.mode_select);
  card.SetColorSelect(g.color_select);
  card.ResetPalette();
  // Memory is kept only between modes of the same size and colours; from 04h to 06h the width goes
  // from 320 to 640, so ShowPicture is called even with keep_memory.
  const bool same_picture = card.ShowsPicture() && card.picture().width() == g.width &&
                            card.picture().height() == g.height &&
                            card.picture().colors() == g.colors;
  if (!(keep_memory && same_picture)) card.ShowPicture(g.width, g.height, g.colors);
  // The regen memory now holds the picture: the text that was there is gone.
  if (!keep_memory) {
    for (std::uint32_t a = kColourTextStart; a < kVideoMemoryEnd; a += 2) mem.Write16(a, 0);
  }
}

// The cursor stays where it is. Cells run on into the next row and stop below the last: from
// column 38 of 40, CX = 5 fills columns 38 and 39, then 0 to 2. BL is the colour even when
// WriteCells is called without with_attr.
void GraphicsWriteCells(Machine& m, Registers& r, const GraphicsMode& g) {
  const std::uint16_t pos = CursorOf(m, r.bh());
  unsigned col = pos & 0xFF, row = pos >> 8;
  for (unsigned i = 0; i < r.cx && row < g.rows; ++i) {
    DrawChar(m, g, col, row, r.al(), r.bl());
    if (++col >= g.cols) {
      col = 0;
      ++row;
    }
  }
}

void GraphicsTeletype(Machine& m, Registers& r, const GraphicsMode& g) {
  Memory& mem = m.memory();
  const unsigned page = mem.Read8(bda::kBase + bda::kActivePage);
  const std::uint16_t pos = CursorOf(m, page);
  unsigned col = pos & 0xFF, row = pos >> 8;
  TeletypeStep(r.al(), g.cols, col, row,
               [&](unsigned x, unsigned y) { DrawChar(m, g, x, y, r.al(), r.bl()); });
  // After the last column of the bottom row TeletypeStep leaves row = g.rows; the picture goes up
  // one character row, the new one is filled with 0, and the cursor returns to the last row.
  if (row >= g.rows) {
    ScrollPicture(m, g, 1, 0, 0, 0, g.rows - 1, g.cols - 1, true);
    row = g.rows - 1;
  }
  PlaceCursor(m, page, col, row);
}

void GraphicsScroll(Machine& m, Registers& r, const GraphicsMode& g, bool up) {
  ScrollPicture(m, g, r.al(), r.bh(), r.ch(), r.cl(), r.dh(), r.dl(), up);
}

void GraphicsReadCell(Machine& m, Registers& r, const GraphicsMode& g) {
  const std::uint16_t pos = CursorOf(m, r.bh());
  const BoxReading box = ReadCharacterBox(m, g, pos & 0xFF, pos >> 8);
  // AH becomes 0 as well, since dots carry no attribute to give back; an unrecognised box reads as
  // character 0.
  r.ax = box.known ? box.ch : 0;
}

void WritePixel(Machine& m, Registers& r) {
  if (CurrentGraphicsMode(m) == nullptr) return;
  Picture& p = m.video().picture();
  if (r.al() & 0x80) {
    p.Xor(r.cx, r.dx, r.al() & 0x7Fu);
  } else {
    p.Set(r.cx, r.dx, r.al());
  }
}

void ReadPixel(Machine& m, Registers& r) {
  if (CurrentGraphicsMode(m) == nullptr) return;
  r.set_al(m.video().picture().At(r.cx, r.dx));
}

// BH = 0 replaces bits 0-4 of the colour register: from 30h, BL = 4 gives 24h. BH = 1 replaces
// only bit 5: from 30h, BL = 0 gives 10h. Other values of BH change nothing.
void SetCgaPalette(Machine& m, Registers& r) {
  VideoCard& card = m.video();
  if (m.adapter().mono) return;
  const GraphicsMode* g = CurrentGraphicsMode(m);
  std::uint8_t sel = card.ColorSelect();
  if (r.bh() == 0) {
    sel = static_cast<std::uint8_t>((sel & 0xE0) | (r.bl() & 0x1F));
    // In the 16-colour modes the background is palette register 0.
    if (g != nullptr && g->colors == 16) card.SetPaletteRegister(0, EgaValueOf(r.bl() & 15));
  } else if (r.bh() == 1) {
    sel = static_cast<std::uint8_t>((sel & ~0x20) | ((r.bl() & 1) << 5));
  } else {
    return;
  }
  card.SetColorSelect(sel);
  m.memory().Write8(bda::kBase + bda::kPalette, sel);
}

}  // namespace video

}  // namespace qx
