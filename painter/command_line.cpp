/*
 * Sorts the command line into one window file and the arguments meant for the run's own parser,
 * and makes the canvas to paint. PartCommandLine reads the option table so that an option's value
 * is not mistaken for the file; OpenWindow gives a canvas or the text of the faults, not both. A
 * file that does not exist is no fault but a new window.
 */
#include "command_line.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include <quorvantix/program/run_options.h>
#include <quorvantix/windows/window_source.h>

#include "bindings.h"

namespace paint {

namespace {

constexpr std::uint8_t kNewWindowAttr = 0x1F;  // white on blue
constexpr std::size_t kShownFaults = 20;       // the rest are counted

// The entry name of a new window: the file's stem in capitals with ".WIN", at most 12.
std::string EntryNameFor(const std::filesystem::path& file) {
  std::string name;
  for (const char c : file.stem().string()) {
    // Drops blanks, control characters and bytes outside ASCII: "my menus long" becomes
    // "MYMENUSL.WIN".
    if (c > ' ' && c < 0x7F) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (name.empty()) name = "NEW";
  return name.substr(0, 8) + ".WIN";
}

}  // namespace

CommandLine PartCommandLine(std::span<char*> argv) {
  CommandLine c;
  c.run_args.push_back(argv[0]);
  const auto table = qx::RunOptionTable();
  bool names_only = false;
  for (std::size_t i = 1; i < argv.size(); ++i) {
    const std::string arg = argv[i];
    // An empty argument and a lone "-" are names too; after "--" everything is.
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
  // Ends the list like a C argv, so its size is one more than the arguments in it.
  c.run_args.push_back(nullptr);
  return c;
}

std::string AboutText() {
  return "quorvantix-paint [FILE]: paints the window of a window source, or a new one. FILE is "
         "any\nname (a name that begins with '-' comes after --).\n\nKeys:\n" +
         KeysText();
}

Canvas UntitledWindow() {
  return Canvas("NEW.WIN", 21, 7, 60, 18, kNewWindowAttr);
}

OpenedWindow OpenWindow(const std::string& file) {
  struct stat st {};
  // Only a missing file starts a new window; after any other stat failure the file still goes to
  // ReadWindowSourceFile.
  if (::stat(file.c_str(), &st) != 0 && errno == ENOENT) {
    return {Canvas(EntryNameFor(file), 21, 7, 60, 18, kNewWindowAttr), {}};
  }
  qx::WindowSourceResult parsed = qx::ReadWindowSourceFile(file);
  if (parsed.source) return {Canvas(std::move(*parsed.source)), {}};
  OpenedWindow refused;
  const std::size_t shown = std::min(parsed.errors.size(), kShownFaults);
  for (std::size_t i = 0; i < shown; ++i) refused.faults += parsed.errors[i].Describe() + "\n";
  // With 25 errors listed and 10 in more_errors, 20 are shown and 5 + 10 = 15 are counted.
  const std::size_t more = parsed.errors.size() - shown + parsed.more_errors;
  if (more > 0) {
    refused.faults += "quorvantix-paint: " + std::to_string(more) + " more fault" +
                      (more == 1 ? "" : "s") + " not shown\n";
  }
  return refused;
}

}  // namespace paint
