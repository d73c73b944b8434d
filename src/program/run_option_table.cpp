// The options every program on the toolkit shares, each named once: what it does, the values it
// takes, and how a value is taken into the run's options.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <quorvantix/frontends/frontend_factory.h>
#include <quorvantix/platform/adapters.h>
#include <quorvantix/platform/printable_text.h>
#include <quorvantix/program/run_options.h>

namespace qx {

namespace {

// auto, then the registered front ends, each with its words.
std::vector<OptionValue> FrontendValues() {
  // These values serve both the help of --frontend and its unknown name message, so a newly
  // registered front end shows up in both. The names and words are copied into strings, so the
  // list does not lean on the registry's own text.
  std::vector<OptionValue> values{{std::string(kAutoFrontend), AutoFrontendHelp()}};
  for (const FrontendRegistration& r : RegisteredFrontends()) {
    values.push_back({std::string(r.entry().name), std::string(r.entry().help)});
  }
  return values;
}

// The adapter names in the order the platform lists them, each with what it is and the text
// rows it can show.
std::vector<OptionValue> AdapterValues() {
  // AdapterNames gives one string with ", " between names, and the loop cuts one name off its
  // front each time. With "a, b" the first pass finds the comma at 1, takes "a" and goes on from
  // position 3; the second finds no comma, takes "b" and empties the rest, which ends the loop.
  std::vector<OptionValue> values;
  std::string_view names = AdapterNames();
  while (!names.empty()) {
    const std::size_t comma = names.find(", ");
    const std::string_view name = names.substr(0, comma);
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 2);
    // Dereferenced without a test, so each name AdapterNames lists must be one that ParseAdapter
    // accepts.
    const AdapterTraits& t = Traits(*ParseAdapter(name));
    std::string help(t.description);
    // Added only where the description does not say it already, so the word never stands twice.
    if (t.mono && help.find("monochrome") == std::string::npos) help += " (monochrome)";
    // The 50 row trait is tested first and its words promise 43 rows too, so an adapter with
    // rows50 set must also have rows43.
    help += t.rows50 ? "; 25, 43 or 50 rows" : t.rows43 ? "; 25 or 43 rows" : "; 25 rows";
    values.push_back({std::string(name), help});
  }
  return values;
}

// `to` is overwritten even when the name is unknown, and is then empty. A caller that must keep
// its earlier value passes a local and copies it on success, as --adapter does; --second-adapter
// hands over the machine's own field.
std::string TakeAdapter(const std::string& v, std::optional<AdapterKind>& to) {
  to = ParseAdapter(v);
  if (!to) return "unknown adapter " + Quoted(v) + " (" + std::string(AdapterNames()) + ")";
  return "";
}

// Which adapters have a text mode of that many rows.
std::string AdaptersWithRows(bool AdapterTraits::*has) {
  // `has` points to the trait to test, so one loop serves both 43 and 50 rows. The names come back
  // through ParseAdapter to reach their traits, and the words stay blank because only the names
  // are joined.
  std::vector<OptionValue> with;
  for (const OptionValue& a : AdapterValues()) {
    if (Traits(*ParseAdapter(a.name)).*has) with.push_back({a.name, ""});
  }
  return NamesOr(with);
}

// The words for 43 and 50 are built from the adapters' traits, so they follow a change there. The
// numbers themselves stand again in the check of --rows, and the two must be changed together.
std::vector<OptionValue> RowValues() {
  return {{"25", "on every adapter"},
          {"43", "on " + AdaptersWithRows(&AdapterTraits::rows43)},
          {"50", "on " + AdaptersWithRows(&AdapterTraits::rows50)}};
}

// Each name here must be known to ParseMachineClass: --machine finds its default by parsing these
// names, and its message offers them as valid.
std::vector<OptionValue> MachineValues() {
  return {{"pc", "the IBM PC (ROM model byte FFh)"},
          {"xt", "the PC XT (FEh)"},
          {"at", "the PC AT (FCh), with CMOS and extended memory"}};
}

// "-" is standard output for the outputs written as a stream; the others are rewritten whole
// or are folders, which standard output cannot be.
std::string NotStandardOutput(std::string_view option, const std::string& v) {
  // Only the exact text "-" is refused, so "./-" passes as a file of that name. An empty result
  // means the value is accepted.
  if (v != "-") return "";
  return std::string(option) + " cannot be standard output (-): name a file (./- for one named -)";
}

// The rows before the front ends' own.
const std::array<CommandLineOption, 14> kBeforeFrontends{{
    {.name = "--frontend",
     .help = "Where the PC's screen is shown and where its keys come from.",
     .values = FrontendValues,
     .default_value = [] { return FrontendOptions{}.name; },
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       // The automatic choice is let through without asking FindFrontend. Only the name is stored
       // here; BootAndRun hands the options to ResolveFrontend to get the front end's
       // registration.
       if (v != kAutoFrontend && !FindFrontend(v)) {
         return "unknown front end " + Quoted(v) + " (" + NamesOr(FrontendValues()) + ")";
       }
       o.frontend.name = v;
       return "";
     }},
    {.name = "--adapter",
     .value = "NAME",
     .help = "The display adapter of the emulated PC.",
     .values = AdapterValues,
     .default_value = [] { return std::string(Traits(MachineConfig{}.adapter).name); },
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       // A local takes the result because TakeAdapter empties its target on an unknown name, while
       // the machine's adapter must always hold one. After a bad name the adapter set before
       // stays.
       std::optional<AdapterKind> kind;
       std::string why = TakeAdapter(v, kind);
       if (kind) o.machine.adapter = *kind;
       return why;
     }},
    {.name = "--second-adapter",
     .value = "NAME",
     .help = "A second display adapter, named as for --adapter: a monochrome one beside a colour "
             "one, or the reverse, and only one of the two with an EGA or VGA BIOS.",
     .take = [](RunOptions& o,
                const std::string& v) { return TakeAdapter(v, o.machine.second_adapter); }},
    {.name = "--rows",
     .help = "The rows of the text screen.",
     .values = RowValues,
     .default_value = [] { return std::to_string(MachineConfig{}.rows); },
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       // An empty result is tested before the number is read. Whether the chosen adapter can show
       // that many rows is not asked here, as --adapter may still follow on the command line.
       const auto n = OptionNumber(v);
       if (!n || (*n != 25 && *n != 43 && *n != 50))
         return "--rows must be " + NamesOr(RowValues());
       o.machine.rows = static_cast<int>(*n);
       return "";
     }},
    {.name = "--machine",
     .help = "The class of the emulated PC.",
     .values = MachineValues,
     .default_value =
         [] {
           // The default's name is found by parsing each listed name and comparing it with the
           // class a fresh MachineConfig has, so the help follows a change of that default.
           for (const OptionValue& v : MachineValues()) {
             if (ParseMachineClass(v.name) == MachineConfig{}.machine) return v.name;
           }
           // Reached only if the default class is missing from MachineValues. It is spelled as a
           // std::string because both returns of the lambda must deduce the same type.
           return std::string();
         },
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       const auto c = ParseMachineClass(v);
       if (!c) return "unknown machine " + Quoted(v) + " (" + NamesOr(MachineValues()) + ")";
       o.machine.machine = *c;
       return "";
     }},
    {.name = "--base-memory",
     .value = "KB",
     .help = "The PC's conventional memory in KB: a multiple of 64 from 128 to 640.",
     .default_value = [] { return std::to_string(MachineConfig{}.base_memory_kb); },
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       // This step only holds the number to 0 to 65535. The multiple of 64 and the limits of 128
       // and 640 are not tested here, so 100 is stored as it stands.
       const auto n = OptionNumber(v);
       if (!n || *n < 0 || *n > 65535) return "--base-memory needs a number of KB";
       o.machine.base_memory_kb = static_cast<unsigned>(*n);
       return "";
     }},
    {.name = "--extended-memory",
     .value = "KB",
     .help = "The memory above 1 MB in KB, up to 15360; only an AT has it.",
     .default_value = [] { return std::to_string(MachineConfig{}.extended_memory_kb); },
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       const auto n = OptionNumber(v);
       if (!n || *n < 0 || *n > 65535) return "--extended-memory needs a number of KB";
       o.machine.extended_memory_kb = static_cast<unsigned>(*n);
       return "";
     }},
    {.name = "--heap",
     .value = "BYTES",
     .help = "The size of the toolkit's heap in bytes, from 1024 to what the base memory leaves "
             "room for. A small heap shows how the demo copes when memory runs out.",
     .default_value =
         [] { return std::to_string(kDefaultHeapBytes) + ", or what fits in the base memory"; },
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       // The upper bound is the largest value the 32-bit field holds, so the cast cannot wrap;
       // 4294967296, one more, would turn into 0. The 1024 minimum is not tested at this point.
       const auto n = OptionNumber(v);
       if (!n || *n < 0 || *n > 0xFFFFFFFF) return "--heap needs a number of bytes";
       o.machine.heap_bytes = static_cast<std::uint32_t>(*n);
       return "";
     }},
    {.name = "--keys",
     .value = "FILE|-",
     .help = "The key script a headless run types, from FILE or, with -, from standard input: "
             "key names (Enter, F1, ShiftUp, ...), \"quoted text\", KEY*N to repeat and +MS to "
             "type ahead; a line \"%randomize N\" gives the program's next Randomize the seed N "
             "(as --record-keys writes it). For headless runs.",
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       // Just the name is kept, "-" included, and nothing is opened. BootAndRun looks at
       // o.frontend.keys, which is a separate field.
       o.key_script = v;
       return "";
     }},
    {.name = "--real-time",
     .help = "Delays take the time they say. The default, except in headless runs.",
     .excludes = "--virtual-time",
     .take = [](RunOptions& o, const std::string&) -> std::string {
       // real_time has three states. Left unset, BootAndRun asks the front end: one with
       // virtual_time set gives value_or(false), and so a virtual clock. True here overrides that
       // and turns the virtual clock off.
       o.real_time = true;
       return "";
     }},
    {.name = "--virtual-time",
     .help = "The clock moves only when the program waits, so delays take no time. The default "
             "in headless runs.",
     .take = [](RunOptions& o, const std::string&) -> std::string {
       // False is not the same as unset: it gives the virtual clock with any front end, even one
       // that would run in real time by default.
       o.real_time = false;
       return "";
     }},
    {.name = "--dump-dir",
     .value = "DIR",
     .help = "Each time the program waits for a key, the screen is written to DIR/NNNN.txt "
             "(0001, 0002, ...; in a graphics mode with NNNN.png beside it), and at the end to "
             "DIR/final.txt. The folder is made if it is not there. For the headless and "
             "terminal front ends.",
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       // The value is stored before it is checked, so the field holds "-" even when the returned
       // reason refuses it.
       o.frontend.dump_dir = v;
       return NotStandardOutput("--dump-dir", v);
     }},
    {.name = "--sound-trace",
     .value = "FILE|-",
     .help = "Writes each change of the speaker to FILE (with -, to standard output, which must "
             "not be a terminal) as a line: the clock time in milliseconds, then the frequency "
             "in Hz or \"off\".",
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       // "-" is kept like any other name. BootAndRun opens the output before it makes the front
       // end, and a failure there ends the run with exit code 2.
       o.sound_trace = v;
       return "";
     }},
    {.name = "--wav",
     .value = "FILE|-",
     .help = "Records the speaker to FILE (with -, to standard output, which must not be a "
             "terminal) as 16-bit mono PCM at 44.1 kHz.",
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       o.wav = v;
       return "";
     }},
}};

// The rows after the front ends' own.
const std::array<CommandLineOption, 8> kAfterFrontends{{
    {.name = "--screenshot",
     .value = "FILE",
     .help = "Writes the screen to FILE each time the program waits for a key: as a PNG of the "
             "window's drawing of it when FILE ends in .png, from any front end; otherwise the "
             "window's picture as BMP, for the window front end.",
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       o.frontend.screenshot = v;
       return NotStandardOutput("--screenshot", v);
     }},
    {.name = "--record-keys",
     .value = "FILE",
     .help =
         "Writes the keys typed in the run to FILE as a key script, keys typed while the "
         "program was busy with their +MS times, and the seeds the program's Randomize took, so "
         "that --frontend headless --keys FILE replays the same run to the same screens. For the "
         "terminal and window front ends.",
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       o.frontend.record_keys = v;
       return NotStandardOutput("--record-keys", v);
     }},
    {.name = "--cast",
     .value = "FILE|-",
     .help = "Records the run to FILE (with -, to standard output, which must not be a terminal) "
             "as an asciicast (version 2, as asciinema plays it): the screen as the terminal "
             "front end draws it at 80 columns and the screen's rows, in the colours of --colors "
             "(24-bit unless it says otherwise), timed by the program's clock, with a marker at "
             "each key wait; its header names the program and the time of recording. From any "
             "front end.",
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       // The recording's title is not set here; BootAndRun fills it with the program's name if it
       // is still empty.
       o.frontend.recording.cast = v;
       return "";
     }},
    {.name = "--cast-idle-limit",
     .value = "SECONDS",
     .help = "The --cast recording asks its player to shorten every pause longer than SECONDS "
             "(0.1 to 86400) to that (its idle_time_limit).",
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       char* end = nullptr;
       const double s = std::strtod(v.c_str(), &end);
       // The number must use up the whole text: for "5s" strtod stops at the "s" and the value is
       // refused. Empty text needs its own test, since there `end` equals both the start and the
       // end. The range is written as a negated "inside" test so that "nan", which strtod accepts,
       // fails too; testing for below or above would let it through.
       if (v.empty() || end != v.c_str() + v.size() || !(s >= 0.1 && s <= 86400)) {
         return "--cast-idle-limit needs seconds from 0.1 to 86400";
       }
       o.frontend.recording.cast_idle_limit = s;
       return "";
     }},
    {.name = "--gif",
     .value = "FILE|-",
     .help = "Records the run to FILE (with -, to standard output, which must not be a "
             "terminal) as an animated GIF: the screen as the window front end draws it (the "
             "PC's fonts and colours, blink and cursor, graphics modes), a picture each time it "
             "changed, shown for as long as it was. The picture is the size of the text screen "
             "until a mode needs more; a GIF to standard output is from the start as large as the "
             "adapter's largest mode. From any front end.",
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       o.frontend.recording.gif = v;
       return "";
     }},
    {.name = "--gif-scale",
     .value = "N",
     .help = "Each dot of the --gif recording is N x N pixels, 1 to 8.",
     .default_value = [] { return std::string("1"); },
     .take = [](RunOptions& o, const std::string& v) -> std::string {
       // The default shown in the help is a literal "1", not read from the options, so it must be
       // kept in step with gif_scale's initial value.
       const auto n = OptionNumber(v);
       if (!n || *n < 1 || *n > 8) return "--gif-scale needs a whole number from 1 to 8";
       o.frontend.recording.gif_scale = static_cast<unsigned>(*n);
       return "";
     }},
    {.name = "--help",
     .short_name = "-h",
     .help = "Lists the options and what they do, and ends.",
     .take = [](RunOptions& o, const std::string&) -> std::string {
       // Only a flag: the rest of the command line is still parsed, and an error in it is reported
       // instead of the help. With the flag set, PrepareRun is skipped and no machine is booted.
       o.help = true;
       return "";
     }},
    {.name = "--version",
     .help = "Shows the version and ends.",
     .take = [](RunOptions& o, const std::string&) -> std::string {
       // --help is answered first, so with both given only the help is shown.
       o.version = true;
       return "";
     }},
}};

// A front end's row as a row of the command line: its value goes into the front end's options.
CommandLineOption FromFrontend(const FrontendOptionRow& row) {
  // `take` is left unset and `take_frontend` filled, the reverse of the rows written out above, so
  // code that applies a row must look at which of the two it has.
  return {.name = row.name,
          .short_name = row.short_name,
          .value = row.value,
          .help = row.help,
          .values = row.values,
          .note = row.note,
          .default_value = row.default_value,
          .excludes = row.excludes,
          .take_frontend = row.take};
}

std::vector<CommandLineOption> MakeTable() {
  // The order built here is the table's order: the shared rows, each front end's rows in
  // registration order, then the recordings, with --help and --version last.
  std::vector<CommandLineOption> table(kBeforeFrontends.begin(), kBeforeFrontends.end());
  for (const FrontendRegistration& r : RegisteredFrontends()) {
    for (const FrontendOption& option : r.entry().options)
      table.push_back(FromFrontend(option.row));
  }
  table.insert(table.end(), kAfterFrontends.begin(), kAfterFrontends.end());
  return table;
}

}  // namespace

std::span<const CommandLineOption> RunOptionTable() {
  // Built once, on the first call, so a front end registered after that adds no rows. The vector
  // must not change afterwards: the spans given out, and the references from RunOption, point into
  // it.
  static const std::vector<CommandLineOption> table = MakeTable();
  return table;
}

const CommandLineOption& RunOption(std::string_view name) {
  const auto table = RunOptionTable();
  // `name` must be the long name of a row, dashes included, such as "--rows". The result is
  // dereferenced without a test for the end of the table, and short names like "-h" are not
  // matched.
  return *std::find_if(table.begin(), table.end(),
                       [&](const CommandLineOption& option) { return option.name == name; });
}

}  // namespace qx
