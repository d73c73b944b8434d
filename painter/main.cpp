// quorvantix-paint [FILE]: a painter for window sources, run with the toolkit's front-end
// options (--frontend, --keys, --dump-dir, --rows, ...).
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include <quorvantix/program/program_main.h>

#include "canvas.h"
#include "command_line.h"
#include "painter.h"

namespace {

// Adds no newline, so the caller's text must bring its own.
void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

int main(int argc, char** argv) {
  paint::CommandLine line = paint::PartCommandLine(std::span(argv, static_cast<std::size_t>(argc)));
  if (!line.refused.empty()) {
    Print("quorvantix-paint: " + line.refused + "\n");
    return qx::kExitBadCommandLine;
  }
  std::optional<paint::Canvas> canvas;
  // The file is opened before the toolkit runs, so its faults end the program with 1 and no screen
  // is started; a help request skips this and leaves the canvas empty.
  if (line.file && !line.asks_for_help) {
    paint::OpenedWindow opened = paint::OpenWindow(*line.file);
    if (!opened.canvas) {
      Print(opened.faults);
      return 1;
    }
    canvas = std::move(opened.canvas);
  }
  const std::string about = paint::AboutText();
  // The count leaves out the closing null: a program name and two options make four entries,
  // passed as 3.
  return qx::RunProgramWithOptions(
      static_cast<int>(line.run_args.size() - 1), line.run_args.data(), {"quorvantix-paint", about},
      [&] {
        if (!canvas) canvas = paint::UntitledWindow();
        // An empty path marks the window as untitled for the painter's status line and recovery
        // copy.
        paint::RunPainter(*canvas,
                          line.file ? std::filesystem::path(*line.file) : std::filesystem::path());
      });
}
