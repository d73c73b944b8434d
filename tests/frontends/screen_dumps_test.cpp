// The screen dumps of a run come with any front end: each key wait's screen, written once the
// front end has shown it, and the last screen at the end, with a picture in a graphics mode.
#include <quorvantix/frontends/screen_dumps.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <quorvantix/frontends/screen_dump.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>
#include "support/bios_keys.h"
#include "support/file_text.h"
#include "support/scripted_frontend.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// A watcher's text that falls short of the grid (a view of its own, say) is dumped whole, the
// missing cells blank, never read past its end.
TEST(ScreenDumpTest, TextShorterThanTheGridReadsAsBlankCells) {
  DisplayView v;
  v.cols = 3;
  v.rows = 1;
  const std::uint8_t text[] = {'A', 0x1F, 'B'};
  const std::string dump = ScreenDump(v, text);
  EXPECT_EQ(dump.substr(dump.find('\n') + 1), "AB \n\n1F0000\n");
}

TEST(ScreenDumpsTest, AFrontEndThatShowsTheScreenHasEachKeyWaitDumpedAfterItShowedIt) {
  const fs::path dir = fs::temp_directory_path() / ("qx-dumps-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  FrontendLog log;
  // Whether the wait's dump was there when the front end first showed the wait's screen.
  std::vector<bool> dumped_before_shown;
  FrontendScript script{.key_after_waits = 0};
  script.on_present = [&](int key_wait) {
    if (key_wait > static_cast<int>(dumped_before_shown.size())) {
      char name[16];
      std::snprintf(name, sizeof name, "%04d.txt", key_wait);
      dumped_before_shown.push_back(fs::exists(dir / name));
    }
  };
  auto front = std::make_unique<ScriptedFrontend>(script, log);
  front->Watch(std::make_unique<ScreenDumps>(dir));
  Machine::Boot({}, std::move(front));
  const int code = RunProgram([] {
    Write("first");
    std::uint8_t scan, ch;
    ReadKb(scan, ch);
    Write(" second");
    Registers r{};
    r.set_al(0x04);  // CGA graphics, 320 x 200
    Intr(0x10, r);
    // The key comes with the first wait for input of each key wait.
    ReadKb(scan, ch);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(dumped_before_shown, (std::vector<bool>{false, false}));
  const std::string first = FileText(dir / "0001.txt");
  EXPECT_NE(first.find("\nfirst "), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "0001.png"));  // the text screen, drawn by the raster
  EXPECT_EQ(FileText(dir / "0002.txt").substr(0, 6), "mode 4");
  EXPECT_TRUE(fs::exists(dir / "0002.png"));
  EXPECT_FALSE(fs::exists(dir / "0003.txt"));
  EXPECT_EQ(FileText(dir / "final.txt"), FileText(dir / "0002.txt"));
  EXPECT_TRUE(fs::exists(dir / "final.png"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qx::test
