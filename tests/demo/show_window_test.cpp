// --show-window N: every library window alone on a light-grey-on-black screen at its stored
// rectangle, through the program itself for a few and in-process for all of them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <quorvantix/demo/show_library_window.h>
#include <quorvantix/platform/cp437.h>
#include <quorvantix/windows/codec.h>
#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/window_image.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

struct Screen {
  std::vector<std::uint8_t> chars = std::vector<std::uint8_t>(2000, ' ');
  std::vector<std::uint8_t> attrs = std::vector<std::uint8_t>(2000, 0x07);
};

// What window `number` must leave on a cleared light-grey-on-black screen: its cells, except
// that transparent cells leave the blank alone and shadow cells give it ShadowAttr (08h).
Screen ExpectedScreen(int number) {
  const WindowImage* w = GetDemoWindow(number);
  std::vector<std::uint8_t> cells(CellBytes(w));
  EXPECT_TRUE(ExpandCells({ImageData(w), PackedLength(w)}, cells));
  Screen s;
  const int width = X2(w) - X1(w) + 1;
  for (int row = Y1(w); row <= Y2(w); ++row) {
    for (int col = X1(w); col <= X2(w); ++col) {
      const auto c = static_cast<std::size_t>((row - Y1(w)) * width + col - X1(w)) * 2;
      const std::size_t at = (row - 1) * 80 + col - 1;
      if (cells[c + 1] == 0x65 && cells[c] == 0xB0) continue;
      if (cells[c + 1] == 0x65 && cells[c] == 0xDB) {
        s.attrs[at] = 0x08;
        continue;
      }
      s.chars[at] = cells[c];
      s.attrs[at] = cells[c + 1];
    }
  }
  return s;
}

// A screen dump read back: the character rows as CP437 codes and the attribute rows.
Screen ReadDump(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line.rfind("mode 3  cols 80  rows 25", 0), 0u) << line;
  Screen s;
  for (int row = 0; row < 25; ++row) {
    std::getline(in, line);
    std::size_t pos = 0;
    for (int col = 0; col < 80; ++col) {
      const auto g = NextUtf8(line, pos);
      const auto code = g ? UnicodeToCp437(*g) : std::nullopt;
      s.chars[row * 80 + col] = code.value_or('?');
    }
  }
  std::getline(in, line);  // the empty line between the two halves
  for (int row = 0; row < 25; ++row) {
    std::getline(in, line);
    for (int col = 0; col < 80; ++col) {
      s.attrs[row * 80 + col] = static_cast<std::uint8_t>(
          std::stoi(line.substr(static_cast<std::size_t>(col) * 2, 2), nullptr, 16));
    }
  }
  return s;
}

// The dump shows a NUL and FFh as a blank; compare characters as a person sees them.
void ExpectScreen(const Screen& got, const Screen& want, int number) {
  for (int i = 0; i < 2000; ++i) {
    auto seen = [](std::uint8_t ch) { return ch == 0 || ch == 0xFF ? std::uint8_t{' '} : ch; };
    ASSERT_EQ(seen(got.chars[i]), seen(want.chars[i]))
        << "window " << number << " at " << i % 80 + 1 << "," << i / 80 + 1;
    ASSERT_EQ(got.attrs[i], want.attrs[i])
        << "window " << number << " at " << i % 80 + 1 << "," << i / 80 + 1;
  }
}

int RunDemo(const std::string& args, std::string& err) {
  static int calls = 0;
  const std::string tag = std::to_string(getpid()) + "-" + std::to_string(++calls);
  const fs::path errf = fs::temp_directory_path() / ("qx-show-window-err-" + tag);
  const std::string cmd =
      std::string(QX_DEMO_BINARY) + " " + args + " < /dev/null > /dev/null 2> " + errf.string();
  const int status = std::system(cmd.c_str());
  std::ifstream e(errf);
  std::ostringstream s;
  s << e.rdbuf();
  err = s.str();
  fs::remove(errf);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ShowWindowProgramTest, ShowsTheWindowAloneAndEndsAfterAKey) {
  const fs::path keys =
      fs::temp_directory_path() / ("qx-show-window-keys-" + std::to_string(getpid()));
  std::ofstream(keys) << "Esc\n";
  // A plain window, a full-screen page, transparent cells, a drop shadow, transparent corners.
  for (int number : {84, 10, 21, 5, 42}) {
    const fs::path dir = fs::temp_directory_path() / ("qx-show-window-" + std::to_string(getpid()) +
                                                      "-" + std::to_string(number));
    fs::remove_all(dir);
    std::string err;
    EXPECT_EQ(RunDemo("--frontend headless --keys " + keys.string() + " --dump-dir " +
                          dir.string() + " --show-window " + std::to_string(number),
                      err),
              0)
        << err;
    ExpectScreen(ReadDump(dir / "0001.txt"), ExpectedScreen(number), number);
    EXPECT_TRUE(fs::exists(dir / "final.txt"));
    fs::remove_all(dir);
  }
  fs::remove(keys);
}

TEST(ShowWindowProgramTest, NumbersWithoutAWindowExitTwo) {
  for (const char* number : {"0", "85", "100", "123"}) {
    std::string err;
    EXPECT_EQ(RunDemo(std::string("--frontend headless --show-window ") + number, err), 2);
    EXPECT_NE(err.find(std::string("has no window ") + number), std::string::npos) << err;
  }
}

class ShowLibraryWindowTest : public MachineTest {};

TEST_F(ShowLibraryWindowTest, EveryWindowDrawsAtItsRectangle) {
  std::vector<int> numbers;
  for (int n = 1; n <= 130; ++n) {
    if (HasLibraryWindow(n)) numbers.push_back(n);
  }
  ASSERT_EQ(numbers.size(), 97u);
  for (int n : numbers) {
    Boot({}, "Esc");
    ShowLibraryWindowProgram(n);
    Screen got;
    for (int i = 0; i < 2000; ++i) {
      got.chars[i] = CharAt(i % 80 + 1, i / 80 + 1);
      got.attrs[i] = AttrAt(i % 80 + 1, i / 80 + 1);
    }
    ExpectScreen(got, ExpectedScreen(n), n);
  }
}

}  // namespace
}  // namespace qx::test
