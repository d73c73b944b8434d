#include <quorvantix/demo/demo_windows.h>

#include <quorvantix/platform/boot_hooks.h>
#include <quorvantix/windows/demo_windows.h>

namespace qx {

std::array<WindowImage*, kDemoWindowCount + 1> DemoWindows{};
std::uint8_t DemoEffect = 0;

namespace {
const ResetOnBoot kReset{[] {
  DemoWindows.fill(nullptr);
  DemoEffect = 0;
}};
}  // namespace

void LoadDemoWindows() {
  for (int n = 1; n <= kDemoWindowCount; ++n) DemoWindows[n] = GetDemoWindow(n);
}

}  // namespace qx
