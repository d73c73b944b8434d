// GraphicsScene, RandomBelow and RandomPixels.
#include <quorvantix/demo/graphics_scene.h>

#include <array>
#include <optional>

#include <quorvantix/demo/demo_services.h>
#include <quorvantix/graphics/graph_show_window.h>
#include <quorvantix/platform/graph/graph.h>
#include <quorvantix/platform/graph/stroked_font.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/show_window.h>

namespace qx {

namespace {

constexpr int kPixelCount = 10000;
constexpr int kLargeWindow = 121;
constexpr int kSmallWindow = 122;

struct SceneMode {
  std::uint8_t display;
  int driver, mode;
  int colors;  // the bound of the random pixel colours: every colour of the mode
};

// A standard EGA is driven as a CGA, with four colours; only the enhanced EGA gets the EGA driver.
constexpr std::array<SceneMode, 4> kSceneModes{{
    {kDisplayCga, bgi::kCga, bgi::kCgaC1, 4},
    {kDisplayEgaStandard, bgi::kCga, bgi::kCgaC1, 4},
    {kDisplayEgaEnhanced, bgi::kEga, bgi::kEgaHi, 16},
    {kDisplayVga, bgi::kVga, bgi::kVgaHi, 16},
}};

// An empty result means that the adapter has no row in the table, and GraphicsScene then stays in
// text mode.
std::optional<SceneMode> ModeFor(std::uint8_t display) {
  for (const SceneMode& m : kSceneModes) {
    if (m.display == display) return m;
  }
  return std::nullopt;
}

}  // namespace

std::uint16_t RandomBelow(std::int32_t n) {
  if (n <= 0) return 0;
  // The bound is limited before it is narrowed to 16 bits: 70000 becomes 65535, where the cast
  // alone would make it 4464.
  return Random(static_cast<std::uint16_t>(n > 0xFFFF ? 0xFFFF : n));
}

void RandomPixels(int max_x, int max_y, int colors) {
  for (int i = 0; i < kPixelCount; ++i) {
    // Drawn one after the other: x, then y, then the colour.
    const int x = RandomBelow(max_x);
    // Separate statements fix the order of the draws. As arguments of one call they could be
    // evaluated in any order, and the same seed could give another picture.
    const int y = RandomBelow(max_y);
    const int color = RandomBelow(colors);
    PutPixel(x, y, color);
  }
}

void GraphicsScene() {
  const std::optional<SceneMode> chosen = ModeFor(PrimaryDisplay);
  if (!chosen) {
    ClearScn();
    EffectDelay = 0;
    ShowWindow(6, GetDemoWindow(kLargeWindow));
    WaitForKey();
    return;
  }
  // Both drivers are registered before InitGraph, whichever the mode needs. If either is refused,
  // the scene ends with the screen as it was and without waiting for a key.
  if (RegisterBGIdriver(EgaVgaDriverData) < 0) return;
  if (RegisterBGIdriver(CgaDriverData) < 0) return;
  RegisterBGIfont(GothicFontData);
  int driver = chosen->driver, mode = chosen->mode;
  InitGraph(driver, mode, "");
  const int result = GraphResult();
  // Without a graphics screen the rest is skipped, CloseGraph included.
  if (result != bgi::grOk) return;

  SetColor(1);
  SetBkColor(0);
  const int max_x = GetMaxX(), max_y = GetMaxY();
  Randomize();
  // Goes by the adapter, not by the mode: a standard EGA runs the same CGA mode but takes text
  // size 7 and the large window.
  const bool small = PrimaryDisplay == kDisplayCga;
  SetTextStyle(bgi::kGothicFont, bgi::kHorizDir, small ? 4 : 7);
  ClearDevice();
  SetColor(10);
  MoveTo(max_x / 4, 20);
  OutText("Belmorandix");
  RandomPixels(max_x, max_y, chosen->colors);
  GraphShowWindow(2, GetDemoWindow(small ? kSmallWindow : kLargeWindow));
  ClearKb();
  PauseKb();
  CloseGraph();
  // Comes after CloseGraph, as the return to text mode can bring the cursor back.
  CursorOff();
}

}  // namespace qx
