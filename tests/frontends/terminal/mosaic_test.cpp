// Graphics modes as mosaics of block characters, held against the headless PNG of the demo's
// graphics scene: every part of every cell shows the colour the scaled picture has there
// (where the cell's parts are of two colours at most, which is all a cell can show), and the
// scene's text window is drawn over the mosaic as text, whole, its frame on every side.
#include <quorvantix/frontends/terminal/mosaic.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <quorvantix/frontends/terminal/picture_text.h>
#include <quorvantix/platform/cp437.h>
#include "frontends/terminal/headless_picture.h"
#include "frontends/terminal/scaled_reference.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// One headless run serves the whole suite, as png_ is static; view_ belongs to the fixture object,
// which GoogleTest makes anew for each test.
class MosaicTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const fs::path dir = fs::temp_directory_path() / ("qx-mosaic-" + std::to_string(getpid()));
    // The picture is decoded into memory here, so its directory can go at once.
    png_ = new DecodedPng(HeadlessGraphicsScene(dir));
    fs::remove_all(dir);
  }
  static void TearDownTestSuite() {
    delete png_;
    png_ = nullptr;
  }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test's body from running, so the tests can count on 640 x
    // 480 dots: 80 x 30 characters of 8 x 16.
    ASSERT_EQ(png_->width, 640u);
    ASSERT_EQ(png_->height, 480u);
    view_.graphics = true;
    view_.mode = 0x12;
    view_.cols = 80;
    view_.rows = 30;
    view_.width = png_->width;
    view_.height = png_->height;
    view_.colors = 16;
    for (std::size_t i = 0; i < 16 && i < png_->palette.size(); ++i)
      view_.palette[i] = png_->palette[i];
    view_.pixels = png_->pixels;
  }
  static DecodedPng* png_;
  DisplayView view_;
};
DecodedPng* MosaicTest::png_ = nullptr;

// The parts a glyph covers (bit i: part i, row by row), for the mosaics' characters.
std::map<char32_t, unsigned> GlyphParts(Mosaic m) {
  // This start serves the sextants: the full block has all six bits, 1 + 2 + 4 + 8 + 16 + 32 = 63.
  // The other two mosaics have maps of their own.
  std::map<char32_t, unsigned> parts{{U' ', 0}, {U'\u2588', 63}};
  if (m == Mosaic::kHalfBlocks) return {{U' ', 0}, {U'\u2580', 1}, {U'\u2584', 2}};
  if (m == Mosaic::kQuadrants) {
    // Bits 1 and 2 are the upper left and right parts, 4 and 8 the lower ones: U+259E, upper right
    // with lower left, is 2 + 4 = 6.
    const std::pair<char32_t, unsigned> q[] = {
        {U'\u2598', 1},  {U'\u259D', 2},  {U'\u2580', 3},  {U'\u2596', 4},  {U'\u258C', 5},
        {U'\u259E', 6},  {U'\u259B', 7},  {U'\u2597', 8},  {U'\u259A', 9},  {U'\u2590', 10},
        {U'\u259C', 11}, {U'\u2584', 12}, {U'\u2599', 13}, {U'\u259F', 14}, {U'\u2588', 15}};
    parts = {{U' ', 0}};
    for (const auto& [g, bits] : q) parts[g] = bits;
    return parts;
  }
  // Unicode 13's sextants count the patterns up from 1, leaving out the two half blocks.
  char32_t code = 0x1FB00;
  for (unsigned bits = 1; bits < 63; ++bits) {
    // 21 is 1 + 4 + 16, the left column, and 42 is 2 + 8 + 32, the right one. The code does not
    // advance for them, so pattern 20 is U+1FB13 and 22 is U+1FB14.
    if (bits == 21 || bits == 42) continue;
    parts[code++] = bits;
  }
  parts[U'\u258C'] = 21;
  parts[U'\u2590'] = 42;
  return parts;
}

struct Layout {
  unsigned across, down;
};
// Has to agree with GlyphParts, whose bits count these parts row by row; both take a mosaic other
// than the first two as sextants.
Layout LayoutOf(Mosaic m) {
  return m == Mosaic::kHalfBlocks  ? Layout{1, 2}
         : m == Mosaic::kQuadrants ? Layout{2, 2}
                                   : Layout{2, 3};
}

TEST_F(MosaicTest, EveryPartShowsTheScaledPicture) {
  for (Mosaic m : {Mosaic::kHalfBlocks, Mosaic::kQuadrants, Mosaic::kSextants}) {
    for (const auto& [cols, rows] :
         {std::pair{100u, 30u}, std::pair{69u, 24u}, std::pair{160u, 50u}}) {
      SCOPED_TRACE(testing::Message() << "mosaic " << int(m) << ", " << cols << " x " << rows);
      const TermFrame f = ComposeMosaic(view_, cols, rows, {m, {}, false});
      // The picture is where the cells have colours of their own.
      unsigned c0 = cols, c1 = 0, r0 = rows, r1 = 0;
      for (unsigned r = 0; r < rows; ++r)
        for (unsigned c = 0; c < cols; ++c)
          if (f.At(c, r).bg != kDefaultColor)
            c0 = std::min(c0, c), c1 = std::max(c1, c), r0 = std::min(r0, r), r1 = std::max(r1, r);
      // The bounds start crossed over, c0 at cols and c1 at 0, so a frame without a coloured cell
      // fails here, before sizes are worked out from them.
      ASSERT_LE(c0, c1);
      const unsigned pc = c1 - c0 + 1, pr = r1 - r0 + 1;
      // A cell counts as twice as high as it is wide: 77 x 29 cells, for one, give 77 / 58 = 1.33.
      EXPECT_NEAR(double(pc) / (2 * pr), 4.0 / 3, 0.1) << pc << " x " << pr << " cells";
      const Layout l = LayoutOf(m);
      // The picture's size in parts, to which the reference is scaled: 77 x 29 cells of sextants
      // are 154 x 87 dots.
      const unsigned w = pc * l.across, h = pr * l.down;
      const auto parts = GlyphParts(m);
      unsigned wrong = 0, cells = 0, two_colour = 0;
      for (unsigned r = 0; r < pr; ++r) {
        for (unsigned c = 0; c < pc; ++c, ++cells) {
          const TermCell& cell = f.At(c0 + c, r0 + r);
          const auto glyph = parts.find(cell.glyph);
          ASSERT_NE(glyph, parts.end()) << "U+" << std::hex << unsigned(cell.glyph);
          std::set<std::uint32_t> colours;
          std::vector<std::uint32_t> want;
          for (unsigned y = 0; y < l.down; ++y)
            for (unsigned x = 0; x < l.across; ++x) {
              // Read row by row, so that want[i] is the colour of the part that bit i of the glyph
              // stands for.
              const std::uint8_t n = ReferenceDot(png_->pixels, png_->width, png_->height, w, h,
                                                  c * l.across + x, r * l.down + y);
              want.push_back(RgbColor(png_->palette[n]));
              colours.insert(want.back());
            }
          if (colours.size() > 2) continue;  // more than a cell can show
          ++two_colour;
          for (unsigned i = 0; i < want.size(); ++i) {
            // A set bit shows the foreground, a clear one the background. Which of the two colours
            // is which is left open: a glyph and its inverse with the colours swapped both pass.
            const std::uint32_t shown = (glyph->second >> i) & 1 ? cell.fg : cell.bg;
            if (shown != want[i]) {
              // A cell counts once however many of its parts differ, and the first five are
              // reported singly; the total is checked after the loops.
              if (wrong++ < 5) ADD_FAILURE() << "cell " << c << "," << r << " part " << i;
              break;
            }
          }
        }
      }
      EXPECT_EQ(wrong, 0u);
      // Keeps the skipped cells from hollowing out the test: of 2233 cells, more than 2009 must
      // have been compared.
      EXPECT_GT(two_colour, cells * 9 / 10) << "the cells checked are most of them";
    }
  }
}

TEST_F(MosaicTest, ThePicturesTextWindowIsFoundInItsCells) {
  const auto t = FindPictureText(view_);
  ASSERT_TRUE(t);
  // Window 121: columns 11 to 70, rows 6 to 25 of the character grid.
  EXPECT_EQ(t->col, 10u);
  // Counted from 0, so row 6 is 5; the corners below are code page 437's double frame, upper left
  // at (0, 0) and lower right at (59, 19).
  EXPECT_EQ(t->row, 5u);
  EXPECT_EQ(t->cols, 60u);
  EXPECT_EQ(t->rows, 20u);
  EXPECT_EQ(t->At(0, 0).code, 0xC9);
  EXPECT_EQ(t->At(59, 19).code, 0xBC);
}

// Good for finding words in a row, not their column: a frame character takes several bytes in
// UTF-8. Columns are looked up cell by cell instead.
std::string Row(const TermFrame& f, unsigned r) {
  std::string s;
  for (unsigned c = 0; c < f.cols; ++c) AppendUtf8(s, f.At(c, r).glyph);
  return s;
}

TEST_F(MosaicTest, TheTextWindowIsDrawnAsTextOverTheMosaic) {
  for (Mosaic m : {Mosaic::kHalfBlocks, Mosaic::kQuadrants, Mosaic::kSextants, Mosaic::kSpaces}) {
    // The last size is a tight fit: the window's 60 x 20 characters, one to a cell, leave two
    // columns and two rows of 62 x 22.
    for (const auto& size : {std::pair{100u, 30u}, std::pair{69u, 24u}, std::pair{62u, 22u}}) {
      const unsigned cols = size.first, rows = size.second;
      SCOPED_TRACE(testing::Message() << "mosaic " << int(m) << ", " << cols << " x " << rows);
      const std::string_view notice[] = {"Low resolution"};
      const TermFrame f = ComposeMosaic(view_, cols, rows, {m, notice, true});
      std::vector<std::string> text;
      for (unsigned r = 0; r < rows; ++r) text.push_back(Row(f, r));
      auto row_with = [&](const std::string& words) {
        for (unsigned r = 0; r < rows; ++r)
          if (text[r].find(words) != std::string::npos) return int(r);
        return -1;
      };
      const int title = row_with("TEXT WINDOWS ON A GRAPHICS SCREEN");
      const int body = row_with("GraphShowWindow draws any text window on a CGA, EGA or");
      const int last = row_with("Press Any Key To Continue");
      // The frame's top is looked up at title - 1, so the title cannot be in row 0.
      ASSERT_GE(title, 1);
      EXPECT_EQ(body, title + 2);
      // The title is the window's row 1 and the key prompt sits in the bottom frame, row 19: 18
      // rows apart.
      EXPECT_EQ(last, title + 18);
      EXPECT_LT(last, int(rows) - 1) << "the notice keeps its row";
      EXPECT_NE(text[rows - 1].find("Low resolution"), std::string::npos);
      // The frame on both sides of every row, and its corners.
      auto column = [&](int r, char32_t glyph) {
        for (unsigned c = 0; c < cols; ++c)
          if (f.At(c, unsigned(r)).glyph == glyph) return int(c);
        return -1;
      };
      const int left = column(title, U'\u2551');
      ASSERT_GE(left, 0);
      EXPECT_EQ(column(title - 1, U'\u2554'), left);
      EXPECT_EQ(column(last, U'\u255A'), left);
      for (int r = title; r < last; ++r) {
        EXPECT_EQ(column(r, U'\u2551'), left) << text[unsigned(r)];
        // The window is 60 columns wide, so its right side is 59 cells after the left.
        EXPECT_EQ(f.At(unsigned(left) + 59, unsigned(r)).glyph, U'\u2551') << text[unsigned(r)];
      }
    }
  }
}

}  // namespace
}  // namespace qx::test
