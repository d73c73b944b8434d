// The frame styles drawn by the toolkit's own DrawFrame, so each sample is what a program
// drawing that frame type shows.
#include "frame_choice.h"

#include <array>
#include <string_view>

#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/frames.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/scan_codes.h>
#include <quorvantix/screen/screen_globals.h>

namespace paint {

namespace {

// Indexed by frame type, so entry t has to describe what DrawFrame draws for type t. The leading
// digit is also the key that chooses it in ChooseFrameType.
constexpr std::array<std::string_view, qx::kFrameTypes> kNames = {
    "0 blanks",
    "1 single lines",
    "2 blocks",
    "3 double lines",
    "4 double across, single down",
    "5 single across, double down",
};

constexpr int kTypes = static_cast<int>(qx::kFrameTypes);
constexpr int kWidth = 52, kHeight = 10;
// Six samples fit the box: the last begins at x1 + 3 + 8 * 5 = x1 + 43 and ends at x1 + 48, inside
// the right edge at x1 + 51.
constexpr int kSampleWidth = 6, kSampleHeight = 3, kSampleStep = 8;
// The samples in black on light grey, the chosen one in white on red as in the picker, so a
// frame of blanks shows too.
constexpr std::int16_t kSampleFg = 0, kSampleBg = 7, kChosenFg = 15, kChosenBg = 4;
constexpr std::int16_t kTextFg = 15, kTextBg = 1, kNameFg = 14;

void Write(int col, int row, std::string_view text, std::int16_t fg, std::int16_t bg) {
  qx::MoveCursorF(static_cast<std::int16_t>(col), static_cast<std::int16_t>(row));
  qx::FastWrite(text, fg, bg, qx::kCursorStays);
}

// Draws box and samples anew on every call, so the sample chosen before loses its highlight
// without being tracked.
void Show(int x1, int y1, int chosen) {
  qx::SetColorsN(15, 1);
  qx::WindowFrame(2, static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
                  static_cast<std::int16_t>(x1 + kWidth - 1),
                  static_cast<std::int16_t>(y1 + kHeight - 1), " Frame ");
  for (int t = 0; t < kTypes; ++t) {
    const int x = x1 + 3 + kSampleStep * t, y = y1 + 2;
    const bool here = t == chosen;
    qx::SetColorsN(here ? kChosenFg : kSampleFg, here ? kChosenBg : kSampleBg);
    qx::DrawFrame(static_cast<std::uint8_t>(t), static_cast<std::int16_t>(x),
                  static_cast<std::int16_t>(y), static_cast<std::int16_t>(x + kSampleWidth - 1),
                  static_cast<std::int16_t>(y + kSampleHeight - 1));
    // One character is enough only while there are at most ten frame types.
    const char digit[] = {static_cast<char>('0' + t), '\0'};
    Write(x + kSampleWidth / 2 - 1, y + kSampleHeight, digit, here ? kChosenFg : kTextFg,
          here ? kChosenBg : kTextBg);
  }
  Write(x1 + 3, y1 + 7, kNames[static_cast<std::size_t>(chosen)], kNameFg, kTextBg);
  Write(x1 + 3, y1 + 8, "Left Right 0-5 choose  Enter frame  Esc leave", kTextFg, kTextBg);
}

}  // namespace

std::optional<std::uint8_t> ChooseFrameType(std::uint8_t start) {
  // With 25 rows y1 is 12 - 5 + 1 = 8, so the box covers rows 8 to 17 and columns 15 to 66.
  const int x1 = 15, y1 = qx::ScreenRows / 2 - kHeight / 2 + 1;
  // A start beyond the known types falls back to single lines, which keeps the index into kNames
  // in range.
  int chosen = start < kTypes ? start : 1;
  qx::CursorOff();
  std::optional<std::uint8_t> taken;
  for (;;) {
    Show(x1, y1, chosen);
    std::uint8_t sc = 0, ch = 0;
    qx::ReadKb(sc, ch);
    if (sc == qx::kScanLeft && chosen > 0) --chosen;
    if (sc == qx::kScanRight && chosen + 1 < kTypes) ++chosen;
    // A digit only moves the choice; Enter is still needed to take it.
    if (ch >= '0' && ch < '0' + kTypes) chosen = ch - '0';
    if (sc == qx::kScanEnter) taken = static_cast<std::uint8_t>(chosen);
    // Esc leaves with `taken` still empty, which tells the caller that nothing was chosen.
    if (sc == qx::kScanEnter || sc == qx::kScanEsc) break;
  }
  qx::CursorOn();
  return taken;
}

}  // namespace paint
