// Every engine routine that takes a window image, handed a nil pointer, a rectangle that leaves
// the screen, or cell bytes that do not match the rectangle: it reports through WindowError and
// leaves the screen, the heap, the stack and the image as they were.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include <quorvantix/windows/effects.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/image_copy.h>
#include <quorvantix/windows/positioning.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_mover.h>
#include <quorvantix/windows/window_stack.h>
#include "windows/engine_fixture.h"

namespace qx::test {
namespace {

enum class Bad { kNil, kPastRight, kPastBottom, kMoreCells, kFewerCells };

constexpr Bad kAllBad[] = {Bad::kNil, Bad::kPastRight, Bad::kPastBottom, Bad::kMoreCells,
                           Bad::kFewerCells};

const char* Describe(Bad bad) {
  switch (bad) {
    case Bad::kNil:
      return "nil";
    case Bad::kPastRight:
      return "right edge past column 80";
    case Bad::kPastBottom:
      return "bottom edge past row 25";
    case Bad::kMoreCells:
      return "CellBytes two cells more than the rectangle";
    case Bad::kFewerCells:
      return "CellBytes two cells fewer than the rectangle";
  }
  return "";
}

// What a routine makes of the bad images, by the part the image plays in it.
enum class Role {
  kOnScreen,      // drawn, or the screen under it read: every bad image refused
  kConverted,     // converted or copied, nothing on the screen: only nil and wrong sizes refused
  kRepositioned,  // only the rectangle or the attributes change: only nil refused
  kTarget,        // a destination or a block to free: only nil is tried
};

std::optional<std::uint16_t> Expected(Role role, Bad bad) {
  if (bad == Bad::kNil) return kErrNil;
  const bool off_screen = bad == Bad::kPastRight || bad == Bad::kPastBottom;
  switch (role) {
    case Role::kOnScreen:
      return kErrBadImage;
    case Role::kConverted:
      return off_screen ? kErrNone : kErrBadImage;
    case Role::kRepositioned:
      return kErrNone;
    case Role::kTarget:
      return std::nullopt;
  }
  return std::nullopt;
}

// The image for `bad`, plain or packed; the bytes are exactly the size the cells need, so that a
// routine that believed a wrong CellBytes would read past them.
Bytes BadImage(Bad bad, bool packed) {
  const auto make = [packed](int x1, int y1, int x2, int y2) {
    return packed ? PackedImage(x1, y1, x2, y2, WindowCell)
                  : PlainImage(x1, y1, x2, y2, WindowCell);
  };
  switch (bad) {
    case Bad::kPastRight:
      return make(75, 5, 85, 10);
    case Bad::kPastBottom:
      return make(10, 22, 20, 27);
    case Bad::kMoreCells:
    case Bad::kFewerCells: {
      Bytes b = make(10, 5, 20, 10);
      const int delta = bad == Bad::kMoreCells ? 4 : -4;
      SetCellBytes(AsImage(b.data()),
                   static_cast<std::uint16_t>(CellBytes(AsImage(b.data())) + delta));
      return b;
    }
    case Bad::kNil:
      break;
  }
  return {};
}

class ImageRefusalTest : public EngineTest {
 protected:
  int Depth() {
    int n = 0;
    for (WindowStackNode* p = WindowStackTop; NodeSaved(p) != nullptr; p = NodeDown(p)) ++n;
    return n;
  }
};

TEST_F(ImageRefusalTest, EveryRoutineRefusesNilAndImagesThatDoNotFit) {
  // Room for any result, and a good image for the routines that take two.
  Bytes dest(kImageHeaderSize + 8000, 0xEE);
  Bytes under(ScreenCopyBytes(), 0);
  Bytes good = PlainImage(10, 5, 20, 10, WindowCell);
  WindowImage* const good_image = AsImage(good.data());
  ColorMapTable identity{};
  for (int a = 0; a < 256; ++a) identity[a] = static_cast<std::uint8_t>(a);

  struct Routine {
    const char* name;
    Role role;
    std::function<void(WindowImage*)> call;
  };
  const Routine routines[] = {
      {"ShowWindow", Role::kOnScreen, [](WindowImage* w) { ShowWindow(0, w); }},
      {"ShowWindow with an effect", Role::kOnScreen, [](WindowImage* w) { ShowWindow(4, w); }},
      {"NormalShow", Role::kOnScreen, [](WindowImage* w) { NormalShow(w); }},
      {"ExplodeShow", Role::kOnScreen, [](WindowImage* w) { ExplodeShow(w); }},
      {"CurtainOpenShow", Role::kOnScreen, [](WindowImage* w) { CurtainOpenShow(w); }},
      {"CurtainCloseShow", Role::kOnScreen, [](WindowImage* w) { CurtainCloseShow(w); }},
      {"VerticalBlindShow", Role::kOnScreen, [](WindowImage* w) { VerticalBlindShow(w); }},
      {"HorizontalBlindShow", Role::kOnScreen, [](WindowImage* w) { HorizontalBlindShow(w); }},
      {"FadeShow", Role::kOnScreen, [](WindowImage* w) { FadeShow(w); }},
      {"PushWindow", Role::kOnScreen, [](WindowImage* w) { PushWindow(w); }},
      {"PushShowWindow", Role::kOnScreen, [](WindowImage* w) { PushShowWindow(0, w); }},
      {"ReadScreenArea", Role::kOnScreen,
       [&](WindowImage* w) { ReadScreenArea(w, AsImage(dest.data())); }},
      {"MoveWindow", Role::kOnScreen,
       [&](WindowImage* w) {
         bool moved = false;
         MoveWindow('R', 'B', w, under.data(), moved);
       }},
      {"KeyMoveWindow", Role::kOnScreen,
       [](WindowImage* w) {
         bool cancelled = false;
         KeyMoveWindow(w, cancelled);
       }},
      {"PlainImageOf", Role::kConverted, [](WindowImage* w) { PlainImageOf(w); }},
      {"ExpandImage", Role::kConverted,
       [&](WindowImage* w) { ExpandImage(w, AsImage(dest.data())); }},
      {"CompressImage", Role::kConverted,
       [&](WindowImage* w) { CompressImage(w, AsImage(dest.data())); }},
      {"CompressImage into a span", Role::kConverted,
       [&](WindowImage* w) { CompressImage(w, std::span(dest)); }},
      {"CopyImage", Role::kConverted, [&](WindowImage* w) { CopyImage(w, AsImage(dest.data())); }},
      {"PositionWindow", Role::kRepositioned, [](WindowImage* w) { PositionWindow(w, 5, 5); }},
      {"ColorMap", Role::kRepositioned, [&](WindowImage* w) { ColorMap(w, identity); }},
      {"MonoMap", Role::kRepositioned, [](WindowImage* w) { MonoMap(w); }},
      {"ReadScreenArea into", Role::kTarget,
       [&](WindowImage* w) { ReadScreenArea(good_image, w); }},
      {"ExpandImage into", Role::kTarget, [&](WindowImage* w) { ExpandImage(good_image, w); }},
      {"CompressImage into", Role::kTarget, [&](WindowImage* w) { CompressImage(good_image, w); }},
      {"CompressImage into an empty span", Role::kTarget,
       [&](WindowImage* w) { CompressImage(good_image, std::span(ImageBytes(w), 0)); }},
      {"CopyImage into", Role::kTarget, [&](WindowImage* w) { CopyImage(good_image, w); }},
      {"FreeWindow", Role::kTarget, [](WindowImage* w) { FreeWindow(w); }},
  };

  for (const Routine& r : routines) {
    for (const Bad bad : kAllBad) {
      const std::optional<std::uint16_t> want = Expected(r.role, bad);
      if (!want) continue;
      for (const bool packed : {false, true}) {
        if (bad == Bad::kNil && packed) continue;
        const std::string what = std::string(r.name) + ", " + Describe(bad) +
                                 (bad == Bad::kNil ? ""
                                  : packed         ? ", packed"
                                                   : ", plain");
        BootEngine();
        FillScreen();
        const Bytes screen = Screen();
        const std::uint32_t free = Free();
        ActiveWindow = {2, 3, 4, 5};
        Bytes image = BadImage(bad, packed);
        const Bytes image_before = image;
        WindowError = 12345;
        r.call(bad == Bad::kNil ? nullptr : AsImage(image.data()));
        EXPECT_EQ(WindowError, *want) << what;
        if (*want == kErrNone) continue;
        EXPECT_EQ(Screen(), screen) << what;
        EXPECT_EQ(image, image_before) << what;
        EXPECT_EQ(Free(), free) << what;
        EXPECT_EQ(Depth(), 0) << what;
        EXPECT_EQ(ActiveWindow, (ActiveRect{2, 3, 4, 5})) << what;
      }
    }
  }
}

}  // namespace
}  // namespace qx::test
