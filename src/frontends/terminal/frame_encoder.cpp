/*
 * Keeps a model of the terminal (the shadow picture, the pen, the cursor's position, shape and
 * visibility) and writes the bytes that bring it to a wanted frame. Encode walks the rows from
 * left to right; a changed cell is reached by MoveTo and written by PutCell, which sets the pen
 * first and records the cell in the shadow. PenCost and MoveBytes work out lengths from the same
 * model without writing, to choose between moving over unchanged cells and rewriting them. The
 * model has to change together with the output, or later frames are compared with a picture the
 * terminal does not show.
 */
#include <quorvantix/frontends/terminal/frame_encoder.h>

#include <cstdio>

#include <quorvantix/platform/cp437.h>

namespace qx {

namespace {

std::string Num(unsigned n) {
  return std::to_string(n);
}

std::size_t Utf8Length(char32_t c) {
  // The glyph's share of a rewrite's cost: a full block, U+2588, takes 3 bytes.
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

Rgb RgbOf(std::uint32_t color) {
  // Without the flag the value is a PC colour number, not packed RGB.
  if (color & kRgbFlag) {
    return {static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
            static_cast<std::uint8_t>(color)};
  }
  return PcRgb(static_cast<std::uint8_t>(color));
}

// The PC colour a colour is shown as with only sixteen colours.
std::uint8_t Pc16(std::uint32_t color) {
  return color & kRgbFlag ? NearestPc(RgbOf(color)) : static_cast<std::uint8_t>(color & 15);
}

std::uint8_t In256(std::uint32_t color) {
  return color & kRgbFlag ? Nearest256(RgbOf(color)) : Index256(static_cast<std::uint8_t>(color));
}

// Byte length of the SGR parameters for one colour, without separators.
std::size_t ColorCost(ColorMode mode, std::uint32_t color) {
  if (color == kDefaultColor) return 2;
  switch (mode) {
    case ColorMode::kTrueColor: {
      const Rgb c = RgbOf(color);
      // 5 for the leading 38;2; or 48;2; and 2 for the semicolons between the three numbers.
      return 5 + Num(c.r).size() + Num(c.g).size() + Num(c.b).size() + 2;
    }
    case ColorMode::kIndexed256:
      return 5 + Num(In256(color)).size();
    case ColorMode::kAnsi16:
    case ColorMode::kTerminal:
      return Pc16(color) & 8 ? 3 : 2;
    case ColorMode::kNone:
      break;
  }
  return 2;
}

}  // namespace

void FrameEncoder::AppendColor(std::uint32_t color, bool background, std::string& out) const {
  if (color == kDefaultColor) {
    out += background ? "49" : "39";
    return;
  }
  switch (mode_) {
    case ColorMode::kTrueColor: {
      const Rgb c = RgbOf(color);
      out += background ? "48;2;" : "38;2;";
      out += Num(c.r) + ";" + Num(c.g) + ";" + Num(c.b);
      return;
    }
    case ColorMode::kIndexed256:
      out += background ? "48;5;" : "38;5;";
      out += Num(In256(color));
      return;
    case ColorMode::kAnsi16:
    case ColorMode::kTerminal: {
      const unsigned ansi = AnsiIndex(Pc16(color));
      // The bright colours have their own range: PC 12 as a background is ANSI 9, so 90 + 10 + 1 =
      // 101, and PC 1 as a foreground gives 34.
      const unsigned base = (ansi & 8 ? 90 : 30) + (background ? 10 : 0);
      out += Num(base + (ansi & 7));
      return;
    }
    case ColorMode::kNone:
      return;
  }
}

std::string FrameEncoder::MonoAttributes(const TermCell& cell) const {
  // Reverse video where the background is the lighter; bold where the lighter is a bright
  // colour (dark grey, the bright black, is not).
  auto light = [](std::uint32_t c) {
    const Rgb v = RgbOf(c);
    return v.r * 3 + v.g * 6 + v.b;
  };
  const std::uint32_t fg = cell.fg == kDefaultColor ? 7 : cell.fg;
  const std::uint32_t bg = cell.bg == kDefaultColor ? 0 : cell.bg;
  // Equal lightness counts as not reversed, so text on its own colour stays plain.
  const bool reverse = light(bg) > light(fg);
  const std::uint8_t lit = Pc16(reverse ? bg : fg);
  std::string s;
  // Each part brings its own semicolon because AppendPen writes it right after a 0: black on light
  // grey becomes ESC [0;7m.
  if ((lit & 8) && lit != 8) s += ";1";
  if (cell.underline) s += ";4";
  if (reverse) s += ";7";
  return s;
}

// Has to count what AppendPen would write for the same cell and pen, so a change to one needs the
// same change in the other.
std::size_t FrameEncoder::PenCost(const TermCell& cell) const {
  if (mode_ == ColorMode::kNone) {
    const std::string look = MonoAttributes(cell);
    // The looks are compared, not the colours: two colour pairs that come out with the same
    // attributes need no bytes between them.
    if (pen_known_ && look == MonoAttributes({U' ', pen_.fg, pen_.bg, pen_.underline})) return 0;
    return 4 + look.size();
  }
  if (pen_known_ && cell.fg == pen_.fg && cell.bg == pen_.bg && cell.underline == pen_.underline)
    return 0;
  std::size_t cost = 3;  // CSI ... m
  int parts = 0;
  // An unknown pen is reset first, after which only what differs from the defaults is counted.
  if (!pen_known_) cost += 1, ++parts;  // "0"
  if (!pen_known_ ? cell.fg != kDefaultColor : cell.fg != pen_.fg)
    cost += ColorCost(mode_, cell.fg), ++parts;
  if (!pen_known_ ? cell.bg != kDefaultColor : cell.bg != pen_.bg)
    cost += ColorCost(mode_, cell.bg), ++parts;
  if (!pen_known_ ? cell.underline : cell.underline != pen_.underline)
    cost += cell.underline ? 1 : 2, ++parts;
  // One semicolon between neighbouring parts. A lone true-colour change to 170,170,170 costs 3 + 5
  // + 9 + 2 = 19 bytes.
  return cost + (parts > 1 ? parts - 1 : 0);
}

void FrameEncoder::AppendPen(const TermCell& cell, std::string& out) {
  if (mode_ == ColorMode::kNone) {
    const std::string look = MonoAttributes(cell);
    if (!pen_known_ || look != MonoAttributes({U' ', pen_.fg, pen_.bg, pen_.underline}))
      out += "\x1b[0" + look + "m";
    pen_ = Pen{cell.fg, cell.bg, cell.underline};
    pen_known_ = true;
    return;
  }
  if (pen_known_ && cell.fg == pen_.fg && cell.bg == pen_.bg && cell.underline == pen_.underline)
    return;
  out += "\x1b[";
  bool first = true;
  auto sep = [&] {
    if (!first) out += ';';
    first = false;
  };
  // After the reset pen_ holds the defaults, so the comparisons below work the same for a known
  // and an unknown pen.
  if (!pen_known_) {
    sep();
    out += '0';
    pen_ = Pen{};
  }
  if (cell.fg != pen_.fg) sep(), AppendColor(cell.fg, false, out);
  if (cell.bg != pen_.bg) sep(), AppendColor(cell.bg, true, out);
  if (cell.underline != pen_.underline) sep(), out += cell.underline ? "4" : "24";
  out += 'm';
  pen_ = Pen{cell.fg, cell.bg, cell.underline};
  pen_known_ = true;
}

std::string FrameEncoder::MoveBytes(unsigned col, unsigned row) const {
  // The absolute address works from anywhere and is the only choice while the position is unknown.
  // A column of 0 is left out, as the terminal takes a missing one for the first.
  std::string best = "\x1b[" + Num(row + 1) + (col ? ";" + Num(col + 1) : "") + "H";
  if (!pos_known_) return best;
  auto consider = [&](std::string s) {
    if (s.size() < best.size()) best = std::move(s);
  };
  // From column `from` on the target row to the target column.
  auto horizontal = [&](unsigned from) -> std::string {
    if (from == col) return "";
    auto shorter = [](std::string& h, std::string s) {
      if (s.size() < h.size()) h = std::move(s);
    };
    std::string h;
    if (col > from) {
      const unsigned n = col - from;
      h = n == 1 ? "\x1b[C" : "\x1b[" + Num(n) + "C";
    } else {
      const unsigned n = from - col;
      h = n == 1 ? "\x1b[D" : "\x1b[" + Num(n) + "D";
      // Backspaces win up to three columns: 3 bytes against 4 for ESC [3D; at four the two are
      // equal and the sequence stays.
      if (n < h.size()) h = std::string(n, '\b');
    }
    if (col == 0) shorter(h, "\r");
    if (limits_.line_column_moves) shorter(h, "\x1b[" + Num(col + 1) + "G");
    // Pays off mainly without column addresses: from column 60 to 1 it takes 4 bytes, where ESC
    // [59D takes 5.
    if (col > 0 && col < 4)
      shorter(h, "\r" + (col == 1 ? std::string("\x1b[C") : "\x1b[" + Num(col) + "C"));
    return h;
  };
  if (row == row_) {
    consider(horizontal(col_));
  } else if (row > row_) {
    const unsigned down = row - row_;
    // A line feed is counted on to keep the column, so the horizontal part still starts from col_.
    // Beyond four rows the line address is no longer than the feeds.
    if (down <= 4) consider(std::string(down, '\n') + horizontal(col_));
    if (limits_.line_column_moves) consider("\x1b[" + Num(row + 1) + "d" + horizontal(col_));
  } else {
    const unsigned up = row_ - row;
    consider((up == 1 ? std::string("\x1b[A") : "\x1b[" + Num(up) + "A") + horizontal(col_));
  }
  return best;
}

void FrameEncoder::MoveTo(unsigned col, unsigned row, std::string& out) {
  if (pos_known_ && col == col_ && row == row_) return;
  out += MoveBytes(col, row);
  col_ = col;
  row_ = row;
  pos_known_ = true;
}

void FrameEncoder::PutCell(unsigned col, unsigned row, const TermCell& cell, std::string& out) {
  AppendPen(cell, out);
  // Never a control byte: the glyph tables give printable characters only.
  AppendUtf8(out, cell.glyph < 0x20 || cell.glyph == 0x7F ? U' ' : cell.glyph);
  shadow_.At(col, row) = cell;
  if (col + 1 >= shadow_.cols) {
    // The next move then takes the absolute address, and does not build on a guessed column.
    pos_known_ = false;  // at the right margin terminals differ in where the cursor stays
  } else {
    col_ = col + 1;
  }
}

void FrameEncoder::Encode(const TermFrame& frame, std::string& out) {
  if (!valid_ || shadow_.cols != frame.cols || shadow_.rows != frame.rows) {
    // The model is set to what these bytes leave behind: a blank picture, the default pen and the
    // cursor at the top left. Cells that are blank in the frame then cost nothing.
    out += "\x1b[0m\x1b[H\x1b[2J";  // erased with the default colours, as the shadow says
    shadow_ = TermFrame(frame.cols, frame.rows);
    pen_ = Pen{};
    pen_known_ = true;
    col_ = row_ = 0;
    pos_known_ = true;
    valid_ = true;
  }
  const std::size_t start = out.size();
  bool hid_cursor = false;
  for (unsigned row = 0; row < frame.rows; ++row) {
    unsigned col = 0;
    while (col < frame.cols) {
      if (frame.At(col, row) == shadow_.At(col, row)) {
        ++col;
        continue;
      }
      // Waits for the first changed cell, so a frame with the same cells does not make the cursor
      // flicker. Clearing cursor_visible_ lets the code after the loop show it again.
      if (!hid_cursor && cursor_visible_ && !synchronized_ && limits_.cursor_visibility) {
        out.insert(start, "\x1b[?25l");  // no cursor running over the screen while drawing
        cursor_visible_ = false;
        hid_cursor = true;
      }
      MoveTo(col, row, out);
      PutCell(col, row, frame.At(col, row), out);
      ++col;
      // Past unchanged cells to the next change: rewrite them when that is shorter than a move.
      unsigned next = col;
      while (next < frame.cols && frame.At(next, row) == shadow_.At(next, row)) ++next;
      // No move is needed when the rest of the row is unchanged or the very next cell differs.
      if (next >= frame.cols || next == col || !pos_known_) continue;
      std::size_t rewrite = 0;
      // PenCost reads pen_, so the pen is carried through the run as if it were written and then
      // put back, since nothing has been output yet.
      const Pen saved = pen_;
      for (unsigned c = col; c < next; ++c) {
        const TermCell& cell = frame.At(c, row);
        rewrite += PenCost(cell) + Utf8Length(cell.glyph);
        pen_ = Pen{cell.fg, cell.bg, cell.underline};
      }
      pen_ = saved;
      // Three unchanged ASCII cells in the current pen cost 3 bytes against 4 for ESC [3C, so they
      // are rewritten; a tie goes to rewriting too.
      if (rewrite <= MoveBytes(next, row).size()) {
        for (; col < next; ++col) PutCell(col, row, frame.At(col, row), out);
      } else {
        // Only the column advances here; the move itself is written by MoveTo at the next changed
        // cell.
        col = next;
      }
    }
  }
  const TermCursor& want = frame.cursor;
  if (want.visible) {
    MoveTo(want.col, want.row, out);
    // cursor_shape_ starts empty, so the first visible cursor has its shape sent whatever it is.
    if (cursor_shape_ != want.shape && limits_.cursor_shape) {
      out += want.shape == CursorShape::kBlock ? "\x1b[1 q" : "\x1b[3 q";  // blinking, as the PC's
      cursor_shape_ = want.shape;
    }
    if (!cursor_visible_ && limits_.cursor_visibility) out += "\x1b[?25h";
    cursor_visible_ = true;
  } else if (cursor_visible_ && limits_.cursor_visibility) {
    out += "\x1b[?25l";
    cursor_visible_ = false;
  }
  shadow_.cursor = want;
}

}  // namespace qx
