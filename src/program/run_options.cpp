// Parsing the shared command line and acting on it before a run.
#include <quorvantix/program/run_options.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <quorvantix/frontends/color_mode.h>
#include <quorvantix/frontends/frontend_factory.h>
#include <quorvantix/frontends/record/screenshot_watcher.h>
#include <quorvantix/platform/output_files.h>
#include <quorvantix/platform/printable_text.h>
#include <quorvantix/program/output_collisions.h>

namespace qx {

namespace {

// Used only in PrepareRun's messages; ReadKeyScript is given the raw path.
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
    // Some platforms let fopen open a folder and fail only at the first read, so this is asked
    // first. An error in the query itself counts as "not a folder", and fopen then supplies the
    // reason.
    if (std::filesystem::is_directory(path, ec)) return "it is a folder";
    in = std::fopen(path.c_str(), "rb");
    if (!in) return std::strerror(errno);
  }
  std::string error;
  std::array<char, 65536> buffer;
  // Reads until fread returns nothing or the limit is passed. The limit is 16 << 20 = 16777216
  // bytes: a script of exactly that size is accepted, one byte more is refused. On refusal the
  // text still holds what was read, so the caller must look at the returned reason first.
  while (error.empty()) {
    const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
    if (n == 0) break;
    if (text.size() + n > kMaxKeyScriptBytes) {
      error = "it is larger than " + std::to_string(kMaxKeyScriptBytes >> 20) + " MiB";
    }
    text.append(buffer.data(), n);
  }
  // A read of 0 bytes means either the end or a failure, and ferror tells them apart. It has to be
  // asked before fclose, after which the stream may not be used.
  if (error.empty() && std::ferror(in)) error = std::strerror(errno);
  if (in != stdin) std::fclose(in);
  return error;
}

const CommandLineOption* FindOption(std::span<const CommandLineOption> table,
                                    std::string_view arg) {
  for (const CommandLineOption& option : table) {
    // Without the test for an empty short name, an empty argument would match the first row that
    // has none.
    if (arg == option.name || (!option.short_name.empty() && arg == option.short_name)) {
      return &option;
    }
  }
  return nullptr;
}

// The row's value taken into the run's options (a front end's row: into the front end's).
std::string Take(const CommandLineOption& option, RunOptions& into, const std::string& value) {
  if (option.take) return option.take(into, value);
  if (option.take_frontend) return option.take_frontend(into.frontend, value);
  return "";
}

// The registered front ends that `has`, by name in alphabetical order: "a and b".
template <class Has>
std::string FrontendNamesAnd(Has has) {
  std::vector<std::string> names;
  for (const FrontendRegistration& r : RegisteredFrontends()) {
    if (has(r.entry())) names.emplace_back(r.entry().name);
  }
  std::sort(names.begin(), names.end());
  std::string s;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) s += i + 1 == names.size() ? " and " : ", ";
    s += names[i];
  }
  return s;
}

// A front end's row given for a run that another front end shows, when the row is for it only.
std::string ForAnotherFrontend(std::string_view option, const FrontendEntry& chosen) {
  for (const FrontendRegistration& r : RegisteredFrontends()) {
    const FrontendEntry& e = r.entry();
    if (&e == &chosen) continue;
    for (const FrontendOption& own : e.options) {
      if (own.only_for_it && own.row.name == option) {
        return std::string(option) + " is for the " + std::string(e.name) +
               " front end (--frontend " + std::string(e.name) + ")";
      }
    }
  }
  return "";
}

// What the run's shared options do not allow with each other and with the chosen front end;
// empty when they go.
std::string CheckShared(const RunOptions& o, const FrontendEntry& chosen) {
  const std::string name(chosen.name);
  if (o.frontend.screenshot && !IsPngName(*o.frontend.screenshot) && !chosen.bmp_screenshots) {
    return "--screenshot writes a BMP file only from the " +
           FrontendNamesAnd([](const FrontendEntry& e) { return e.bmp_screenshots; }) +
           " front end; name a .png file for a picture from any front end";
  }
  if (o.frontend.record_keys && !chosen.keyboard) {
    return "--record-keys is for the " +
           FrontendNamesAnd([](const FrontendEntry& e) { return e.keyboard; }) + " front ends (a " +
           name + " run's keys are its key script)";
  }
  if (o.frontend.recording.gif_scale != 1 && !o.frontend.recording.gif) {
    return "--gif-scale is for a --gif recording";
  }
  if (o.frontend.recording.cast_idle_limit && !o.frontend.recording.cast) {
    return "--cast-idle-limit is for a --cast recording";
  }
  if (o.key_script && chosen.keyboard) {
    const std::string typist = FrontendNamesAnd([](const FrontendEntry& e) { return !e.keyboard; });
    return "--keys is for " + typist + " runs (--frontend " + typist + "); the " + name +
           " front end takes its keys from the keyboard";
  }
  if (o.frontend.dump_dir && !chosen.dumps) {
    return "--dump-dir is for the " +
           FrontendNamesAnd([](const FrontendEntry& e) { return e.dumps; }) + " front ends" +
           (chosen.bmp_screenshots ? " (the " + name + "'s is --screenshot)" : "");
  }
  return "";
}

// What the options given do not allow together; empty when they go.
std::string CheckTogether(std::span<const CommandLineOption> table, RunOptions& o,
                          const std::vector<const CommandLineOption*>& given) {
  auto was_given = [&](std::string_view name) {
    for (const CommandLineOption* option : given) {
      if (option->name == name) return true;
    }
    return false;
  };
  for (const CommandLineOption& option : table) {
    if (!option.excludes.empty() && was_given(option.name) && was_given(option.excludes)) {
      return std::string(option.name) + " and " + std::string(option.excludes) +
             " exclude each other";
    }
  }
  // NO_COLOR (set and not empty) asks for no colours where the command line does not say.
  if (const char* no_color = std::getenv("NO_COLOR");
      no_color && *no_color && !was_given("--colors")) {
    o.frontend.colors = ColorMode::kNone;
  }
  // auto is settled here: whether the key script is any use depends on it, and reading one from
  // standard input must not wait for a terminal's end of file first. A key script makes auto
  // the front end that types it; else the terminal when there is one.
  const FrontendRegistration* chosen = ResolveFrontend(o.frontend, o.key_script.has_value());
  if (chosen == nullptr) return "unknown front end " + Quoted(o.frontend.name);
  const FrontendEntry& entry = chosen->entry();
  o.frontend.name = entry.name;
  for (const CommandLineOption* option : given) {
    if (std::string why = ForAnotherFrontend(option->name, entry); !why.empty()) return why;
  }
  if (std::string why = CheckShared(o, entry); !why.empty()) return why;
  return CheckConfig(o.machine);
}

}  // namespace

std::string ParseRunOptions(std::span<const CommandLineOption> table,
                            const std::vector<std::string>& args, RunOptions& into) {
  std::string error;
  std::vector<const CommandLineOption*> given;
  for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
    const std::string& a = args[i];
    const CommandLineOption* option = FindOption(table, a);
    if (!option) {
      error = "unknown option " + Quoted(a);
    } else if (option->TakesValue() && i + 1 >= args.size()) {
      error = a + " needs a value";
    } else {
      const std::string value = option->TakesValue() ? args[++i] : std::string();
      error = Take(*option, into, value);
      given.push_back(option);
    }
  }
  if (error.empty()) error = CheckTogether(table, into, given);
  return error;
}

namespace {

// Every file the run reads or writes, for the check that none is another.
std::vector<RunFile> FilesOfRun(const RunOptions& o) {
  std::vector<RunFile> files;
  const auto add = [&](const char* option, const auto& path, RunFile::Kind kind) {
    if (path) files.push_back({option, std::filesystem::path(*path).string(), kind});
  };
  add("--keys", o.key_script, RunFile::Kind::kInput);
  add("--sound-trace", o.sound_trace, RunFile::Kind::kStream);
  add("--wav", o.wav, RunFile::Kind::kStream);
  add("--screenshot", o.frontend.screenshot, RunFile::Kind::kWholeFile);
  add("--record-keys", o.frontend.record_keys, RunFile::Kind::kWholeFile);
  add("--gif", o.frontend.recording.gif, RunFile::Kind::kStream);
  add("--cast", o.frontend.recording.cast, RunFile::Kind::kStream);
  add("--dump-dir", o.frontend.dump_dir, RunFile::Kind::kDumpFolder);
  return files;
}

// Why standard output cannot take an output, if it cannot.
std::optional<std::string> CannotWriteStandardOutput() {
  if (fcntl(STDOUT_FILENO, F_GETFL) < 0) return std::string("standard output is closed");
  if (isatty(STDOUT_FILENO)) {
    return std::string(
        "standard output is a terminal; send it to a file or a program (> FILE, "
        "| PROGRAM), or name a file");
  }
  return std::nullopt;
}

}  // namespace

std::string PrepareRun(RunOptions& o) {
  // Before anything is read or written.
  if (std::string why = FindCollision(FilesOfRun(o)); !why.empty()) return why;
  if (o.key_script) {
    const std::string& path = *o.key_script;
    std::string text;
    if (const std::string why = ReadKeyScript(path, text); !why.empty()) {
      return "cannot read key script " + ScriptName(path) + ": " + why;
    }
    KeyScriptResult r = ParseKeyScript(text);
    if (r.error) return "key script " + ScriptName(path) + ", " + r.error->Describe();
    o.frontend.keys = std::move(r.keys);
    o.machine.randomize_seeds = std::move(r.randomize_seeds);
  }
  o.frontend.recording.cast_rows = static_cast<unsigned>(o.machine.rows);
  o.frontend.recording.cast_colors = o.frontend.colors.value_or(ColorMode::kTrueColor);
  if (o.frontend.dump_dir) {
    const std::filesystem::path& dir = *o.frontend.dump_dir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir)) {
      return "cannot create dump folder " + Quoted(dir.string()) +
             (ec ? ": " + ec.message() : std::string(": a file of that name is there"));
    }
    if (const auto why = CannotWrite(dir / ".quorvantix-write-check")) {
      return "cannot write in dump folder " + Quoted(dir.string()) + ": " + *why;
    }
  }
  const std::pair<const std::optional<std::filesystem::path>*, const char*> outputs[]{
      {&o.sound_trace, "sound trace"},
      {&o.wav, "WAV file"},
      {&o.frontend.screenshot, "screenshot"},
      {&o.frontend.record_keys, "key recording"},
      {&o.frontend.recording.gif, "GIF recording"},
      {&o.frontend.recording.cast, "cast recording"}};
  for (const auto& [path, what] : outputs) {
    if (!*path) continue;
    const bool standard_output = **path == kStandardOutput;
    if (const auto why = standard_output ? CannotWriteStandardOutput() : CannotWrite(**path)) {
      return std::string("cannot write ") + what + " " + Quoted((*path)->string()) + ": " + *why;
    }
  }
  return "";
}

}  // namespace qx
