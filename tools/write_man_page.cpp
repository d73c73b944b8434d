// write-man-page: writes the manual page of quorvantix-demo (roff, man macros) from the demo's
// table of options, so that the page and --help cannot tell different stories.
//
//   write-man-page OUTPUT
#include <cstdio>
#include <string>
#include <string_view>

#include <quorvantix/demo/command_line.h>
#include <quorvantix/frontends/headless.h>
#include <quorvantix/frontends/key_script.h>
#include <quorvantix/platform/output_files.h>

namespace {

using qx::CommandLineOption;

// Text as roff reads it literally: backslashes and hyphens escaped (a plain '-' may be set as a
// hyphen, which cannot be typed back as an option), and a line never starting as a request.
std::string Roff(std::string_view text) {
  // Builds a new string one character at a time, so the escapes added here are never escaped a
  // second time: `a\b-c` becomes `a\eb\-c`. Text that already holds roff escapes must not pass
  // through, or they would print as plain characters.
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else if (c == '\'') {
      // A bare apostrophe may be set as a curly closing quote; `\(aq` keeps it straight.
      out += "\\(aq";
    } else if (c == '"') {
      // A bare double quote would delimit an argument if the text stood on a macro line.
      out += "\\(dq";
    } else {
      out += c;
    }
  }
  // `\&` prints nothing but takes the first place on the line, so `.x` is text and not a request.
  // Only the front of the whole text is checked, so a text must not hold a newline followed by a
  // period.
  if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out = "\\&" + out;
  return out;
}

std::string Bold(std::string_view text) {
  // `\fR` goes back to roman, not to the font in use before, so these pieces are joined side by
  // side and not nested.
  return "\\fB" + Roff(text) + "\\fR";
}

std::string Italic(std::string_view text) {
  return "\\fI" + Roff(text) + "\\fR";
}

// The option and its value as the page sets them: names in bold, what stands for a value in
// italics, the values listed in bold; `space` between the name and its value.
std::string Formatted(const CommandLineOption& option, std::string_view space) {
  std::string s = Bold(option.name);
  if (!option.TakesValue()) return s;
  s += space;
  // A named value wins over a list of values; only without one are the choices joined, as in `a|b`
  // with a roman bar.
  if (!option.value.empty()) return s + Italic(option.value);
  std::string names;
  for (const qx::OptionValue& v : option.values())
    names += (names.empty() ? "" : "|") + Bold(v.name);
  return s + names;
}

// Returns a pointer into the option table, or null when no option has that name.
const CommandLineOption* Find(std::string_view name) {
  for (const CommandLineOption& option : qx::CommandLineOptions()) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Tells Synopsis which options already stand in an earlier option's bracket. Options are compared
// by address, so `option` must be the table's own element: a copy would never match, and the loop
// would run on into later options. If A comes first and A and B exclude each other, A gives false
// and B gives true, so the pair is printed once, as `[A | B]`.
bool ExcludedByAnEarlier(const CommandLineOption& option) {
  for (const CommandLineOption& other : qx::CommandLineOptions()) {
    if (&other == &option) return false;
    if (other.excludes == option.name) return true;
  }
  return false;
}

std::string Synopsis() {
  // Each bracket is one word to roff (no-break spaces inside), so a line never breaks within.
  std::string s = ".SY quorvantix\\-demo\n";
  for (const CommandLineOption& option : qx::CommandLineOptions()) {
    if (ExcludedByAnEarlier(option)) continue;
    s += "[" + Formatted(option, "\\ ");
    if (const CommandLineOption* other =
            option.excludes.empty() ? nullptr : Find(option.excludes)) {
      s += "\\ |\\ " + Formatted(*other, "\\ ");
    }
    // The newline ends the bracket's input line; roff fills it as a word space, the place where
    // the synopsis may break.
    s += "]\n";
  }
  return s + ".YS\n";
}

std::string Options() {
  std::string s;
  for (const CommandLineOption& option : qx::CommandLineOptions()) {
    // `.TP` takes the next input line as the tag and what follows as its indented text, so the
    // short name, name and value must stay on one line.
    s += ".TP\n";
    if (!option.short_name.empty()) s += Bold(option.short_name) + ", ";
    s += Formatted(option, " ") + "\n" + Roff(qx::OptionDescription(option)) + "\n";
    const auto values = qx::DescribedValues(option);
    // Leaving here keeps an option without described values from opening an empty indented block.
    if (values.empty()) continue;
    // The values as a list of their own, without blank lines between them.
    s += ".RS\n.PD 0\n";
    for (const qx::OptionValue& v : values)
      s += ".TP\n" + Bold(v.name) + "\n" + Roff(v.help) + "\n";
    // `.PD` without an argument restores the normal spacing and `.RE` closes the `.RS`; without
    // them each later option would be set tighter and further in.
    s += ".PD\n.RE\n";
  }
  return s;
}

std::string KeyNames() {
  std::string s;
  for (std::string_view name : qx::KeyNames()) s += (s.empty() ? "" : ", ") + Bold(name);
  return s;
}

// Ends after the tag line, so the caller must append the meaning of the code directly after it.
std::string Code(int code) {
  return ".TP\n.B " + std::to_string(code) + "\n";
}

// Literals here are roff already, with hyphens escaped by hand, while text from the tables goes
// through Roff. Each section ends in a newline because a request such as `.SH` counts only at the
// start of a line.
std::string Page() {
  std::string s;
  s += ".\\\" The manual page of quorvantix-demo, written at build time from its options.\n";
  // QX_VERSION has to be a string literal, as it is joined to its neighbours at compile time. The
  // empty third argument is the date.
  s += ".TH QUORVANTIX\\-DEMO 1 \"\" \"Quorvantix " QX_VERSION "\" \"User Commands\"\n";
  s += ".SH NAME\nquorvantix\\-demo \\- a self\\-running tour of the Quorvantix text\\-mode "
       "windowing toolkit\n";
  s += ".SH SYNOPSIS\n" + Synopsis();
  s += ".SH DESCRIPTION\n"
       ".B quorvantix\\-demo\n"
       "boots an emulated IBM PC (memory, BIOS, video adapter, speaker) and plays the "
       "demonstration of the Quorvantix toolkit on it: windows with display effects, menus, "
       "masked data entry, sound effects, a colour\\-map editor and a window moved with the "
       "arrow keys.\n"
       ".PP\n"
       "The demonstration pauses between its steps: any key goes on, and Ctrl\\-C at a pause "
       "ends it. Every ending shows the closing notice.\n"
       ".PP\n"
       "The PC's screen is shown in the terminal, in a window of its own, or not at all "
       "(headless), where the keys come from a key script and the screens are written to "
       "files, for tests.\n";
  s += ".SH OPTIONS\n" + Options();
  // The limits come from the constants in the code, so the page follows when they change. The
  // shift by 20 turns bytes into whole MiB and drops any remainder: 1048576 gives 1.
  s += ".SH KEY SCRIPTS\n"
       "A key script, given with \\fB\\-\\-keys\\fR, is plain text: tokens separated by white "
       "space, \\fB#\\fR to the end of the line a comment. A token is a key name, or "
       "\\fB\"\\fR\\fItext\\fR\\fB\"\\fR, which types each character with its key on a US "
       "layout (inside it, \\fB\\e\"\\fR types a quote and \\fB\\e\\e\\fR a backslash). "
       "\\fITOKEN\\fR\\fB*\\fR\\fIN\\fR types a "
       "token N times, from 1 to " +
       std::to_string(qx::kMaxRepeat) +
       ". A key is typed when the program next waits for one with an empty keyboard buffer; "
       "\\fB+\\fR\\fIMS\\fR before a token types it ahead instead, MS milliseconds of clock "
       "time after the previous key, whatever the program is doing.\n"
       ".PP\n"
       "The key names: " +
       KeyNames() +
       ".\n"
       ".PP\n"
       "A script is read up to " +
       std::to_string(qx::kMaxKeyScriptBytes >> 20) + " MiB and types up to " +
       std::to_string(qx::kMaxScriptKeys) +
       " keys. A run that waits for a key when the script has none left dumps the screen and "
       "ends with exit status " +
       std::to_string(qx::kExitScriptExhausted) + ".\n";
  s += ".SH EXIT STATUS\n" + Code(0) +
       "The demonstration, the window or the sound ended as it does by itself.\n" +
       Code(qx::kExitBadCommandLine) +
       "A bad command line (the reason, and the usage when an option or its value is wrong), "
       "or a run that cannot start: a key script that cannot be read, an output that cannot "
       "be written, no terminal, no display.\n" +
       Code(qx::kExitScriptExhausted) +
       "A headless run waited for a key and its key script had none left.\n" +
       Code(qx::kExitWriteFailed) +
       "An output (a screen dump, the screenshot, the sound trace, the WAV file) could not be "
       "written during the run; the run went on to its end and named each file.\n";
  // `.BR` alternates bold and roman between its arguments, so the quoted comma and space form one
  // roman argument between bold names.
  s += ".SH ENVIRONMENT\n"
       ".TP\n.BR TERM \", \" COLORTERM\n"
       "The terminal front end's keys and, when \\fB\\-\\-colors\\fR is \\fBauto\\fR, its "
       "colours, with the terminfo entry found through \\fBTERMINFO\\fR, "
       "\\fBTERMINFO_DIRS\\fR and \\fI~/.terminfo\\fR.\n"
       ".TP\n.BR DISPLAY \", \" WAYLAND_DISPLAY \", \" SDL_VIDEODRIVER\n"
       "Where the window front end opens its window.\n";
  s += ".SH FILES\n"
       ".TP\n.I /dev/tty\n"
       "The terminal front end reads and writes the terminal itself, so standard output and "
       "standard error may be redirected.\n";
  s += ".SH SEE ALSO\n"
       ".BR xvfb\\-run (1),\n"
       ".BR tmux (1)\n";
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: write-man-page OUTPUT\n", stderr);
    return 2;
  }
  // The page is complete in memory before the file is written. On failure the reason is the last
  // entry of WriteFailures(), which must not be empty at that point.
  if (!qx::WriteWholeFile(argv[1], Page())) {
    std::fprintf(stderr, "write-man-page: cannot write %s: %s\n", argv[1],
                 qx::WriteFailures().back().reason.c_str());
    return 1;
  }
  return 0;
}
