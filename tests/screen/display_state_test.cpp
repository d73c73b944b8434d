// What the display shows of blink and video enable, as the front ends see it through
// ViewDisplay, on every adapter: ScreenOff/ScreenOn, Bright, and ScreenOn (or SnapShot) after
// Bright, which brings blinking back where the mode-control register decides it.
#include <gtest/gtest.h>

#include <array>

#include <quorvantix/platform/display_view.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/colors.h>
#include "screen_fixture.h"

namespace qx::test {
namespace {

// Drives ScreenOff, ScreenOn, Bright and SnapShot and checks blink and video enable in the view a
// front end would get. One parameterised test runs the same sequence on every adapter in the
// table, where only the return of blinking differs. Two further tests put a CGA and an MDA side by
// side to show that Bright acts on the active display alone.
struct AdapterCase {
  const char* name;
  AdapterKind adapter;
  bool blink_back;  // blinking again after Bright and then ScreenOn
};

// Serves both TEST_P and TEST_F; the TEST_F tests have no parameter and must not call GetParam.
class DisplayStateTest : public ScreenTest, public ::testing::WithParamInterface<AdapterCase> {};

TEST_P(DisplayStateTest, BlankingAndBrightShowOnTheDisplay) {
  const AdapterCase& c = GetParam();
  BootScreen(Adapter(c.adapter));
  DisplayView v = ViewDisplay(machine());
  EXPECT_TRUE(v.blink);
  EXPECT_TRUE(v.video_enabled);

  ScreenOff();
  EXPECT_FALSE(ViewDisplay(machine()).video_enabled);
  ScreenOn();
  EXPECT_TRUE(ViewDisplay(machine()).video_enabled);

  Bright();
  v = ViewDisplay(machine());
  EXPECT_FALSE(v.blink);
  EXPECT_TRUE(v.video_enabled);

  // The video is already on here; the call is made for its effect on blinking, which returns on
  // the CGA, MDA and Hercules but not on the EGA and VGA types.
  ScreenOn();
  EXPECT_EQ(ViewDisplay(machine()).blink, c.blink_back);
  // Blinking is turned off again first, otherwise ScreenOn would already have restored it on a CGA
  // and SnapShot would prove nothing.
  Bright();
  std::array<std::uint8_t, 8000> buffer{};
  SnapShot(kSnapSave, buffer.data());
  v = ViewDisplay(machine());
  EXPECT_EQ(v.blink, c.blink_back);
  EXPECT_TRUE(v.video_enabled);
}

INSTANTIATE_TEST_SUITE_P(Adapters, DisplayStateTest,
                         ::testing::Values(AdapterCase{"vga", AdapterKind::kVga, false},
                                           AdapterCase{"ega", AdapterKind::kEga, false},
                                           AdapterCase{"egastd", AdapterKind::kEgaStd, false},
                                           AdapterCase{"egamono", AdapterKind::kEgaMono, false},
                                           AdapterCase{"cga", AdapterKind::kCga, true},
                                           AdapterCase{"mda", AdapterKind::kMda, true},
                                           AdapterCase{"hercules", AdapterKind::kHercules, true}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(DisplayStateTest, BrightOnACgaLeavesTheBiosCopyAndTheMdaBeside) {
  MachineConfig c = Adapter(AdapterKind::kCga);
  c.second_adapter = AdapterKind::kMda;
  BootScreen(c);
  const std::uint8_t copy = BiosByte(bda::kModeSelect);
  Bright();
  // 09h is 80-column text (bit 0) with video enabled (bit 3); the blink bit (bit 5) is clear.
  EXPECT_EQ(machine().video().ModeControl(), 0x09);
  EXPECT_EQ(BiosByte(bda::kModeSelect), copy);
  // An ASSERT, so that a missing second adapter ends the test before the pointer is used.
  ASSERT_NE(machine().second_video(), nullptr);
  EXPECT_TRUE(machine().second_video()->Blinking());
}

TEST_F(DisplayStateTest, BrightOnAnMdaWithACgaBesideTurnsOffTheMdasBlink) {
  MachineConfig c = Adapter(AdapterKind::kMda);
  c.second_adapter = AdapterKind::kCga;
  BootScreen(c);
  Bright();
  EXPECT_FALSE(ViewDisplay(machine()).blink);
  EXPECT_TRUE(machine().second_video()->Blinking());
}

}  // namespace
}  // namespace qx::test
