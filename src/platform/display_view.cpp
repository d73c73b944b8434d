// The display as the front ends see it: read from video memory, the BIOS data area and the card.
#include <quorvantix/platform/display_view.h>

#include <algorithm>

#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/bios/text_screen.h>
#include <quorvantix/platform/machine.h>

namespace qx {

namespace {

constexpr unsigned kHerculesWidth = 720, kHerculesHeight = 348;

// Hercules graphics: 90 bytes a line, bit 7 the leftmost pixel, line y in bank y mod 4
// (2000h bytes apart) at row y div 4.
void ViewHercules(const Machine& m, DisplayView& v) {
  const Memory& mem = m.memory();
  const std::uint32_t page = m.video().HerculesPage();
  auto pixels = std::make_shared<std::vector<std::uint8_t>>(kHerculesWidth * kHerculesHeight);
  for (unsigned y = 0; y < kHerculesHeight; ++y) {
    const std::uint32_t line = page + 0x2000 * (y % 4) + 90 * (y / 4);
    for (unsigned x = 0; x < kHerculesWidth; ++x) {
      (*pixels)[y * kHerculesWidth + x] = (mem.Read8(line + x / 8) >> (7 - x % 8)) & 1;
    }
  }
  v.width = kHerculesWidth;
  v.height = kHerculesHeight;
  v.colors = 2;
  v.palette[1] = 0xAAAAAA;
  // The span is taken while `pixels` still holds the vector; the move then hands over ownership
  // without moving the bytes, so the span stays good for as long as some copy of the view keeps
  // `decoded`.
  v.pixels = *pixels;
  v.decoded = std::move(pixels);
}

}  // namespace

DisplayView ViewDisplay(const Machine& m) {
  const Memory& mem = m.memory();
  DisplayView v;
  const TextGeometry g = CurrentTextGeometry(m);
  v.mode = mem.Read8(bda::kBase + bda::kVideoMode);
  v.cols = g.cols;
  v.rows = g.rows;
  v.mono = m.adapter().mono;
  const std::uint32_t start = g.base + mem.Read16(bda::kBase + bda::kPageStart);
  // The mask keeps the page in 0 to 7, so the lookup below stays within eight cursor words, one
  // per page.
  const unsigned page = mem.Read8(bda::kBase + bda::kActivePage) & 7;
  const std::uint16_t pos = mem.Read16(bda::kBase + bda::kCursorPos + 2 * page);
  // Column in the low byte, row in the high: 0A05h is column 5, row 10.
  v.cursor_col = pos & 0xFF;
  v.cursor_row = pos >> 8;
  const std::uint16_t shape = mem.Read16(bda::kBase + bda::kCursorShape);
  v.cursor_start = static_cast<std::uint8_t>(shape >> 8);
  v.cursor_end = static_cast<std::uint8_t>(shape);
  v.blink = m.video().Blinking();
  v.video_enabled = m.video().VideoEnabled();
  v.frame_rate = m.adapter().frame_rate;
  v.mouse_in_use = m.mouse().InUse();
  // Needs `v.mono`, set above: the cell's default height and width depend on it.
  SetTextCell(v, m.adapter(), mem.Read16(bda::kBase + bda::kCharHeight));
  const VideoCard& card = m.video();
  if (card.ShowsPicture()) {
    const Picture& p = card.picture();
    v.graphics = true;
    v.width = p.width();
    v.height = p.height();
    v.colors = p.colors();
    v.pixels = p.pixels();
    v.palette = card.PictureColors();
  } else if (card.HerculesGraphics()) {
    v.graphics = true;
    ViewHercules(m, v);
  } else {
    // Two bytes a cell, so 80 x 25 spans 4000 bytes; in graphics modes `cells` stays empty.
    v.cells = mem.Span(start, std::size_t{v.cols} * v.rows * 2);
  }
  // Bit 5 of the start line turns the cursor off; so does a cursor outside the screen. No
  // cursor is shown in a graphics mode.
  v.cursor_hidden = v.graphics || (v.cursor_start & 0x20) != 0 || v.cursor_col >= v.cols ||
                    v.cursor_row >= v.rows;
  return v;
}

void SetTextCell(DisplayView& v, const AdapterTraits& adapter, unsigned bios_char_height) {
  v.char_height = v.mono ? 14 : 8;  // MDA and Hercules; CGA
  // A height of 0 means the BIOS has set none, and the 14 or 8 chosen above stands.
  if (adapter.ega_bios && bios_char_height != 0) v.char_height = bios_char_height;
  v.char_width = adapter.vga || v.mono ? 9 : 8;
}

bool HasBlinkingCells(const DisplayView& v) {
  if (!v.blink || !v.video_enabled || v.graphics) return false;
  // Attributes are the odd bytes, hence the start at 1 and the step of 2.
  for (std::size_t i = 1; i < v.cells.size(); i += 2) {
    if (v.cells[i] & 0x80) return true;
  }
  return false;
}

bool DisplaySnapshot::Matches(const DisplayView& v) const {
  const DisplayView& a = view_;
  // `taken_` comes first, so a forgotten snapshot matches nothing. Cells and pixels are compared
  // by content against the copies, and a difference in length counts as a change.
  return taken_ && a.mode == v.mode && a.cols == v.cols && a.rows == v.rows && a.mono == v.mono &&
         a.graphics == v.graphics && a.cursor_col == v.cursor_col && a.cursor_row == v.cursor_row &&
         a.cursor_start == v.cursor_start && a.cursor_end == v.cursor_end &&
         a.cursor_hidden == v.cursor_hidden && a.blink == v.blink &&
         a.video_enabled == v.video_enabled && a.width == v.width && a.height == v.height &&
         a.colors == v.colors && a.palette == v.palette &&
         std::equal(cells_.begin(), cells_.end(), v.cells.begin(), v.cells.end()) &&
         std::equal(pixels_.begin(), pixels_.end(), v.pixels.begin(), v.pixels.end());
}

void DisplaySnapshot::Take(const DisplayView& v) {
  view_ = v;
  // The copied spans still point at the source's bytes, which change as the program runs; they are
  // cleared and the contents copied from `v` instead. Dropping `decoded` keeps the snapshot from
  // holding a decoded picture alive.
  view_.cells = {};
  view_.pixels = {};
  view_.decoded.reset();
  cells_.assign(v.cells.begin(), v.cells.end());
  pixels_.assign(v.pixels.begin(), v.pixels.end());
  taken_ = true;
}

}  // namespace qx
