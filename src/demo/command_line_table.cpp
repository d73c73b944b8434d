// The demo's options: the shared ones of every program on the toolkit, with the demo's own
// (--show-window, --play-sound) among them.
#include <array>
#include <charconv>

#include <quorvantix/demo/command_line.h>
#include <quorvantix/demo/show_library_window.h>
#include <quorvantix/platform/printable_text.h>
#include <quorvantix/sound/effect_table.h>

namespace qx {

namespace {

// Digits with an optional sign: a number, if perhaps one too large to hold.
bool LooksLikeNumber(std::string_view s) {
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

std::vector<OptionValue> SoundValues() {
  std::vector<OptionValue> values;
  for (const SoundEffect& e : SoundEffects()) values.push_back({std::string(e.name), ""});
  return values;
}

// The demo's rows are handed only the DemoOptions it parses into.
DemoOptions& Demo(RunOptions& o) {
  return static_cast<DemoOptions&>(o);
}

const CommandLineOption kDemoOptions[] = {
    {.name = "--show-window",
     .value = "N",
     .help = "Shows window N of the demo's library alone on a cleared screen, waits for a key "
             "and ends, instead of the demonstration.",
     .note = [] { return "The library's windows are " + LibraryWindowNumbers() + "."; },
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       const auto n = OptionNumber(v);
       if (n && *n >= 0 && HasLibraryWindow(static_cast<int>(*n))) {
         Demo(o).show_window = static_cast<int>(*n);
         return "";
       }
       const std::string windows = " (the library's windows are " + LibraryWindowNumbers() + ")";
       if (!LooksLikeNumber(v)) return "--show-window needs a window number" + windows;
       return "--show-window: the library has no window " + Printable(v) + windows;
     }},
    {.name = "--play-sound",
     .value = "NAME",
     .help = "Plays one sound effect and ends, instead of the demonstration.",
     .values = SoundValues,
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       if (!FindSoundEffect(v))
         return "unknown sound " + Quoted(v) + " (" + SoundEffectNames() + ")";
       Demo(o).play_sound = v;
       return "";
     }},
};

// The demo's table: the shared rows, its own after the outputs of a run.
std::vector<CommandLineOption> MakeTable() {
  std::vector<CommandLineOption> table;
  for (const CommandLineOption& option : RunOptionTable()) {
    table.push_back(option);
    if (option.name == "--wav")
      table.insert(table.end(), std::begin(kDemoOptions), std::end(kDemoOptions));
  }
  return table;
}

}  // namespace

std::span<const CommandLineOption> CommandLineOptions() {
  static const std::vector<CommandLineOption> table = MakeTable();
  return table;
}

}  // namespace qx
