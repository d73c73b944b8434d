// PNG pictures of the raster.
#include <quorvantix/frontends/record/frame_png.h>

#include <algorithm>
#include <vector>

#include <quorvantix/frontends/picture_deflate.h>
#include <quorvantix/frontends/png_writer.h>
#include <quorvantix/platform/pc_palette.h>

namespace qx {

namespace {

// Rows kept at most; past it they are all let go (a long run of ever new screens).
constexpr std::size_t kKeptRows = 4096;

// Text pictures are drawn in the sixteen PC colours; the palette is all of them, in order, so
// that a row's packed dots are the same in every picture.
constexpr unsigned kTextBitDepth = 4;

}  // namespace

std::string EncodeFramePng(const Frame& frame) {
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> indices(frame.pixels.size());
  std::uint32_t last = 0;
  std::uint8_t last_index = 0;
  bool have_last = false;
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    const std::uint32_t c = frame.pixels[i] & 0xFFFFFF;
    if (!have_last || c != last) {
      const auto at = std::find(palette.begin(), palette.end(), c);
      if (at == palette.end()) {
        if (palette.size() == 256) return {};
        palette.push_back(c);
      }
      last = c;
      last_index =
          static_cast<std::uint8_t>(std::find(palette.begin(), palette.end(), c) - palette.begin());
      have_last = true;
    }
    indices[i] = last_index;
  }
  if (palette.empty()) palette.push_back(0);
  return EncodePng(frame.width, frame.height, indices, palette);
}

std::string ScreenPng(const DisplayView& view, const TextLayout& layout) {
  return ScreenPngEncoder().Encode(view, layout);
}

const ScreenPngEncoder::Row& ScreenPngEncoder::RowOf(const DisplayView& view,
                                                     const TextLayout& layout, unsigned row) {
  // The row is its cells and, where the cursor stands in it, the cursor's place and shape.
  const std::size_t row_cells = std::size_t{layout.cols} * 2;
  std::string key(reinterpret_cast<const char*>(view.cells.data()) + row * row_cells, row_cells);
  if (!view.cursor_hidden && view.cursor_row == row) {
    key += static_cast<char>(view.cursor_col);
    key += static_cast<char>(view.cursor_start);
    key += static_cast<char>(view.cursor_end);
  }
  if (const auto found = rows_.find(key); found != rows_.end()) return found->second;

  const unsigned width = layout.Width(), lines = layout.font.height;
  dots_.resize(std::size_t{width} * lines);
  RenderTextRowColours(view, layout, BlinkPhase{}, row, dots_);
  raw_.clear();
  for (unsigned line = 0; line < lines; ++line) {
    AppendPngRow(std::span(dots_).subspan(std::size_t{line} * width, width), kTextBitDepth, raw_);
  }
  Row r;
  DeflatePiece(raw_, PngRowBytes(width, kTextBitDepth), r.deflated);
  r.deflated.shrink_to_fit();
  r.adler = Adler32(raw_);
  if (rows_.size() >= kKeptRows) rows_.clear();
  return rows_.emplace(std::move(key), std::move(r)).first->second;
}

std::string ScreenPngEncoder::Encode(const DisplayView& view, const TextLayout& layout) {
  const bool whole_rows = view.cells.size() >= std::size_t{layout.cols} * layout.rows * 2;
  if (view.graphics || !view.video_enabled || !whole_rows) {
    Frame frame;
    RenderDisplay(view, layout, BlinkPhase{}, frame);
    return EncodeFramePng(frame);
  }
  const RowLook look{layout.cols,        layout.char_width, layout.dot_width,
                     layout.font.height, view.mono,         view.blink};
  if (look != look_) {
    rows_.clear();
    look_ = look;
  }
  const std::size_t row_size = PngRowBytes(layout.Width(), kTextBitDepth) * layout.font.height;
  ZlibStream stream;
  for (unsigned row = 0; row < layout.rows; ++row) {
    const Row& r = RowOf(view, layout, row);
    stream.Add(r.deflated, r.adler, row_size);
  }
  return PngFile(layout.Width(), layout.Height(), kTextBitDepth, kPcPalette,
                 std::move(stream).Finish());
}

}  // namespace qx
