#include <quorvantix/frontends/screen_dumps.h>

#include <cstdio>

#include <quorvantix/frontends/raster/text_raster.h>
#include <quorvantix/frontends/screen_dump.h>
#include <quorvantix/platform/output_files.h>

namespace qx {

void ScreenDumps::Write(const RunView& run, const std::string& name) {
  const DisplayView view = run.Display();
  WriteWholeFile(dir_ / (name + ".txt"), ScreenDump(view, run.ScreenText(view)));
  // A graphics mode's picture as it is; a text screen as the window's raster draws it.
  std::string picture = PictureDump(view);
  if (picture.empty()) picture = pictures_.Encode(view, LayoutFor(view));
  WriteWholeFile(dir_ / (name + ".png"), picture);
}

void ScreenDumps::KeyWait(const RunView& run, int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%04d", number);
  Write(run, name);
}

void ScreenDumps::RunEnded(const RunView& run, int) {
  Write(run, "final");
}

}  // namespace qx
