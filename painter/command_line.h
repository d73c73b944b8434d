// The painter's command line: the window's file parted from the run's options, and the window
// of that file opened (or a new one made for a name with no file yet).
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "canvas.h"

namespace paint {

/// The command line parted into the window's file and the run's options: the file is the one
/// argument that is neither an option nor an option's value, whatever its name (any suffix or
/// none, blanks, UTF-8); after "--" every argument is a name.
struct CommandLine {
  std::optional<std::string> file;
  std::vector<char*> run_args;  // the program's name first, with a null at the end
  bool asks_for_help = false;   // --help or --version: nothing is opened
  std::string refused;
};
CommandLine PartCommandLine(std::span<char*> argv);

/// What --help says of the painter before the shared options: its command line and its keys.
std::string AboutText();

/// The window of a run without a file (untitled: its first save asks for a name).
Canvas UntitledWindow();

/// The window of `file`: read and parsed, a new one when there is no such file; nothing, and
/// the reasons (the first faults, and how many more, a line each), when it cannot be read, is
/// not a window source's file or has faults.
struct OpenedWindow {
  std::optional<Canvas> canvas;
  std::string faults;
};
OpenedWindow OpenWindow(const std::string& file);

}  // namespace paint
