// Where the picture goes among the terminal's cells: whole cells, the 4:3 shape as near as
// cells allow, centred, the bottom row left free.
#include <quorvantix/frontends/terminal/picture_place.h>

#include <gtest/gtest.h>

#include <cmath>

namespace qx::test {
namespace {

TEST(PicturePlace, FourByThreeInWholeCellsAboveTheBottomRow) {
  struct Case {
    unsigned cols, rows;
    CellSize cell;
  };
  const Case cases[] = {
      {100, 30, {10, 20}}, {80, 25, {9, 18}}, {260, 95, {7, 14}},  {200, 30, {8, 16}},
      {40, 60, {10, 20}},  {157, 48, {0, 0}}, {100, 30, {12, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows << " cells of " << c.cell.width
                                    << "x" << c.cell.height);
    const PicturePlace p = PlacePicture(c.cols, c.rows, c.cell);
    const CellSize cell = c.cell.width ? c.cell : kDefaultCellSize;
    EXPECT_EQ(p.cell, cell);
    ASSERT_FALSE(p.Empty());
    EXPECT_LE(p.col + p.cols, c.cols);
    EXPECT_LE(p.row + p.rows, c.rows - 1);
    // Centred, to the cell.
    EXPECT_LE(std::abs(int(p.col) - int(c.cols - p.col - p.cols)), 1);
    EXPECT_LE(std::abs(int(p.row) - int(c.rows - 1 - p.row - p.rows)), 1);
    // One side fills the room, and the shape is 4:3 within a cell of each side.
    EXPECT_TRUE(p.cols == c.cols || p.rows == c.rows - 1);
    const double w = p.PixelWidth(), h = p.PixelHeight();
    EXPECT_LE(std::abs(w - h * 4 / 3), cell.width + cell.height * 4.0 / 3);
  }
}

TEST(PicturePlace, NoRoomWithoutARowAboveTheBottom) {
  EXPECT_TRUE(PlacePicture(80, 1, {10, 20}).Empty());
  EXPECT_TRUE(PlacePicture(0, 30, {10, 20}).Empty());
}

}  // namespace
}  // namespace qx::test
