// quorvantix-demo: boots the emulated PC with the front end the command line asks for and runs
// the demonstration on it.
#include <cstdio>
#include <string>
#include <vector>

#include "demo/command_line.h"
#include "demo/demo_program.h"
#include "demo/show_library_window.h"
#include "platform/audio/wav_sink.h"
#include "platform/frontends/sdl/sdl_audio.h"
#include "platform/machine.h"
#include "platform/runtime.h"
#include "platform/speaker.h"
#include "sound/effect_table.h"

int main(int argc, char** argv) {
  using namespace qx;
  const std::vector<std::string> args(argv + 1, argv + argc);
  ParsedCommandLine parsed = ParseCommandLine(args);
  auto fail = [](const std::string& reason) {
    std::fprintf(stderr, "quorvantix-demo: %s\n%s", reason.c_str(), Usage().c_str());
    return kExitBadCommandLine;
  };
  if (!parsed.error.empty()) return fail(parsed.error);
  DemoOptions& o = parsed.options;
  if (o.help) {
    std::printf(
        "Quorvantix demonstration: a self-running tour of the Quorvantix text-mode windowing\n"
        "toolkit on an emulated IBM PC.\n\n%s\n"
        "Keys: any key continues at a pause; Ctrl-C at a pause ends the demonstration.\n",
        Usage().c_str());
    return 0;
  }
  if (o.version) {
    std::printf("quorvantix-demo %s\n", QX_VERSION);
    return 0;
  }
  if (o.show_window && !HasLibraryWindow(*o.show_window)) {
    return fail("--show-window: the library has no window " + std::to_string(*o.show_window) +
                " (its windows are 1-84, 101-111, 121 and 122)");
  }
  const SoundEffect* effect = nullptr;
  if (o.play_sound) {
    effect = FindSoundEffect(*o.play_sound);
    if (!effect) return fail("unknown sound '" + *o.play_sound + "' (" + SoundEffectNames() + ")");
  }

  const FrontendKind kind = ResolveFrontendKind(o.frontend);
  o.frontend.kind = kind;
  o.machine.virtual_clock = !o.real_time.value_or(kind != FrontendKind::kHeadless);
  std::unique_ptr<SpeakerSink> trace;
  if (o.sound_trace) {
    trace = MakeSoundTraceSink(o.sound_trace->string());
    if (!trace) return fail("cannot write sound trace '" + o.sound_trace->string() + "'");
  }
  std::unique_ptr<SpeakerSink> wav;
  if (o.wav) {
    wav = MakeWavSink(o.wav->string());
    if (!wav) return fail("cannot write WAV file '" + o.wav->string() + "'");
  }
  std::string error;
  auto frontend = MakeFrontend(o.frontend, error);
  if (!frontend) return fail(error);

  Machine& machine = Machine::Boot(o.machine, std::move(frontend));
  if (trace) machine.speaker().AddSink(std::move(trace));
  if (wav) machine.speaker().AddSink(std::move(wav));
#ifdef QX_HAVE_SDL2
  AttachLiveAudio(machine);
#endif
  if (o.show_window) {
    const int number = *o.show_window;
    return RunProgram([number] { ShowLibraryWindowProgram(number); });
  }
  if (effect) return RunProgram(effect->play);
  return RunProgram(DemoProgram);
}
