// Turns a wanted terminal picture into the fewest bytes that make the terminal show it: only
// the cells that differ from a shadow copy of what it shows now, reached by the shortest
// cursor move (or by rewriting a short run of unchanged cells when that is shorter), with
// only the attributes that change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <quorvantix/frontends/terminal/colors.h>
#include <quorvantix/frontends/terminal/term_frame.h>
#include <quorvantix/frontends/terminal/text_charset.h>

namespace qx {

// What the terminal has beyond the VT100's cursor address and relative moves.
struct EncoderLimits {
  bool line_column_moves = true;  // the line and column addresses (CSI d, CSI G)
  bool cursor_visibility = true;  // hiding and showing the cursor (CSI ? 25 l / h)
  bool cursor_shape = true;       // the cursor's shape (CSI Ps SP q)
  TextCharset charset;            // how characters are written
};

class FrameEncoder {
 public:
  explicit FrameEncoder(ColorMode mode, EncoderLimits limits = {})
      : mode_(mode), limits_(std::move(limits)) {}

  ColorMode mode() const { return mode_; }
  // Forget what the terminal shows: the next frame clears it and draws everything again.
  void Invalidate() { valid_ = false; }
  // Appends what turns the terminal's picture into `frame`; nothing when they are equal.
  void Encode(const TermFrame& frame, std::string& out);
  // Without synchronized output the cursor is hidden while a frame is drawn, so that it is
  // not seen running over the screen.
  void SetSynchronized(bool on) { synchronized_ = on; }

  // Writing text outside the screen model (the last screen left in the normal screen): the
  // attribute change to `cell`'s colours, from the pen last set (the default after ResetPen).
  void AppendPen(const TermCell& cell, std::string& out);
  void ResetPen() {
    pen_ = Pen{};
    pen_known_ = true;
  }
  // Writing text outside the screen model: `glyph` in the terminal's character set; End()
  // before anything else is written.
  void AppendGlyph(char32_t glyph, std::string& out) { limits_.charset.Append(glyph, out); }
  void EndText(std::string& out) { limits_.charset.End(out); }

 private:
  struct Pen {
    std::uint32_t fg = kDefaultColor, bg = kDefaultColor;
    bool underline = false;
  };
  std::size_t PenCost(const TermCell& cell) const;
  // Without colours: the attributes a cell is shown with, as SGR parameters after the 0.
  std::string MonoAttributes(const TermCell& cell) const;
  void AppendColor(std::uint32_t color, bool background, std::string& out) const;
  void MoveTo(unsigned col, unsigned row, std::string& out);
  std::string MoveBytes(unsigned col, unsigned row) const;
  void PutCell(unsigned col, unsigned row, const TermCell& cell, std::string& out);

  ColorMode mode_;
  EncoderLimits limits_;
  TermFrame shadow_;
  bool valid_ = false;
  Pen pen_;
  bool pen_known_ = false;
  bool pos_known_ = false;
  unsigned col_ = 0, row_ = 0;
  bool cursor_visible_ = false;  // the terminal's cursor is hidden when the front end starts
  std::optional<CursorShape> cursor_shape_;
  bool synchronized_ = false;
};

}  // namespace qx
