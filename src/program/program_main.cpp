// A program's run on the machine with the shared command line: the front end, the speaker's
// outputs, the boot, and the words on how the run ended.
#include <quorvantix/program/program_main.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <quorvantix/frontends/frontend_factory.h>
#include <quorvantix/frontends/signal_ending_frontend.h>
#include <quorvantix/platform/audio/sound_trace_sink.h>
#include <quorvantix/platform/audio/wav_sink.h>
#include <quorvantix/platform/end_signals.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/output_files.h>
#include <quorvantix/platform/printable_text.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/platform/speaker.h>
#include <quorvantix/program/option_help.h>
#include <quorvantix/version.h>

namespace qx {

namespace {

void Say(std::string_view program, const std::string& message) {
  // A string_view need not end in a null character, so the name is printed by its length.
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
               message.c_str());
}

// What the user needs to know about how the run ended, when the program's own ending does not
// show it: a key script that ran out (`end`, the front end's), an output that could not be
// written.
int ReportEnd(std::string_view program, int code, const std::optional<FrontendEnd>& end,
              const RunOptions& o) {
  if (end && end->unanswered_key_wait != 0) {
    const int wait = end->unanswered_key_wait;
    char dump[16];
    std::snprintf(dump, sizeof dump, "%04d.txt", wait);
    Say(program,
        "the key script ran out at wait " + std::to_string(wait) +
            (o.frontend.keys ? ": the program waited for a key and the script had none left"
                             : ": the program waited for a key and no key script was given "
                               "(--keys)") +
            (o.frontend.dump_dir
                 ? " (its screen is " + Printable((*o.frontend.dump_dir / dump).string()) + ")"
                 : std::string()));
  }
  const auto& failures = WriteFailures();
  constexpr std::size_t kListed = 5;
  for (std::size_t i = 0; i < failures.size() && i < kListed; ++i) {
    const std::string& file = failures[i].file;
    Say(program, "cannot write " + (file == kStandardOutput ? "standard output" : Quoted(file)) +
                     ": " + Printable(failures[i].reason));
  }
  if (failures.size() > kListed) {
    Say(program,
        "and " + std::to_string(failures.size() - kListed) + " more files could not be written");
  }
  return code == 0 && !failures.empty() ? kExitWriteFailed : code;
}

}  // namespace

std::string_view ToolkitVersion() {
  return QUORVANTIX_VERSION_STRING;
}

int BootAndRun(RunOptions& o, std::string_view program_name, const std::function<void()>& program) {
  const FrontendRegistration* chosen = ResolveFrontend(o.frontend, o.frontend.keys.has_value());
  o.machine.virtual_clock = !o.real_time.value_or(!chosen || !chosen->entry().virtual_time);
  std::unique_ptr<SpeakerSink> trace;
  if (o.sound_trace) {
    trace = MakeSoundTraceSink(o.sound_trace->string());
    if (!trace) {
      Say(program_name, "cannot write sound trace " + Quoted(o.sound_trace->string()) + ": " +
                            std::strerror(errno));
      return kExitBadCommandLine;
    }
  }
  std::unique_ptr<SpeakerSink> wav;
  if (o.wav) {
    wav = MakeWavSink(o.wav->string());
    if (!wav) {
      Say(program_name,
          "cannot write WAV file " + Quoted(o.wav->string()) + ": " + std::strerror(errno));
      return kExitBadCommandLine;
    }
  }
  std::string error;
  o.frontend.warn = [&](const std::string& w) { Say(program_name, "warning: " + Printable(w)); };
  if (o.frontend.recording.cast_title.empty()) o.frontend.recording.cast_title = program_name;
  auto frontend = MakeFrontend(o.frontend, error);
  if (!frontend) {
    Say(program_name, Printable(error));  // a system's words, which may hold what the
                                          // environment says
    return kExitBadCommandLine;
  }
  // Taken over after the front end has set up its own, which a second signal still reaches.
  const EndSignals end_signals;
  frontend = std::make_unique<SignalEndingFrontend>(std::move(frontend));

  Machine& machine = Machine::Boot(o.machine, std::move(frontend));
  if (trace) machine.speaker().AddSink(std::move(trace));
  if (wav) machine.speaker().AddSink(std::move(wav));
  const int ran = RunProgram(program);
  const int code = ReportEnd(program_name, ran, machine.frontend().Ended(), o);
  // A run a signal ended ends as that signal ends a program, once its files are whole.
  EndSignals::DieByPending();
  return code;
}

int RunProgramWithOptions(int argc, char** argv, const ProgramInfo& info,
                          const std::function<void()>& program) {
  // Skips the program's own name, so `argc` must be at least 1.
  const std::vector<std::string> args(argv + 1, argv + argc);
  RunOptions o;
  std::string error = ParseRunOptions(RunOptionTable(), args, o);
  // Remembered before PrepareRun reuses `error`: a command line that does not parse gets the usage
  // as well, while a refusal by PrepareRun gets only its reason.
  const bool show_usage = !error.empty();
  // --help and --version skip the preparation, so they are answered whatever PrepareRun would say
  // of the other options.
  if (error.empty() && !o.help && !o.version) error = PrepareRun(o);
  if (!error.empty()) {
    Say(info.name, error);
    if (show_usage) std::fputs(Usage(RunOptionTable(), info.name).c_str(), stderr);
    return kExitBadCommandLine;
  }
  // Asked before the version, so --help wins when both are given.
  if (o.help) {
    std::fputs(Help(RunOptionTable(), info.name, info.about, "").c_str(), stdout);
    return 0;
  }
  if (o.version) {
    const std::string_view version = info.version.empty() ? ToolkitVersion() : info.version;
    std::printf("%.*s %.*s\n", static_cast<int>(info.name.size()), info.name.data(),
                static_cast<int>(version.size()), version.data());
    return 0;
  }
  return BootAndRun(o, info.name, program);
}

}  // namespace qx
