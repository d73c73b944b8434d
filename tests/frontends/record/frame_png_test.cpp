// Pictures of text screens as PNG: the window's raster, pixel for pixel.
#include <quorvantix/frontends/record/frame_png.h>

#include <gtest/gtest.h>

#include <quorvantix/platform/bda.h>
#include "support/machine_fixture.h"
#include "support/png_reader.h"

namespace qx::test {
namespace {

// Boots each adapter in turn, fills the top of its text screen, and checks that the PNG decodes to
// the colours RenderDisplay draws from the same view and layout.
class FramePngTest : public MachineTest {};

TEST_F(FramePngTest, TextScreenIsTheRasterOfItsCells) {
  struct Case {
    const char* adapter;
    unsigned width, height;
  };
  // Each size is 80 x 25 cells: 9 x 16 dots give 720 x 400, 8 x 14 give 640 x 350.
  const Case kCases[] = {
      {"vga", 720, 400}, {"ega", 640, 350}, {"cga", 640, 200}, {"mda", 720, 350}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.adapter);
    Boot(WithAdapter(*ParseAdapter(c.adapter)));
    const std::uint32_t base = Traits(*ParseAdapter(c.adapter)).mono ? 0xB0000 : 0xB8000;
    // Three rows take codes 0 to 239; the attribute wraps at a byte, so cell 37 gets 259 - 256 =
    // 3.
    for (unsigned i = 0; i < 80 * 3; ++i) {
      Mem().Write8(base + i * 2, static_cast<std::uint8_t>(i));
      Mem().Write8(base + i * 2 + 1, static_cast<std::uint8_t>(i * 7));
    }
    const DisplayView v = ViewDisplay(machine());
    const TextLayout layout = LayoutFor(v, machine().adapter(), BiosWord(bda::kCharHeight));
    Frame raster;
    RenderDisplay(v, layout, BlinkPhase{}, raster);
    const DecodedPng png = DecodePng(ScreenPng(v, layout));
    ASSERT_EQ(png.width, c.width);
    ASSERT_EQ(png.height, c.height);
    // Stops on a mismatch, since the loop indexes both arrays with one counter.
    ASSERT_EQ(png.pixels.size(), raster.pixels.size());
    for (std::size_t i = 0; i < png.pixels.size(); ++i) {
      // The PNG holds palette indices and the raster colours, so the index is looked up first.
      ASSERT_EQ(png.palette[png.pixels[i]], raster.pixels[i]) << "pixel " << i;
    }
  }
}

}  // namespace
}  // namespace qx::test
