// InGraphicsMode on every adapter, and the Hercules frame count that tells its graphics mode
// from its text mode through the light-pen latch.
#include <gtest/gtest.h>

#include <quorvantix/graphics/graph_show_window.h>
#include <quorvantix/platform/display_view.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

// What a program does to put a Hercules card into its 720 x 348 graphics mode.
void EnterHerculesGraphics() {
  PortOut(0x3BF, 0x01);  // allow graphics
  PortOut(0x3B8, 0x02);  // graphics, video off while the controller is set up
  constexpr std::array<std::uint8_t, 12> kCrtc{0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02,
                                               0x57, 0x57, 0x02, 0x03, 0x00, 0x00};
  for (std::size_t i = 0; i < kCrtc.size(); ++i) {
    PortOut(0x3B4, static_cast<std::uint8_t>(i));
    PortOut(0x3B5, kCrtc[i]);
  }
  PortOut(0x3B8, 0x0A);  // graphics, video on
}

class InGraphicsModeTest : public MachineTest {};

TEST_F(InGraphicsModeTest, FollowsTheBiosModeOnColourAdapters) {
  for (std::uint8_t mode : std::initializer_list<std::uint8_t>{0, 1, 2, 3}) {
    SetMode(mode);
    EXPECT_FALSE(InGraphicsMode()) << int{mode};
  }
  for (std::uint8_t mode : std::initializer_list<std::uint8_t>{0x04, 0x06, 0x10, 0x12}) {
    SetMode(mode);
    EXPECT_TRUE(InGraphicsMode()) << int{mode};
  }
}

TEST_F(InGraphicsModeTest, HerculesTextModeCountsAbout2000AndGraphicsAbout3915) {
  Boot(WithAdapter(AdapterKind::kHercules));
  const std::uint16_t text = HerculesFrameCount();
  EXPECT_GE(text, 2000);
  EXPECT_LT(text, 2100);
  EXPECT_FALSE(InGraphicsMode());
  EXPECT_FALSE(ViewDisplay(machine()).graphics);

  EnterHerculesGraphics();
  const std::uint16_t graphics = HerculesFrameCount();
  EXPECT_GE(graphics, 3900);
  EXPECT_LT(graphics, 4000);
  EXPECT_TRUE(InGraphicsMode());
  EXPECT_EQ(BiosByte(bda::kVideoMode), 7);  // the BIOS knows nothing of it

  // The picture is the card's memory: 90 bytes a line in four interleaved banks.
  Mem().Write8(0xB0000 + 0x2000 * 1 + 90 * 2 + 1, 0x80);  // line 9, x 8
  const DisplayView v = ViewDisplay(machine());
  ASSERT_TRUE(v.graphics);
  EXPECT_EQ(v.width, 720u);
  EXPECT_EQ(v.height, 348u);
  EXPECT_EQ(v.pixels[9 * 720 + 8], 1);
  EXPECT_EQ(v.pixels[9 * 720 + 9], 0);
  EXPECT_EQ(v.pixels[8 * 720 + 8], 0);

  SetMode(7);  // the BIOS mode set turns graphics off again
  EXPECT_FALSE(InGraphicsMode());
}

TEST_F(InGraphicsModeTest, HerculesGraphicsNeedsTheConfigurationSwitch) {
  Boot(WithAdapter(AdapterKind::kHercules));
  PortOut(0x3B8, 0x0A);
  EXPECT_FALSE(ViewDisplay(machine()).graphics);
}

TEST_F(InGraphicsModeTest, AnMdaWithoutTheSyncBitEndsTheCountInsteadOfHanging) {
  Boot(WithAdapter(AdapterKind::kMda));
  EXPECT_EQ(HerculesFrameCount(), 0);
  EXPECT_FALSE(InGraphicsMode());
}

}  // namespace
}  // namespace qx::test
