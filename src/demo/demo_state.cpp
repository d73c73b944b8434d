// Storage of the demonstration's own globals, and the program's part of the run state: at every
// boot, after the toolkit's part (boot_hooks.h), they get back their start-up values in the
// order listed here.
#include <quorvantix/demo/demo_services.h>
#include <quorvantix/demo/demo_windows.h>
#include <quorvantix/demo/scenes.h>
#include <quorvantix/platform/boot_hooks.h>

namespace qx {

std::array<WindowImage*, kDemoWindowCount + 1> DemoWindows{};
std::uint8_t DemoEffect = 0;
std::array<TrailRect, kFlyTrailSize + 2> FlyTrail{};
std::int16_t FlyCount = 1, FlyCol = 1, FlyRow = 1;
ExitProcedure PreviousExit = nullptr;

namespace {

void ResetDemoState() {
  DemoWindows.fill(nullptr);
  DemoEffect = 0;
  FlyTrail.fill({});
  FlyCount = FlyCol = FlyRow = 1;
  // A sorting caller may have reordered the records.
  SoundMenuItems = StartSoundMenuItems();
  PreviousExit = nullptr;
}

const RunStatePartReset kReset{RunStatePart::kProgram, ResetDemoState};

}  // namespace

}  // namespace qx
