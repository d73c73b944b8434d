#include <quorvantix/frontends/screen_dumps.h>

#include <cstdio>

#include <quorvantix/frontends/record/frame_png.h>
#include <quorvantix/frontends/record/run_recording.h>
#include <quorvantix/frontends/screen_dump.h>
#include <quorvantix/platform/output_files.h>

namespace qx {

void ScreenDumps::Write(const Machine& m, const std::string& name) const {
  WriteWholeFile(dir_ / (name + ".txt"), ScreenDump(m));
  // A graphics mode's picture as it is; a text screen as the window's raster draws it.
  std::string picture = PictureDump(m);
  if (picture.empty()) {
    const DisplayView view = ViewDisplay(m);
    picture = ScreenPng(view, MachineLayout(m, view));
  }
  WriteWholeFile(dir_ / (name + ".png"), picture);
}

void ScreenDumps::KeyWait(Machine& m, int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%04d", number);
  Write(m, name);
}

void ScreenDumps::RunEnded(Machine& m, int) {
  Write(m, "final");
}

}  // namespace qx
