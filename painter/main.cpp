// quorvantix-paint [FILE]: a painter for window sources, run with the toolkit's front-end
// options (--frontend, --keys, --dump-dir, --rows, ...).
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <quorvantix/program/program_main.h>
#include <quorvantix/program/run_options.h>
#include <quorvantix/windows/window_source.h>

#include "bindings.h"
#include "canvas.h"
#include "painter.h"

namespace {

constexpr std::uint8_t kNewWindowAttr = 0x1F;  // white on blue
constexpr std::size_t kShownFaults = 20;       // the rest are counted

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
}

// The entry name of a new window: the file's stem in capitals with ".WIN", at most 12.
std::string EntryNameFor(const std::filesystem::path& file) {
  std::string name;
  for (const char c : file.stem().string()) {
    if (c > ' ' && c < 0x7F) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (name.empty()) name = "NEW";
  return name.substr(0, 8) + ".WIN";
}

// The window of `file`: read and parsed, a new one when there is no such file; nothing (and the
// reasons on standard error: the first faults, and how many more) when it cannot be read, is
// not a window source's file or has faults.
std::optional<paint::Canvas> Open(const std::string& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 && errno == ENOENT) {
    return paint::Canvas(EntryNameFor(file), 21, 7, 60, 18, kNewWindowAttr);
  }
  qx::WindowSourceResult parsed = qx::ReadWindowSourceFile(file);
  if (parsed.source) return paint::Canvas(std::move(*parsed.source));
  const std::size_t shown = std::min(parsed.errors.size(), kShownFaults);
  for (std::size_t i = 0; i < shown; ++i) Print(parsed.errors[i].Describe() + "\n");
  const std::size_t more = parsed.errors.size() - shown + parsed.more_errors;
  if (more > 0) {
    Print("quorvantix-paint: " + std::to_string(more) + " more fault" + (more == 1 ? "" : "s") +
          " not shown\n");
  }
  return std::nullopt;
}

// The command line parted into the window's file and the run's options: the file is the one
// argument that is neither an option nor an option's value, whatever its name (any suffix or
// none, blanks, UTF-8); after "--" every argument is a name.
struct CommandLine {
  std::optional<std::string> file;
  std::vector<char*> run_args;  // the program's name first, with a null at the end
  bool asks_for_help = false;   // --help or --version: nothing is opened
  std::string refused;
};

CommandLine Part(std::span<char*> argv) {
  CommandLine c;
  c.run_args.push_back(argv[0]);
  const auto table = qx::RunOptionTable();
  bool names_only = false;
  for (std::size_t i = 1; i < argv.size(); ++i) {
    const std::string arg = argv[i];
    const bool name = names_only || arg.empty() || arg[0] != '-' || arg == "-";
    if (!name && arg == "--") {
      names_only = true;
      continue;
    }
    if (!name) {
      c.run_args.push_back(argv[i]);
      const auto option = std::find_if(table.begin(), table.end(), [&](const auto& o) {
        return arg == o.name || (!o.short_name.empty() && arg == o.short_name);
      });
      if (option == table.end()) continue;  // refused with the usage by the run's parser
      if (option->name == "--help" || option->name == "--version") c.asks_for_help = true;
      if (option->TakesValue() && i + 1 < argv.size()) c.run_args.push_back(argv[++i]);
      continue;
    }
    if (c.file) {
      c.refused = "one window file at a time, and more than one was given";
      break;
    }
    c.file = arg;
  }
  c.run_args.push_back(nullptr);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line = Part(std::span(argv, static_cast<std::size_t>(argc)));
  if (!line.refused.empty()) {
    Print("quorvantix-paint: " + line.refused + "\n");
    return qx::kExitBadCommandLine;
  }
  std::optional<paint::Canvas> canvas;
  if (line.file && !line.asks_for_help) {
    canvas = Open(*line.file);
    if (!canvas) return 1;
  }
  // Without a file the window is untitled: its first save asks for a name.
  const std::string about =
      "quorvantix-paint [FILE]: paints the window of a window source, or a new one. FILE is any\n"
      "name (a name that begins with '-' comes after --).\n\n"
      "Keys:\n" +
      paint::KeysText();
  return qx::RunProgramWithOptions(
      static_cast<int>(line.run_args.size() - 1), line.run_args.data(), {"quorvantix-paint", about},
      [&] {
        if (!canvas) canvas = paint::Canvas("NEW.WIN", 21, 7, 60, 18, kNewWindowAttr);
        paint::RunPainter(*canvas,
                          line.file ? std::filesystem::path(*line.file) : std::filesystem::path());
      });
}
