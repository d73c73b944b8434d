#include "demo/command_line.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>

#include "demo/show_library_window.h"
#include "platform/output_files.h"
#include "platform/printable_text.h"
#include "sound/effect_table.h"

namespace qx {

namespace {

std::optional<long long> Number(const std::string& s) {
  long long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// Digits with an optional sign: a number, if perhaps one too large to hold.
bool LooksLikeNumber(std::string_view s) {
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string ScriptName(const std::string& path) {
  return path == "-" ? "(standard input)" : Quoted(path);
}

// The text of the key script at `path` ("-": standard input) into `text`; the reason it cannot
// be had otherwise. A script is read only up to kMaxKeyScriptBytes, so that /dev/zero or a huge
// file is refused instead of taking all the memory there is.
std::string ReadKeyScript(const std::string& path, std::string& text) {
  std::FILE* in = stdin;
  if (path != "-") {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return "it is a folder";
    in = std::fopen(path.c_str(), "rb");
    if (!in) return std::strerror(errno);
  }
  std::string error;
  std::array<char, 65536> buffer;
  while (error.empty()) {
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
    if (n == 0) break;
    if (text.size() + n > kMaxKeyScriptBytes) {
      error = "it is larger than " + std::to_string(kMaxKeyScriptBytes >> 20) + " MiB";
    }
    text.append(buffer.data(), n);
  }
  if (error.empty() && std::ferror(in)) error = std::strerror(errno);
  if (in != stdin) std::fclose(in);
  return error;
}

}  // namespace

std::string Usage() {
  return "usage: quorvantix-demo [--frontend auto|terminal|window|headless] [--adapter NAME]\n"
         "                       [--second-adapter NAME] [--rows 25|43|50] [--machine pc|xt|at]\n"
         "                       [--base-memory KB] [--extended-memory KB] [--heap BYTES]\n"
         "                       [--keys FILE|-] [--real-time | --virtual-time] [--dump-dir DIR]\n"
         "                       [--sound-trace FILE] [--wav FILE] [--show-window N]\n"
         "                       [--play-sound NAME] [--colors auto|truecolor|256|16|terminal]\n"
         "                       [--esc-timeout MS] [--fullscreen] [--screenshot FILE]\n"
         "                       [--help] [--version]\n"
         "adapters: " +
         std::string(AdapterNames()) + "\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine p;
  DemoOptions& o = p.options;
  std::optional<std::string> keys_path;
  bool frontend_given = false, real_time = false, virtual_time = false;

  // Each option once, with what it does; a valued one returns the reason its value is refused.
  using Flag = std::function<void()>;
  using Valued = std::function<std::string(const std::string&)>;
  const std::vector<std::pair<std::string_view, Flag>> flags{
      {"--help", [&] { o.help = true; }},
      {"-h", [&] { o.help = true; }},
      {"--version", [&] { o.version = true; }},
      {"--real-time", [&] { real_time = true; }},
      {"--virtual-time", [&] { virtual_time = true; }},
      {"--fullscreen", [&] { o.frontend.fullscreen = true; }},
  };
  const std::vector<std::pair<std::string_view, Valued>> valued{
      {"--frontend",
       [&](const std::string& v) -> std::string {
         static constexpr std::pair<std::string_view, FrontendKind> kKinds[]{
             {"auto", FrontendKind::kAuto},
             {"terminal", FrontendKind::kTerminal},
             {"window", FrontendKind::kWindow},
             {"headless", FrontendKind::kHeadless}};
         for (const auto& [name, kind] : kKinds) {
           if (v == name) {
             o.frontend.kind = kind;
             frontend_given = kind != FrontendKind::kAuto;
             return "";
           }
         }
         return "unknown front end " + Quoted(v) + " (auto, terminal, window or headless)";
       }},
      {"--adapter",
       [&](const std::string& v) -> std::string {
         const auto k = ParseAdapter(v);
         if (!k) return "unknown adapter " + Quoted(v) + " (" + std::string(AdapterNames()) + ")";
         o.machine.adapter = *k;
         return "";
       }},
      {"--second-adapter",
       [&](const std::string& v) -> std::string {
         const auto k = ParseAdapter(v);
         if (!k) return "unknown adapter " + Quoted(v) + " (" + std::string(AdapterNames()) + ")";
         o.machine.second_adapter = *k;
         return "";
       }},
      {"--rows",
       [&](const std::string& v) -> std::string {
         const auto n = Number(v);
         if (!n || (*n != 25 && *n != 43 && *n != 50)) return "--rows must be 25, 43 or 50";
         o.machine.rows = static_cast<int>(*n);
         return "";
       }},
      {"--machine",
       [&](const std::string& v) -> std::string {
         const auto c = ParseMachineClass(v);
         if (!c) return "unknown machine " + Quoted(v) + " (pc, xt or at)";
         o.machine.machine = *c;
         return "";
       }},
      {"--heap",
       [&](const std::string& v) -> std::string {
         const auto n = Number(v);
         if (!n || *n < 0 || *n > 0xFFFFFFFF) return "--heap needs a number of bytes";
         o.machine.heap_bytes = static_cast<std::uint32_t>(*n);
         return "";
       }},
      {"--base-memory",
       [&](const std::string& v) -> std::string {
         const auto n = Number(v);
         if (!n || *n < 0 || *n > 65535) return "--base-memory needs a number of KB";
         o.machine.base_memory_kb = static_cast<unsigned>(*n);
         return "";
       }},
      {"--extended-memory",
       [&](const std::string& v) -> std::string {
         const auto n = Number(v);
         if (!n || *n < 0 || *n > 65535) return "--extended-memory needs a number of KB";
         o.machine.extended_memory_kb = static_cast<unsigned>(*n);
         return "";
       }},
      {"--keys",
       [&](const std::string& v) -> std::string {
         keys_path = v;
         return "";
       }},
      {"--dump-dir",
       [&](const std::string& v) -> std::string {
         o.frontend.dump_dir = v;
         return "";
       }},
      {"--sound-trace",
       [&](const std::string& v) -> std::string {
         o.sound_trace = v;
         return "";
       }},
      {"--wav",
       [&](const std::string& v) -> std::string {
         o.wav = v;
         return "";
       }},
      {"--show-window",
       [&](const std::string& v) -> std::string {
         const auto n = Number(v);
         if (n && *n >= 0 && HasLibraryWindow(static_cast<int>(*n))) {
           o.show_window = static_cast<int>(*n);
           return "";
         }
         const std::string windows = " (the library's windows are " + LibraryWindowNumbers() + ")";
         if (!LooksLikeNumber(v)) return "--show-window needs a window number" + windows;
         return "--show-window: the library has no window " + Printable(v) + windows;
       }},
      {"--play-sound",
       [&](const std::string& v) -> std::string {
         if (!FindSoundEffect(v))
           return "unknown sound " + Quoted(v) + " (" + SoundEffectNames() + ")";
         o.play_sound = v;
         return "";
       }},
      {"--colors",
       [&](const std::string& v) -> std::string {
         const ColorChoice c = ParseColorChoice(v);
         if (!c.ok)
           return "unknown colours " + Quoted(v) + " (auto, truecolor, 256, 16 or terminal)";
         o.frontend.colors = c.mode;
         return "";
       }},
      {"--esc-timeout",
       [&](const std::string& v) -> std::string {
         const auto n = Number(v);
         if (!n || *n < 0 || *n > 5000) return "--esc-timeout needs milliseconds (0 to 5000)";
         o.frontend.esc_timeout_ms = static_cast<unsigned>(*n);
         return "";
       }},
      {"--screenshot",
       [&](const std::string& v) -> std::string {
         o.frontend.screenshot = v;
         return "";
       }},
  };

  auto bad = [&](std::string reason, bool usage) {
    p.error = std::move(reason);
    p.show_usage = usage;
    return p;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto find = [&](const auto& table) {
      auto it = table.begin();
      while (it != table.end() && it->first != a) ++it;
      return it;
    };
    if (const auto f = find(flags); f != flags.end()) {
      f->second();
    } else if (const auto v = find(valued); v != valued.end()) {
      if (i + 1 >= args.size()) return bad(a + " needs a value", true);
      const std::string reason = v->second(args[++i]);
      if (!reason.empty()) return bad(reason, true);
    } else {
      return bad("unknown option " + Quoted(a), true);
    }
  }

  // What does not go together.
  if (real_time && virtual_time)
    return bad("--real-time and --virtual-time exclude each other", true);
  if (real_time || virtual_time) o.real_time = real_time;
  // auto is settled here: whether the key script is any use depends on it, and reading one from
  // standard input must not wait for a terminal's end of file first.
  // A key script makes auto headless (it types the keys); else the terminal when there is one.
  const FrontendKind kind = o.frontend.kind == FrontendKind::kAuto && keys_path
                                ? FrontendKind::kHeadless
                                : ResolveFrontendKind(o.frontend);
  o.frontend.kind = kind;
  if ((o.frontend.screenshot || o.frontend.fullscreen) && kind != FrontendKind::kWindow) {
    return bad(std::string(o.frontend.screenshot ? "--screenshot" : "--fullscreen") +
                   " is for the window front end (--frontend window)",
               true);
  }
  if (keys_path && kind != FrontendKind::kHeadless) {
    const std::string name = kind == FrontendKind::kWindow ? "window" : "terminal";
    return bad("--keys is for headless runs (--frontend headless); the " + name +
                   " front end takes its keys from the keyboard",
               true);
  }
  if (o.frontend.dump_dir && kind == FrontendKind::kWindow) {
    return bad(
        "--dump-dir is for the headless and terminal front ends (the window's is "
        "--screenshot)",
        true);
  }
  if (const std::string problem = CheckConfig(o.machine); !problem.empty()) {
    return bad(problem, true);
  }

  // The files named: the key script read, the outputs known to be writable before the run.
  if (keys_path) {
    std::string text;
    if (const std::string why = ReadKeyScript(*keys_path, text); !why.empty()) {
      return bad("cannot read key script " + ScriptName(*keys_path) + ": " + why, false);
    }
    KeyScriptResult r = ParseKeyScript(text);
    if (r.error) {
      return bad("key script " + ScriptName(*keys_path) + ", " + r.error->Describe(), false);
    }
    o.frontend.keys = std::move(r.keys);
  }
  if (o.frontend.dump_dir) {
    const std::filesystem::path& dir = *o.frontend.dump_dir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir)) {
      return bad("cannot create dump folder " + Quoted(dir.string()) +
                     (ec ? ": " + ec.message() : std::string(": a file of that name is there")),
                 false);
    }
    if (const auto why = CannotWrite(dir / ".quorvantix-write-check")) {
      return bad("cannot write in dump folder " + Quoted(dir.string()) + ": " + *why, false);
    }
  }
  const std::pair<const std::optional<std::filesystem::path>*, const char*> outputs[]{
      {&o.sound_trace, "sound trace"},
      {&o.wav, "WAV file"},
      {&o.frontend.screenshot, "screenshot"}};
  for (const auto& [path, what] : outputs) {
    if (!*path) continue;
    if (const auto why = CannotWrite(**path)) {
      return bad(
          std::string("cannot write ") + what + " " + Quoted((*path)->string()) + ": " + *why,
          false);
    }
  }
  return p;
}

}  // namespace qx
