// The pictures of a whole run's screen dumps, read back by a decoder that shares nothing with
// the program (tests/support/check_png_dumps.py: Python's zlib and struct), are pixel for pixel
// the screens of their text dumps: a text screen as the window's raster draws it, a graphics
// mode's picture in its palette. The demo runs once on each kind of adapter, so that every
// character cell, font and palette the raster has is in its pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <quorvantix/demo/demo_program.h>
#include <quorvantix/frontends/headless.h>
#include <quorvantix/frontends/key_script.h>
#include <quorvantix/frontends/raster/text_raster.h>
#include <quorvantix/frontends/record/run_recording.h>
#include <quorvantix/frontends/screen_dump.h>
#include <quorvantix/platform/adapters.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/platform/wait_observer.h>
#include "support/file_text.h"
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// At each key wait, and at the end, the screen drawn by the raster as REFS/NAME.ppm, beside the
// dump NAME.txt of the same moment, which must be the text of that screen.
class ReferencePictures final : public WaitObserver {
 public:
  ReferencePictures(fs::path dumps, fs::path refs)
      : dumps_(std::move(dumps)), refs_(std::move(refs)) {}
  void KeyWait(const RunView& run, int number) override {
    char name[16];
    std::snprintf(name, sizeof name, "%04d", number);
    Write(run, name);
  }
  void RunEnded(const RunView& run, int) override { Write(run, "final"); }

 private:
  void Write(const RunView& run, const std::string& name) const {
    EXPECT_EQ(FileText(dumps_ / (name + ".txt")), ScreenDump(run)) << name;
    const DisplayView view = run.Display();
    std::string rgb;
    unsigned width = view.width, height = view.height;
    if (view.graphics) {
      for (const std::uint8_t p : view.pixels.first(std::size_t{width} * height)) {
        const std::uint32_t c = view.palette[p];
        rgb += {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
      }
    } else {
      Frame frame;
      RenderDisplay(view, LayoutFor(view), BlinkPhase{}, frame);
      width = frame.width;
      height = frame.height;
      for (const std::uint32_t c : frame.pixels) {
        rgb += {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
      }
    }
    std::ofstream(refs_ / (name + ".ppm"), std::ios::binary) << "P6\n"
                                                             << width << ' ' << height << "\n255\n"
                                                             << rgb;
  }

  fs::path dumps_, refs_;
};

struct Checked {
  int code = -1;
  std::string said;
};

Checked CheckPictures(const fs::path& dumps, const fs::path& refs) {
  const std::string command = "python3 " QX_SOURCE_DIR "/tests/support/check_png_dumps.py '" +
                              dumps.string() + "' '" + refs.string() + "' 2>&1";
  Checked c;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) c.said.append(buf, n);
    const int status = pclose(p);
    c.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return c;
}

class DumpPicturesSlowTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DumpPicturesSlowTest, EveryPictureOfAWholeRunIsItsScreenReadByAnotherDecoder) {
  const fs::path dir = fs::temp_directory_path() /
                       ("qx-dump-pictures-" + std::to_string(getpid()) + "-" + GetParam());
  const fs::path dumps = dir / "dumps", refs = dir / "refs";
  fs::remove_all(dir);
  fs::create_directories(dumps);
  fs::create_directories(refs);
  // These keys pass every wait of the demo: a pause takes any key, a form ends on Enter or
  // Esc, the sound menu leaves on "EXIT" after End and Enter, the editors end on Esc.
  std::string script;
  for (int i = 0; i < 30; ++i) script += "End Enter Esc ";
  MachineConfig config;
  config.adapter = *ParseAdapter(GetParam());
  auto front = HeadlessDumpingTo(ParseKeyScript(script).keys, dumps);
  front->Watch(std::make_unique<ReferencePictures>(dumps, refs));
  Machine::Boot(config, std::move(front));
  ASSERT_EQ(RunProgram(DemoProgram), 0);
  ASSERT_TRUE(fs::exists(dumps / "0020.png")) << "the run did not reach its twentieth wait";

  const Checked agreed = CheckPictures(dumps, refs);
  EXPECT_EQ(agreed.code, 0) << agreed.said;
  EXPECT_NE(agreed.said.find(" pictures, each the screen of its dump"), std::string::npos)
      << agreed.said;

  // The check sees one dot that differs.
  std::fstream ref(refs / "final.ppm", std::ios::in | std::ios::out | std::ios::binary);
  ref.seekg(-1, std::ios::end);
  const char last = static_cast<char>(ref.get());
  ref.seekp(-1, std::ios::end);
  ref.put(static_cast<char>(last ^ 0x40));
  ref.close();
  const Checked differs = CheckPictures(dumps, refs);
  EXPECT_EQ(differs.code, 1) << differs.said;
  EXPECT_NE(differs.said.find("final.png: pixel "), std::string::npos) << differs.said;
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Adapters, DumpPicturesSlowTest,
                         ::testing::Values("vga", "ega", "cga", "mda"));

}  // namespace
}  // namespace qx::test
