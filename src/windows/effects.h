// The seven display effects: the order in which a plain image's cells appear and where the
// effect waits. Each is written once over a CellPainter, so that the text screen and a graphics
// screen draw the same steps with their own cell operation.
#pragma once

#include <cstdint>

#include <quorvantix/export.h>
#include <quorvantix/windows/window_image.h>

namespace QUORVANTIX_API qx {

/// What an effect draws with.
class CellPainter {
 public:
  virtual ~CellPainter() = default;
  /// Draws the image's cells of screen row `row`, columns x1..x2, at the same place on the
  /// screen. Always inside the image's rectangle.
  virtual void DrawRun(const WindowImage* image, int row, int x1, int x2) = 0;
  /// The wait after a step.
  virtual void Wait() = 0;
};

/// Effect numbers of ShowWindow.
inline constexpr std::uint8_t kEffectExplode = 1;
inline constexpr std::uint8_t kEffectCurtainOpen = 2;
inline constexpr std::uint8_t kEffectCurtainClose = 3;
inline constexpr std::uint8_t kEffectVerticalBlind = 4;
inline constexpr std::uint8_t kEffectHorizontalBlind = 5;
inline constexpr std::uint8_t kEffectFade = 6;
inline constexpr std::uint8_t kEffectFadeToo = 7;

/// The image must be plain with a non-empty rectangle.
void ExplodeShow(const WindowImage* image, CellPainter& painter);
void CurtainOpenShow(const WindowImage* image, CellPainter& painter);
void CurtainCloseShow(const WindowImage* image, CellPainter& painter);
void VerticalBlindShow(const WindowImage* image, CellPainter& painter);
void HorizontalBlindShow(const WindowImage* image, CellPainter& painter);
/// Uses and leaves `fade_state` (each renderer keeps its own word).
void FadeShow(const WindowImage* image, CellPainter& painter, std::uint16_t& fade_state);

/// Runs effect 1-7 with the painter; false for any other number (the caller draws at once).
bool RunEffect(std::uint8_t effect, const WindowImage* image, CellPainter& painter,
               std::uint16_t& fade_state);

/// The fade order: a 16-bit shift register whose low 11 bits name a screen position, column
/// v div 25 + 1 and row v mod 25 + 1. 2047 steps visit every v but 7FFh once.
inline constexpr std::uint16_t kFadeStart = 32309;
struct FadeCell {
  int col;
  int row;
};
FadeCell NextFadeCell(std::uint16_t& state);

/// The text-screen forms: drawn with TMoveScreen from VideoBase, waiting EffectDelay ms through
/// Delay; the fade uses FadeState. They take any image ShowWindow takes (a packed one is expanded
/// into ExpandBuffer first) and refuse the others as it does, with nothing drawn; WindowError 0,
/// 91, 92, 93 or 94. Neither the cursor nor ActiveWindow is touched.
void ExplodeShow(const WindowImage* image);
void CurtainOpenShow(const WindowImage* image);
void CurtainCloseShow(const WindowImage* image);
void VerticalBlindShow(const WindowImage* image);
void HorizontalBlindShow(const WindowImage* image);
void FadeShow(const WindowImage* image);

}  // namespace qx
