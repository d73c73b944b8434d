// A program's own windows beside the library's: this test program links a source compiled the
// way the format guide's first command compiles it (quorvantix-windows -o FILE.cpp, nothing
// else), numbered 3 as one of the library's windows is. Both sets are there, each whole.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/program_windows.h>
#include <quorvantix/windows/show_window.h>
#include <quorvantix/windows/window_image.h>
#include "windows/engine_fixture.h"

namespace qx::test {
namespace {

std::string NameOf(const WindowImage* image) {
  const auto* entry = reinterpret_cast<const std::uint8_t*>(image) - kEntryPrefixSize;
  return std::string(EntryName(std::span(entry, kEntryPrefixSize)));
}

class ProgramWindowsTest : public EngineTest {};

TEST_F(ProgramWindowsTest, AProgramsWindowsLinkBesideTheLibrarys) {
  WindowImage* library = GetDemoWindow(3);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(NameOf(library), "KDEMO1C.WIN ");
  EXPECT_NE(GetDemoWindow(84), nullptr);

  WindowImage* own = ProgramWindow("ABOUT.WIN");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(NameOf(own), "ABOUT.WIN   ");
  EXPECT_EQ(ProgramWindow(3), own);
  EXPECT_EQ(ProgramWindow("about.win"), own);  // names are found in any case
  EXPECT_EQ(ProgramWindow(4), nullptr);
  EXPECT_EQ(ProgramWindow("KDEMO1C.WIN"), nullptr);

  ShowWindow(0, own);
  std::string row;
  for (int col = 30; col <= 41; ++col) row += static_cast<char>(Cell(col, 11)[0]);
  EXPECT_EQ(row, "\xB3  About!  \xB3");
  EXPECT_EQ(Cell(33, 11)[1], 0x1E);
}

}  // namespace
}  // namespace qx::test
