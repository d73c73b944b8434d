// A program's own compiled windows, looked up as the program names them: by number, or by
// entry name without the blanks that pad it and in any case.
#include <quorvantix/windows/program_windows.h>

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include <quorvantix/platform/machine.h>
#include <quorvantix/windows/stored_windows.h>

namespace qx::test {
namespace {

// One window of the program's own: the library's first, under a name and number of its own.
// The set stays registered for the rest of the run, as a generated source's does.
void AddGuardWindow() {
  static std::vector<std::uint8_t> data, pristine;
  static std::array<StoredWindow, 1> windows{};
  if (!data.empty()) return;
  const StoredWindow& first = kStoredWindows[0];
  const std::uint8_t* entry = kStoredWindowPristine + first.offset;
  pristine.assign(entry, entry + first.size);
  ASSERT_TRUE(WriteEntryPrefix(std::span(pristine).first<kEntryPrefixSize>(), "GUARD.WIN"));
  data = pristine;
  windows[0] = {WindowCollection::kDemo, 9001, 0, first.size};
  static const AddProgramWindows added({data, pristine, windows});
}

TEST(ProgramWindowNamesTest, AWindowIsFoundByNumberAndByItsNameInAnyCase) {
  AddGuardWindow();
  Machine::Boot({});
  WindowImage* window = ProgramWindow("GUARD.WIN");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ProgramWindow(9001), window);
  for (const char* name : {"guard.win", "Guard.Win", "GUARD.WIN   "}) {
    EXPECT_EQ(ProgramWindow(name), window) << name;
  }
  for (const char* name : {"guard.wi", "guard.win.x", "guard", " guard.win", ""}) {
    EXPECT_EQ(ProgramWindow(name), nullptr) << name;
  }
  EXPECT_EQ(ProgramWindow(9002), nullptr);
}

}  // namespace
}  // namespace qx::test
