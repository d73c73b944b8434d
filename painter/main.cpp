// quorvantix-paint FILE.win: a painter for window sources, run with the toolkit's front-end
// options (--frontend, --keys, --dump-dir, --rows, ...).
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <quorvantix/program/program_main.h>
#include <quorvantix/windows/window_source.h>

#include "bindings.h"
#include "canvas.h"
#include "painter.h"

namespace {

constexpr std::uint8_t kNewWindowAttr = 0x1F;  // white on blue

// The entry name of a new window: the file's stem in capitals with ".WIN", at most 12.
std::string EntryNameFor(const std::filesystem::path& file) {
  std::string name;
  for (const char c : file.stem().string()) {
    if (c > ' ' && c < 0x7F) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  name = name.substr(0, 8) + ".WIN";
  return name;
}

// The window of `file`: read and parsed, a new one when there is no such file; nothing (and the
// reasons on standard error) when it cannot be read or has faults.
std::optional<paint::Canvas> Open(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec))
    return paint::Canvas(EntryNameFor(file), 21, 7, 60, 18, kNewWindowAttr);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    std::cerr << "quorvantix-paint: " << file.string() << ": cannot be read\n";
    return std::nullopt;
  }
  qx::WindowSourceResult parsed = qx::ParseWindowSource(text.str(), file.string());
  if (!parsed.source) {
    for (const qx::WindowSourceError& e : parsed.errors) std::cerr << e.Describe() << '\n';
    return std::nullopt;
  }
  return paint::Canvas(std::move(*parsed.source));
}

}  // namespace

int main(int argc, char** argv) {
  // The window file is the one argument ending in .win; the rest are the run's options.
  std::vector<char*> args;
  std::optional<std::filesystem::path> file;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i > 0 && !arg.starts_with("-") && arg.ends_with(".win") && !file) {
      file = arg;
    } else {
      args.push_back(argv[i]);
    }
  }
  std::optional<paint::Canvas> canvas;
  if (file) {
    canvas = Open(*file);
    if (!canvas) return 1;
  }
  args.push_back(nullptr);
  // Without a file the window is untitled: its first save asks for a name.
  const std::string about =
      "quorvantix-paint [FILE.win]: paints the window of a window source, or a new one.\n\n"
      "Keys:\n" +
      paint::KeysText();
  return qx::RunProgramWithOptions(
      static_cast<int>(args.size() - 1), args.data(), {"quorvantix-paint", about}, [&] {
        if (!canvas) canvas = paint::Canvas("NEW.WIN", 21, 7, 60, 18, kNewWindowAttr);
        paint::RunPainter(*canvas, file.value_or(std::filesystem::path()));
      });
}
