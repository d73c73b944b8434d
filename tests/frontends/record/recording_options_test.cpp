// The recording options of the demo program in a headless run: the GIF, the cast, the PNG
// screenshot and the dumps' pictures all show the same screens, and last as long as the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/cast_reader.h"
#include "support/gif_reader.h"
#include "support/png_reader.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

TEST(RecordingOptions, GifCastScreenshotAndDumpsOfOneRunAgree) {
  const fs::path dir = fs::temp_directory_path() / ("qx-rec-opts-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Two pages of the demo, then Ctrl-C at the third key wait: the closing notice.
  const std::string command = std::string(QX_DEMO_BINARY) + " --frontend headless --keys " +
                              (dir / "keys").string() + " --dump-dir " + (dir / "dumps").string() +
                              " --gif " + (dir / "run.gif").string() + " --gif-scale 2 --cast " +
                              (dir / "run.cast").string() + " --screenshot " +
                              (dir / "shot.png").string();
  std::ofstream(dir / "keys") << "Enter Enter CtrlC\n";
  ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;

  const DecodedGif gif = ReadGif(dir / "run.gif");
  const Cast cast = ReadCast(dir / "run.cast");
  ASSERT_FALSE(cast.events.empty());
  const Micros end = cast.events.back().at;
  EXPECT_GT(end, 1'000'000);
  // Both last as long as the run: the GIF to its centisecond (and the least delay more where
  // its last pictures came together).
  EXPECT_GE(gif.TotalCs(), static_cast<unsigned>((end + 5'000) / 10'000));
  EXPECT_LE(gif.TotalCs(), static_cast<unsigned>((end + 5'000) / 10'000) + 2);
  int markers = 0;
  for (const CastEvent& e : cast.events) markers += e.kind == "m";
  EXPECT_EQ(markers, 3);

  for (int wait = 1; wait <= 3; ++wait) {
    SCOPED_TRACE("key wait " + std::to_string(wait));
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", wait);
    const DecodedPng dump = ReadPng(dir / "dumps" / name);
    ASSERT_EQ(dump.width, 720u);
    ASSERT_EQ(dump.height, 400u);
    const GifPicture* p = gif.WithComment("key wait " + std::to_string(wait));
    ASSERT_NE(p, nullptr);
    // At scale 2, the text screen's own picture: the run never left text mode.
    ASSERT_EQ(gif.width, 1440u);
    ASSERT_EQ(gif.height, 800u);
    for (unsigned y = 0; y < 400; y += 3) {
      for (unsigned x = 0; x < 720; x += 3) {
        ASSERT_EQ(p->pixels[(2 * y + 1) * 1440 + 2 * x + 1], dump.palette[dump.pixels[y * 720 + x]])
            << x << "," << y;
      }
    }
  }
  // The screenshot is of the last key wait.
  const DecodedPng shot = ReadPng(dir / "shot.png");
  const DecodedPng last = ReadPng(dir / "dumps" / "0003.png");
  ASSERT_EQ(shot.pixels.size(), last.pixels.size());
  for (std::size_t i = 0; i < shot.pixels.size(); ++i) {
    ASSERT_EQ(shot.palette[shot.pixels[i]], last.palette[last.pixels[i]]) << i;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qx::test
