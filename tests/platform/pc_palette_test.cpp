// The PC's sixteen colours and what attribute bytes show on colour and monochrome displays:
// the one table the video card and both front ends draw with.
#include <quorvantix/platform/pc_palette.h>

#include <gtest/gtest.h>

#include <quorvantix/platform/devices/video_card.h>

namespace qx {
namespace {

TEST(PcPalette, IsWhatThePowerOnEgaPaletteRegistersShow) {
  for (unsigned n = 0; n < 16; ++n) EXPECT_EQ(PcColor(n), EgaColor(EgaValueOf(n))) << n;
  EXPECT_EQ(PcColor(6), 0xAA5500u);  // brown, not dark yellow
  EXPECT_EQ(PcColor(9), 0x5555FFu);
  EXPECT_EQ(PcColor(16 + 14), 0xFFFF55u);  // numbers are taken modulo 16
}

TEST(LookOfAttribute, ColourAndMonochromeDisplays) {
  struct Case {
    std::uint8_t attr;
    bool mono, blink_enabled;
    AttributeLook want;
  };
  const Case kCases[] = {
      {0x1E, false, true, {14, 1, false, false}},   // yellow on blue
      {0x8F, false, true, {15, 0, false, true}},    // blinking white
      {0x8F, false, false, {15, 8, false, false}},  // a bright background instead
      {0xF4, false, false, {4, 15, false, false}},
      {0x07, true, true, {kMonoNormal, kMonoBlack, false, false}},
      {0x0F, true, true, {kMonoIntense, kMonoBlack, false, false}},
      {0x01, true, true, {kMonoNormal, kMonoBlack, true, false}},  // underline
      {0x09, true, true, {kMonoIntense, kMonoBlack, true, false}},
      {0x70, true, true, {kMonoBlack, kMonoNormal, false, false}},  // reverse video
      {0xF0, true, false, {kMonoBlack, kMonoIntense, false, false}},
      {0x00, true, true, {kMonoBlack, kMonoBlack, false, false}},  // blank
      {0x80, true, true, {kMonoBlack, kMonoBlack, false, false}},  // blank does not blink
      {0x87, true, true, {kMonoNormal, kMonoBlack, false, true}},
      {0x87, true, false, {kMonoNormal, kMonoNormal, false, false}},
      {0x1E, true, true, {kMonoIntense, kMonoBlack, false, false}},  // colours read as normal
      {0x30, true, true, {kMonoNormal, kMonoBlack, false, false}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(LookOfAttribute(c.attr, c.mono, c.blink_enabled), c.want)
        << "attr " << std::hex << int{c.attr} << " mono " << c.mono << " blink " << c.blink_enabled;
  }
}

}  // namespace
}  // namespace qx
