// quorvantix-windows, the window-source tool: compiles window sources with the toolkit's own
// packer into WindowEntry data (with any surplus a source asks for), written as a C++ source
// that is linked into a program beside the library (the library's build makes its own stored
// windows with it too). Errors name the file, line and column; nothing is written then.
// --check reports the faults of the sources and writes nothing.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <quorvantix/platform/printable_text.h>
#include <quorvantix/platform/text_file.h>
#include <quorvantix/windows/window_source.h>
#include "window_data.h"

namespace {

using qx::CompiledWindow;
using qx::WindowCollection;
using qx::WindowSource;

constexpr int kExitFaults = 1;
constexpr int kExitBadCommandLine = 2;
constexpr int kExitWriteFailed = 4;
// Faults shown; the rest are counted.
constexpr std::size_t kShownFaults = 20;

struct Arguments {
  std::string output;
  bool list = false;
  bool check = false;
  bool library = false;  // the demo library's own windows, for the library's build
  bool help = false;
  std::vector<std::string> files;
};

// One row of the command line: the parser and --help both read the table.
struct Option {
  std::string_view name;
  std::string_view value;  // what its value is called, empty for a flag
  std::string_view help;
  void (*take)(Arguments& a, const std::string& value);
};

constexpr Option kOptions[] = {
    {"-o", "OUTPUT.cpp",
     "write the C++ source of the windows, to link into a program: it finds them with\n"
     "qx::ProgramWindow(number) or qx::ProgramWindow(\"NAME.WIN\")\n"
     "(<quorvantix/windows/program_windows.h>), beside the library's own windows",
     [](Arguments& a, const std::string& v) { a.output = v; }},
    {"--list", "", "print every window with its sizes",
     [](Arguments& a, const std::string&) { a.list = true; }},
    {"--check", "", "only check the sources, writing nothing",
     [](Arguments& a, const std::string&) { a.check = true; }},
    // A program's windows are what -o writes; the option is kept for the command lines that
    // name it.
    {"--program", "", "what -o writes anyway: a program's windows",
     [](Arguments&, const std::string&) {}},
    {"--demo-library", "",
     "the library's build's own: its stored windows, told apart by collection (what this\n"
     "writes compiles only in the library's build)",
     [](Arguments& a, const std::string&) { a.library = true; }},
    {"--help", "", "show this help", [](Arguments& a, const std::string&) { a.help = true; }},
};

constexpr const char* kUsage =
    "usage: quorvantix-windows [--list] [-o OUTPUT.cpp] [--] SOURCE.win...\n"
    "       quorvantix-windows --check [--] SOURCE.win...\n";

void Print(std::FILE* to, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), to);
}

int Help() {
  std::string text =
      std::string(kUsage) +
      "Compiles window sources (.win text files: a header, a layer of characters, a\n"
      "layer of colour letters and their legend) into the windows of a program. Each\n"
      "number and name may be given once among them, whatever the collection.\n\n";
  for (const Option& o : kOptions) {
    text += "  " + std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value));
    std::string help(o.help);
    for (std::size_t at = 0; (at = help.find('\n', at)) != std::string::npos; at += 7) {
      help.replace(at, 1, "\n      ");
    }
    text += "\n      " + help + "\n";
  }
  text +=
      "\nEach fault is reported as FILE:LINE:COLUMN: error: MESSAGE (the first 20, then how\n"
      "many more). A source is any regular file of at most 4 MiB, whatever its name; a name\n"
      "that begins with '-' comes after --. Exit codes: 0 done, 1 faults in the sources, 2 a\n"
      "bad command line, 4 the output could not be written (the old one is then as it was).\n"
      "The format is described in docs/window-format.md.\n";
  Print(stdout, text);
  return 0;
}

int BadCommandLine(const std::string& why) {
  Print(stderr, "quorvantix-windows: " + why + "\n" + kUsage +
                    "Try 'quorvantix-windows --help' for more.\n");
  return kExitBadCommandLine;
}

// The command line, or the reason it is refused.
std::string Parse(std::span<char*> args, Arguments& a) {
  bool names_only = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string arg = args[i];
    if (names_only || arg.empty() || arg[0] != '-' || arg == "-") {
      a.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      names_only = true;
      continue;
    }
    const auto option = std::find_if(std::begin(kOptions), std::end(kOptions),
                                     [&](const Option& o) { return o.name == arg; });
    if (option == std::end(kOptions)) {
      return "unknown option " + qx::Quoted(arg) + " (a source named so comes after --)";
    }
    if (!option->value.empty() && i + 1 == args.size()) {
      return arg + " needs " + std::string(option->value);
    }
    option->take(a, option->value.empty() ? std::string() : std::string(args[++i]));
  }
  if (a.help) return "";
  if (a.files.empty()) return "no window sources given";
  if (a.check && (a.list || !a.output.empty())) return "--check writes nothing: no -o or --list";
  if (!a.check && a.output.empty() && !a.list) return "nothing to do: give -o, --list or --check";
  return "";
}

// The faults of a run: the first kShownFaults shown as they come, the rest counted.
class Faults {
 public:
  void Add(const qx::WindowSourceError& e) {
    if (++count_ <= kShownFaults) Print(stderr, e.Describe() + "\n");
  }
  void Count(std::size_t more) { count_ += more; }
  // The line that tells how many were not shown; the number of faults.
  std::size_t Finish() const {
    if (count_ > kShownFaults) {
      const std::size_t more = count_ - kShownFaults;
      Print(stderr, "quorvantix-windows: " + std::to_string(more) + " more fault" +
                        (more == 1 ? "" : "s") + " not shown\n");
    }
    return count_;
  }

 private:
  std::size_t count_ = 0;
};

void List(const std::vector<CompiledWindow>& windows) {
  std::printf("collection  no.  name          class  rectangle        cells  packed\n");
  std::size_t cells = 0, packed = 0;
  for (const CompiledWindow& w : windows) {
    const WindowSource& s = w.source;
    char rect[32];
    std::snprintf(rect, sizeof rect, "%d,%d-%d,%d", s.x1, s.y1, s.x2, s.y2);
    std::printf("%-10s %4d  %s  %c      %-15s %6zu  %6zu\n",
                s.collection == WindowCollection::kDemo ? "demo" : "colormap", s.number,
                s.entry_name.c_str(), s.class_letter, rect, s.cells.size(), w.packed_bytes);
    cells += s.cells.size();
    packed += w.packed_bytes;
  }
  std::printf("%zu windows, %zu bytes of cells in %zu bytes of packed data\n", windows.size(),
              cells, packed);
}

// Whether `output` is one of the sources, which writing it would destroy.
bool IsASource(const std::string& output, const std::vector<std::string>& files) {
  std::error_code ec;
  return std::any_of(files.begin(), files.end(), [&](const std::string& f) {
    return std::filesystem::equivalent(output, f, ec);
  });
}

int Compile(std::vector<WindowSource> sources, const Arguments& a) {
  std::vector<CompiledWindow> windows;
  windows.reserve(sources.size());
  for (WindowSource& s : sources) windows.push_back(qx::CompileWindow(std::move(s)));
  // A program's windows are looked up by number alone, so the collection does not part them.
  const auto key = [&a](const CompiledWindow& c) {
    return std::pair{a.library ? c.source.collection : WindowCollection::kDemo, c.source.number};
  };
  std::stable_sort(
      windows.begin(), windows.end(),
      [&](const CompiledWindow& x, const CompiledWindow& y) { return key(x) < key(y); });
  if (a.list) List(windows);
  if (a.output.empty()) return 0;
  const std::string text =
      a.library ? qx::LibraryWindowData(windows, a.files) : qx::ProgramWindowData(windows, a.files);
  if (const std::string why = qx::WriteTextFile(a.output, text); !why.empty()) {
    Print(stderr, qx::Printable(a.output) + ": error: cannot write the file: " + why + "\n");
    return kExitWriteFailed;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments a;
  const std::string refused = Parse(std::span(argv + 1, static_cast<std::size_t>(argc - 1)), a);
  if (!refused.empty()) return BadCommandLine(refused);
  if (a.help) return Help();
  if (!a.output.empty() && IsASource(a.output, a.files)) {
    return BadCommandLine("the output " + qx::Quoted(a.output) + " is one of the sources");
  }

  std::vector<WindowSource> sources;
  Faults faults;
  for (const std::string& file : a.files) {
    qx::WindowSourceResult r = qx::ReadWindowSourceFile(file);
    for (const qx::WindowSourceError& e : r.errors) faults.Add(e);
    faults.Count(r.more_errors);
    if (r.source) sources.push_back(std::move(*r.source));
  }
  const auto set = a.library ? qx::WindowSet::kLibrary : qx::WindowSet::kProgram;
  for (const qx::WindowSourceError& e : qx::CheckWindowSet(sources, set)) faults.Add(e);
  if (faults.Finish() > 0) return kExitFaults;
  if (a.check) return 0;
  return Compile(std::move(sources), a);
}
