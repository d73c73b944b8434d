// DrawFrame and WindowFrame. Each cell but the lower-right corner is written with
// MoveCursor and FastWrite in mode 3 inside a full-screen console window; the caller's window
// and cursor position come back afterwards.
#include <quorvantix/screen/frames.h>

#include <optional>
#include <string>

#include <quorvantix/platform/console.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/screen/attributes.h>
#include <quorvantix/screen/block_moves.h>
#include <quorvantix/screen/cell_offset.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/strings.h>
#include <quorvantix/screen/video_state.h>

namespace qx {

namespace {

const FrameChars& CharsOf(std::uint8_t type) {
  return FrameTable[type < kFrameTypes ? type : 0];
}

struct Rect {
  std::int16_t x1, y1, x2, y2;
};

// The frame as drawn: corners beyond the screen pulled onto it, nothing when no part of the
// frame lies on the screen.
std::optional<Rect> OnScreen(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  if (x1 < 1) x1 = 1;
  if (y1 < 1) y1 = 1;
  if (x2 > ScreenCols) x2 = ScreenCols;
  if (y2 > ScreenRows) y2 = ScreenRows;
  if (x1 > ScreenCols || y1 > ScreenRows || x2 < 1 || y2 < 1) return std::nullopt;
  return Rect{x1, y1, x2, y2};
}

// The caller's console window and absolute cursor, put back when the drawing is done.
class SavedPlace {
 public:
  SavedPlace() : min_(WindMin), max_(WindMax) {
    FindCursorF(x_, y_);
    Window(1, 1, ScreenCols, ScreenRows);
  }
  ~SavedPlace() {
    Window((min_ & 0xFF) + 1, (min_ >> 8) + 1, (max_ & 0xFF) + 1, (max_ >> 8) + 1);
    MoveCursorF(x_, y_);
  }
  SavedPlace(const SavedPlace&) = delete;
  SavedPlace& operator=(const SavedPlace&) = delete;

 private:
  std::uint16_t min_, max_;
  std::int16_t x_ = 1, y_ = 1;
};

void Put(std::int16_t x, std::int16_t y, char ch) {
  MoveCursor(x, y);
  FastWrite(std::string_view(&ch, 1), TextFg, TextBg, kCursorStays);
}

void Draw(const FrameChars& f, const Rect& r) {
  Put(r.x1, r.y1, f[kFrameUpperLeft]);
  Put(r.x1, r.y2, f[kFrameLowerLeft]);
  Put(r.x2, r.y1, f[kFrameUpperRight]);
  // FastWrite at the screen's last cell would scroll the screen.
  const std::array<std::uint8_t, 2> corner{static_cast<std::uint8_t>(f[kFrameLowerRight]),
                                           MakeAttr(TextFg, TextBg)};
  MoveScreen(corner.data(), Mem().Host(VideoBase.Plus(CellOffset(r.x2, r.y2))), 2);
  for (int i = r.x1 + 1; i <= r.x2 - 1; ++i) {
    Put(static_cast<std::int16_t>(i), r.y1, f[kFrameTop]);
    Put(static_cast<std::int16_t>(i), r.y2, f[kFrameBottom]);
  }
  for (int j = r.y1 + 1; j <= r.y2 - 1; ++j) {
    Put(r.x1, static_cast<std::int16_t>(j), f[kFrameLeft]);
    Put(r.x2, static_cast<std::int16_t>(j), f[kFrameRight]);
  }
}

void Title(const FrameChars& f, const Rect& r, std::string_view title) {
  const int w = r.x2 - r.x1;
  if (w < 3) return;
  std::string t = " " + std::string(title.substr(0, 80)) + " ";
  if (t.size() > 80) t.resize(80);
  if (static_cast<int>(t.size()) + 2 >= w) t.resize(static_cast<std::size_t>(w - 3));
  MoveCursor(static_cast<std::int16_t>(r.x1 + (w - static_cast<int>(t.size())) / 2), r.y1);
  FastWrite(std::string_view(&f[kFrameTitleLeft], 1), TextFg, TextBg, kCursorAfterText);
  // The title in the frame's background on its foreground, without the intensity bit.
  const std::int16_t fg = TextFg;
  if (TextFg > 7) TextFg = static_cast<std::int16_t>(TextFg - 8);
  ReverseOn();
  FastWrite(t, TextFg, TextBg, kCursorAfterText);
  TextBg = fg;
  ReverseOff();
  FastWrite(std::string_view(&f[kFrameTitleRight], 1), TextFg, TextBg, kCursorAfterText);
}

}  // namespace

void DrawFrame(std::uint8_t type, std::int16_t x1, std::int16_t y1, std::int16_t x2,
               std::int16_t y2) {
  const SavedPlace saved;
  if (const auto r = OnScreen(x1, y1, x2, y2)) Draw(CharsOf(type), *r);
}

void WindowFrame(std::uint8_t type, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                 std::int16_t y2, std::string_view title) {
  const SavedPlace saved;
  const auto r = OnScreen(x1, y1, x2, y2);
  if (!r) return;
  Draw(CharsOf(type), *r);
  Title(CharsOf(type), *r, title);
  if (r->x2 - r->x1 < 2) return;
  const std::string blanks = RepeatChar(static_cast<std::uint8_t>(r->x2 - r->x1 - 1), ' ');
  for (int row = r->y1 + 1; row <= r->y2 - 1; ++row) {
    MoveCursor(static_cast<std::int16_t>(r->x1 + 1), static_cast<std::int16_t>(row));
    FastWrite(blanks, TextFg, TextBg, kCursorAfterText);
  }
}

}  // namespace qx
