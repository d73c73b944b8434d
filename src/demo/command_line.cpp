#include "demo/command_line.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace qx {

namespace {

std::optional<long long> Number(const std::string& s) {
  long long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

std::optional<std::string> ReadAll(const std::string& path) {
  if (path == "-") {
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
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
  auto bad = [&](std::string reason) {
    p.error = std::move(reason);
    return p;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--real-time") {
      o.real_time = true;
    } else if (a == "--virtual-time") {
      o.real_time = false;
    } else if (a == "--fullscreen") {
      o.frontend.fullscreen = true;
    } else if (a == "--frontend" || a == "--adapter" || a == "--second-adapter" || a == "--rows" ||
               a == "--machine" || a == "--heap" || a == "--base-memory" ||
               a == "--extended-memory" || a == "--keys" || a == "--dump-dir" ||
               a == "--sound-trace" || a == "--wav" || a == "--show-window" ||
               a == "--play-sound" || a == "--colors" || a == "--esc-timeout" ||
               a == "--screenshot") {
      const auto v = value();
      if (!v) return bad(a + " needs a value");
      if (a == "--frontend") {
        if (*v == "auto")
          o.frontend.kind = FrontendKind::kAuto;
        else if (*v == "terminal")
          o.frontend.kind = FrontendKind::kTerminal;
        else if (*v == "window")
          o.frontend.kind = FrontendKind::kWindow;
        else if (*v == "headless")
          o.frontend.kind = FrontendKind::kHeadless;
        else
          return bad("unknown front end '" + *v + "' (auto, terminal, window or headless)");
      } else if (a == "--adapter" || a == "--second-adapter") {
        const auto k = ParseAdapter(*v);
        if (!k) return bad("unknown adapter '" + *v + "' (" + std::string(AdapterNames()) + ")");
        (a == "--adapter" ? o.machine.adapter : o.machine.second_adapter.emplace()) = *k;
      } else if (a == "--rows") {
        const auto n = Number(*v);
        if (!n || (*n != 25 && *n != 43 && *n != 50)) return bad("--rows must be 25, 43 or 50");
        o.machine.rows = static_cast<int>(*n);
      } else if (a == "--machine") {
        const auto c = ParseMachineClass(*v);
        if (!c) return bad("unknown machine '" + *v + "' (pc, xt or at)");
        o.machine.machine = *c;
      } else if (a == "--heap") {
        const auto n = Number(*v);
        if (!n || *n < 0 || *n > 0xFFFFFFFF) return bad("--heap needs a number of bytes");
        o.machine.heap_bytes = static_cast<std::uint32_t>(*n);
      } else if (a == "--base-memory" || a == "--extended-memory") {
        const auto n = Number(*v);
        if (!n || *n < 0 || *n > 65535) return bad(a + " needs a number of KB");
        (a == "--base-memory" ? o.machine.base_memory_kb : o.machine.extended_memory_kb) =
            static_cast<unsigned>(*n);
      } else if (a == "--keys") {
        const auto text = ReadAll(*v);
        if (!text) return bad("cannot read key script '" + *v + "'");
        KeyScriptResult r = ParseKeyScript(*text);
        if (r.error)
          return bad("key script " + (*v == "-" ? std::string("(standard input)") : *v) + ", " +
                     r.error->Describe());
        o.frontend.keys = std::move(r.keys);
      } else if (a == "--dump-dir") {
        std::error_code ec;
        std::filesystem::create_directories(*v, ec);
        if (!std::filesystem::is_directory(*v))
          return bad("cannot create dump folder '" + *v + "'");
        o.frontend.dump_dir = *v;
      } else if (a == "--sound-trace") {
        o.sound_trace = *v;
      } else if (a == "--wav") {
        o.wav = *v;
      } else if (a == "--show-window") {
        const auto n = Number(*v);
        if (!n || *n < 0 || *n > 255) return bad("--show-window needs a window number");
        o.show_window = static_cast<int>(*n);
      } else if (a == "--play-sound") {
        o.play_sound = *v;
      } else if (a == "--colors") {
        const ColorChoice c = ParseColorChoice(*v);
        if (!c.ok)
          return bad("unknown colours '" + *v + "' (auto, truecolor, 256, 16 or terminal)");
        o.frontend.colors = c.mode;
      } else if (a == "--esc-timeout") {
        const auto n = Number(*v);
        if (!n || *n < 0 || *n > 5000) return bad("--esc-timeout needs milliseconds (0 to 5000)");
        o.frontend.esc_timeout_ms = static_cast<unsigned>(*n);
      } else if (a == "--screenshot") {
        o.frontend.screenshot = *v;
      }
    } else {
      return bad("unknown option '" + a + "'");
    }
  }
  if ((o.frontend.screenshot || o.frontend.fullscreen) &&
      o.frontend.kind != FrontendKind::kWindow) {
    return bad(std::string(o.frontend.screenshot ? "--screenshot" : "--fullscreen") +
               " is for the window front end (--frontend window)");
  }
  const std::string problem = CheckConfig(o.machine);
  if (!problem.empty()) return bad(problem);
  return p;
}

}  // namespace qx
