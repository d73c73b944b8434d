// quorvantix-paint-web: the painter in a web page (painter.html). The page writes the window the
// user opened (picked, dropped or from a link) into the program's folder in memory and passes
// its name with the display's options; it keeps that folder in the browser's storage and
// offers each window the painter saves there as a download (web/paint-work.js). The keys,
// the pointer, the picture and the sound go through the web front end as the demo's do.
#include <emscripten.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <quorvantix/frontends/web/web_audio.h>
#include <quorvantix/frontends/web/web_frontend.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/program/program_main.h>
#include <quorvantix/program/run_options.h>

#include "canvas.h"
#include "command_line.h"
#include "painter.h"

namespace {

// The page's side (web/page.js, paint-work.js).
EM_JS(void, qx_js_failed, (const char* message), { Module.qxFailed(UTF8ToString(message)); });
EM_JS(void, qx_js_not_opened, (const char* name, const char* faults),
      { Module.qxNotOpened(UTF8ToString(name), UTF8ToString(faults)); });

}  // namespace

int main(int argc, char** argv) {
  using namespace qx;
  // The browser's C library starts with a mask that leaves every new file unreadable (0777):
  // the one a shell gives, so that a saved window can be read back.
  ::umask(022);
  paint::CommandLine line = paint::PartCommandLine(std::span(argv, static_cast<std::size_t>(argc)));
  RunOptions options;
  std::string error = line.refused;
  if (error.empty()) {
    std::vector<std::string> args;
    for (std::size_t i = 1; i + 1 < line.run_args.size(); ++i) args.emplace_back(line.run_args[i]);
    error = ParseRunOptions(RunOptionTable(), args, options);
  }
  if (!error.empty()) {
    qx_js_failed(error.c_str());
    return kExitBadCommandLine;
  }
  std::optional<paint::Canvas> canvas;
  if (line.file) {
    paint::OpenedWindow opened = paint::OpenWindow(*line.file);
    if (!opened.canvas) {
      qx_js_not_opened(line.file->c_str(), opened.faults.c_str());
      return 1;
    }
    canvas = std::move(opened.canvas);
  } else {
    canvas = paint::UntitledWindow();
  }
  MachineConfig config = options.machine;
  // Real time unless the page asks for the clock of headless runs (?clock=virtual: tests).
  config.virtual_clock = !options.real_time.value_or(true);
  Machine::Boot(config, std::make_unique<WebFrontend>());
  const std::filesystem::path file =
      line.file ? std::filesystem::path(*line.file) : std::filesystem::path();
  return RunProgram([&] { paint::RunPainter(*canvas, file); });
}
