// The frame encoder on a terminal of the VT100's kind, its output drawn by a real terminal
// emulator (libvterm): no colours but bold, underline and reverse video for the attributes,
// no line or column addresses, no cursor visibility or shape, and still every frame shown.
#if defined(QX_HAVE_VTERM)

#include <gtest/gtest.h>

#include <quorvantix/frontends/terminal/frame_encoder.h>
#include "frontends/terminal/escape_sequences.h"
#include "frontends/terminal/vterm_terminal.h"

namespace qx::test {
namespace {

struct Look {
  std::uint8_t attr;  // a PC attribute: background high nibble, foreground low
  bool bold, reverse;
};
const Look kLooks[] = {
    {0x07, false, false}, {0x0F, true, false}, {0x70, false, true},  {0x1F, true, false},
    {0x71, false, true},  {0x0A, true, false}, {0x08, false, false}, {0x7F, true, false},
    {0xF0, true, true},   {0x1E, true, false}, {0x47, false, false}, {0x00, false, false},
};

TermFrame Frame(unsigned cols, unsigned rows, unsigned seed) {
  TermFrame f(cols, rows);
  for (unsigned i = 0; i < f.cells.size(); ++i) {
    const unsigned k = (i * 7 + seed * 13 + (i / cols) * seed) % 97;
    if (k < 40) continue;  // the default cell
    const Look& look = kLooks[k % std::size(kLooks)];
    f.cells[i] = TermCell{static_cast<char32_t>('A' + k % 26), std::uint32_t{look.attr} & 15u,
                          std::uint32_t{look.attr} >> 4u, k % 11 == 0};
  }
  f.cursor.visible = seed % 2 == 0;
  f.cursor.col = seed * 5 % cols;
  f.cursor.row = seed * 3 % rows;
  return f;
}

TEST(FrameEncoderLimits, AVt100GetsOnlyWhatItUnderstandsAndShowsEveryFrame) {
  constexpr unsigned kCols = 80, kRows = 24;
  Micros now = 0;
  VtermTerminal vt(
      kCols, kRows, [&] { return now; }, [&](Micros d) { now += d; });
  FrameEncoder enc(ColorMode::kNone, EncoderLimits{false, false, false});
  std::string all;
  for (unsigned seed = 0; seed < 12; ++seed) {
    SCOPED_TRACE(seed);
    const TermFrame f = Frame(kCols, kRows, seed);
    std::string out;
    enc.Encode(f, out);
    vt.Write(out);
    all += out;
    unsigned wrong = 0;
    for (unsigned r = 0; r < kRows; ++r) {
      for (unsigned c = 0; c < kCols; ++c) {
        const TermCell& want = f.At(c, r);
        const auto got = vt.At(c, r);
        bool bold = false, reverse = false;
        for (const Look& l : kLooks)
          if (want.fg == (l.attr & 15u) && want.bg == (l.attr >> 4u))
            bold = l.bold, reverse = l.reverse;
        if (got.glyph != want.glyph || got.bold != bold || got.reverse != reverse ||
            got.underline != want.underline) {
          if (wrong++ < 3)
            ADD_FAILURE() << "cell " << c << "," << r << ": '" << char(got.glyph) << "' bold "
                          << got.bold << " reverse " << got.reverse;
        }
      }
    }
    EXPECT_EQ(wrong, 0u);
  }
  for (const std::string& seq : EscapeSequences(all))
    EXPECT_TRUE(Vt100Understands(seq)) << "\\e" << seq.substr(1);
}

TEST(FrameEncoderLimits, ColoursAreNotSentWithoutThem) {
  FrameEncoder enc(ColorMode::kNone);
  std::string out;
  enc.Encode(Frame(40, 10, 3), out);
  for (const std::string& seq : EscapeSequences(out)) {
    if (seq.back() != 'm') continue;
    EXPECT_TRUE(Vt100Understands(seq)) << "\\e" << seq.substr(1);
  }
}

}  // namespace
}  // namespace qx::test

#endif  // QX_HAVE_VTERM
