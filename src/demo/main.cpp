// quorvantix-demo: boots the emulated PC with the front end the command line asks for and runs
// the demonstration on it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "demo/command_line.h"
#include "demo/demo_program.h"
#include "demo/show_library_window.h"
#include "frontends/headless.h"
#include "frontends/sdl/sdl_audio.h"
#include "platform/audio/sound_trace_sink.h"
#include "platform/audio/wav_sink.h"
#include "platform/machine.h"
#include "platform/output_files.h"
#include "platform/printable_text.h"
#include "platform/runtime.h"
#include "platform/speaker.h"
#include "sound/effect_table.h"

namespace {

void Say(const std::string& message) {
  std::fprintf(stderr, "quorvantix-demo: %s\n", message.c_str());
}

// What the user needs to know about how the run ended, when the program's own ending does not
// show it: a key script that ran out, an output that could not be written.
int ReportEnd(int code, const qx::HeadlessFrontend* headless, const qx::DemoOptions& o) {
  using namespace qx;
  if (headless && headless->RanOut()) {
    char dump[16];
    std::snprintf(dump, sizeof dump, "%04d.txt", headless->Waits());
    Say("the key script ran out at wait " + std::to_string(headless->Waits()) +
        (o.frontend.keys ? ": the program waited for a key and the script had none left"
                         : ": the program waited for a key and no key script was given (--keys)") +
        (o.frontend.dump_dir
             ? " (its screen is " + Printable((*o.frontend.dump_dir / dump).string()) + ")"
             : std::string()));
  }
  const auto& failures = WriteFailures();
  constexpr std::size_t kListed = 5;
  for (std::size_t i = 0; i < failures.size() && i < kListed; ++i) {
    Say("cannot write " + Quoted(failures[i].file) + ": " + Printable(failures[i].reason));
  }
  if (failures.size() > kListed) {
    Say("and " + std::to_string(failures.size() - kListed) + " more files could not be written");
  }
  return code == 0 && !failures.empty() ? kExitWriteFailed : code;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qx;
  const std::vector<std::string> args(argv + 1, argv + argc);
  ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) {
    Say(parsed.error);
    if (parsed.show_usage) std::fputs(Usage().c_str(), stderr);
    return kExitBadCommandLine;
  }
  DemoOptions& o = parsed.options;
  if (o.help) {
    std::fputs(Help().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("quorvantix-demo %s\n", QX_VERSION);
    return 0;
  }

  o.machine.virtual_clock = !o.real_time.value_or(o.frontend.kind != FrontendKind::kHeadless);
  std::unique_ptr<SpeakerSink> trace;
  if (o.sound_trace) {
    trace = MakeSoundTraceSink(o.sound_trace->string());
    if (!trace) {
      Say("cannot write sound trace " + Quoted(o.sound_trace->string()) + ": " +
          std::strerror(errno));
      return kExitBadCommandLine;
    }
  }
  std::unique_ptr<SpeakerSink> wav;
  if (o.wav) {
    wav = MakeWavSink(o.wav->string());
    if (!wav) {
      Say("cannot write WAV file " + Quoted(o.wav->string()) + ": " + std::strerror(errno));
      return kExitBadCommandLine;
    }
  }
  std::string error;
  o.frontend.warn = [](const std::string& w) { Say("warning: " + Printable(w)); };
  auto frontend = MakeFrontend(o.frontend, error);
  if (!frontend) {
    Say(Printable(error));  // a system's words, which may hold what the environment says
    return kExitBadCommandLine;
  }
  const auto* headless = dynamic_cast<const HeadlessFrontend*>(frontend.get());

  Machine& machine = Machine::Boot(o.machine, std::move(frontend));
  if (trace) machine.speaker().AddSink(std::move(trace));
  if (wav) machine.speaker().AddSink(std::move(wav));
#ifdef QX_HAVE_SDL2
  AttachLiveAudio(machine);
#endif
  int code = 0;
  if (o.show_window) {
    const int number = *o.show_window;
    code = RunProgram([number] { ShowLibraryWindowProgram(number); });
  } else if (o.play_sound) {
    code = RunProgram(FindSoundEffect(*o.play_sound)->play);
  } else {
    code = RunProgram(DemoProgram);
  }
  return ReportEnd(code, headless, o);
}
