// The effect orders, independent of what draws the cells.
#include <quorvantix/windows/effects.h>

namespace qx {

namespace {

// Plays a window onto the screen in a chosen order: each effect reads the image's rectangle, whose
// corners are inclusive, and hands runs of cells to a CellPainter, calling Wait between steps.
// RunEffect picks the effect by number and passes the caller's fade word on to FadeShow, the one
// effect that uses it; otherwise nothing is kept from one call to the next. The rectangle must not
// be empty, since ExplodeShow divides by its height and two of the loops draw before they test.
struct Rect {
  int x1, y1, x2, y2;
  int Width() const { return x2 - x1 + 1; }
  int Height() const { return y2 - y1 + 1; }
  bool Contains(int col, int row) const { return x1 <= col && col <= x2 && y1 <= row && row <= y2; }
};

Rect RectOf(const WindowImage* image) {
  return {X1(image), Y1(image), X2(image), Y2(image)};
}

// A column of the window, top to bottom, one cell per draw. k counts from 0 at the left.
void DrawColumn(const WindowImage* image, CellPainter& painter, const Rect& r, int k) {
  const int col = r.x1 + k;
  for (int row = r.y1; row <= r.y2; ++row) painter.DrawRun(image, row, col, col);
}

}  // namespace

void ExplodeShow(const WindowImage* image, CellPainter& painter) {
  const Rect r = RectOf(image);
  // W / H rounded half away from zero, plus one: wide windows open sideways as fast as they
  // grow downwards.
  const int step = (2 * r.Width() + r.Height()) / (2 * r.Height()) + 1;
  // The box grows from the middle cell. An 80 x 25 window at (1, 1) has step 4 and middle (40,
  // 13): the first round draws columns 36-44 of rows 12-14, the sides are reached in round 10, the
  // top and bottom in round 12.
  const int cx = (r.x1 + r.x2) / 2;
  const int cy = (r.y1 + r.y2) / 2;
  int left = cx, right = cx, top = cy, bottom = cy;
  do {
    if (right < r.x2) right += step;
    if (left > r.x1) left -= step;
    if (bottom < r.y2) ++bottom;
    if (top > r.y1) --top;
    // A step can overshoot the edge by up to step - 1 columns, and DrawRun may only be given
    // columns inside the rectangle.
    if (right > r.x2) right = r.x2;
    if (left < r.x1) left = r.x1;
    // The whole box is drawn again each round, not just its new border.
    for (int row = top; row <= bottom; ++row) painter.DrawRun(image, row, left, right);
    painter.Wait();
  } while (!(right >= r.x2 && left <= r.x1 && top <= r.y1 && bottom >= r.y2));
}

void CurtainOpenShow(const WindowImage* image, CellPainter& painter) {
  const Rect r = RectOf(image);
  const int w = r.Width();
  // Starts in the middle and swings from side to side with a growing distance. Width 5 draws
  // columns 2, 1, 3, 0, 4; width 4 draws 1, 2, 0, 3. Starting the other way on an even width would
  // run off the left edge before the right one is drawn. The k computed after the last draw is not
  // used.
  int k = (w - 1) / 2;
  // Odd widths move left first, even widths right.
  int direction = w % 2 ? -1 : 1;
  for (int distance = 1; distance <= w; ++distance) {
    DrawColumn(image, painter, r, k);
    painter.Wait();
    k += direction * distance;
    direction = -direction;
  }
}

void CurtainCloseShow(const WindowImage* image, CellPainter& painter) {
  const Rect r = RectOf(image);
  int a = 0;
  int b = r.Width() - 1;
  // The two columns walk inwards until they cross. With an odd width they meet, and the middle
  // column is drawn twice in the last step: width 5 gives the pairs 0/4, 1/3, 2/2.
  do {
    for (int row = r.y1; row <= r.y2; ++row) {
      painter.DrawRun(image, row, r.x1 + a, r.x1 + a);
      painter.DrawRun(image, row, r.x1 + b, r.x1 + b);
    }
    painter.Wait();
    ++a;
    --b;
  } while (b >= a);
}

void VerticalBlindShow(const WindowImage* image, CellPainter& painter) {
  const Rect r = RectOf(image);
  const int w = r.Width();
  // The test against w keeps a window narrower than 6 columns from waiting after passes that have
  // no column to draw.
  for (int pass = 0; pass < 6 && pass < w; ++pass) {
    for (int k = pass; k < w; k += 6) DrawColumn(image, painter, r, k);
    painter.Wait();
  }
}

void HorizontalBlindShow(const WindowImage* image, CellPainter& painter) {
  const Rect r = RectOf(image);
  for (int pass = 1; pass <= 4 && pass <= r.Height(); ++pass) {
    for (int row = r.y1 + pass - 1; row <= r.y2; row += 4) {
      painter.DrawRun(image, row, r.x1, r.x2);
      // Waits after each row, where the vertical blind waits once per pass: 25 rows make 25 waits.
      painter.Wait();
    }
  }
}

FadeCell NextFadeCell(std::uint16_t& state) {
  // Bits 10 and 8 decide the new low bit, 1 when they are equal. Low bits of 7FFh would therefore
  // repeat for ever. From kFadeStart (7E35h) the bits differ, so 0 comes in, the state becomes
  // FC6Ah and v = 46Ah = 1130, which is column 46, row 6.
  const unsigned bit = (((state >> 10) ^ (state >> 8)) & 1u) ^ 1u;
  state = static_cast<std::uint16_t>((state << 1) | bit);
  const int v = state & 0x7FF;
  return {v / 25 + 1, v % 25 + 1};
}

void FadeShow(const WindowImage* image, CellPainter& painter, std::uint16_t& fade_state) {
  const Rect r = RectOf(image);
  const long total = static_cast<long>(r.Width()) * r.Height();
  long drawn = 0;
  // One pass covers rows 1-25; on taller screens a second pass with the flag starting set adds
  // 25 to every other position, so that the two passes cover rows 1-50.
  const int passes = r.y2 > 25 ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    // Both passes must walk the same positions in the same order, because the second one takes the
    // other half of the screen at each step.
    fade_state = kFadeStart;
    bool lower = passes == 2 && pass == 1;
    for (int step = 0; step < 2047; ++step) {
      FadeCell c = NextFadeCell(fade_state);
      if (lower) c.row += 25;
      if (passes == 2) lower = !lower;
      // Positions outside the window cost no wait. The walk also yields columns 81 and 82, which
      // lie off an 80-column screen.
      if (!r.Contains(c.col, c.row)) continue;
      painter.DrawRun(image, c.row, c.col, c.col);
      // Ends as soon as the last cell is drawn, without a wait after it and without walking the
      // remaining positions.
      if (++drawn >= total) return;
      painter.Wait();
    }
  }
}

bool RunEffect(std::uint8_t effect, const WindowImage* image, CellPainter& painter,
               std::uint16_t& fade_state) {
  switch (effect) {
    case kEffectExplode:
      ExplodeShow(image, painter);
      return true;
    case kEffectCurtainOpen:
      CurtainOpenShow(image, painter);
      return true;
    case kEffectCurtainClose:
      CurtainCloseShow(image, painter);
      return true;
    case kEffectVerticalBlind:
      VerticalBlindShow(image, painter);
      return true;
    case kEffectHorizontalBlind:
      HorizontalBlindShow(image, painter);
      return true;
    case kEffectFade:
    case kEffectFadeToo:
      FadeShow(image, painter, fade_state);
      return true;
    default:
      return false;
  }
}

}  // namespace qx
