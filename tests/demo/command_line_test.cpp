// The demo's command line, parsed in-process and through the program itself.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <quorvantix/demo/command_line.h>
#include <quorvantix/frontends/headless.h>
#include <quorvantix/frontends/terminal/colors.h>
#include <quorvantix/frontends/terminal/terminal_entry.h>
#include "support/file_text.h"
#include "tool_paths.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// ASSERT_EQ on the empty error comes before the field checks of the longer command lines: when
// parsing was refused, the fields would only add failures that hide the reason.
TEST(CommandLineTest, GoodOptionsFillTheMachineAndFrontEnd) {
  // The values have to fit one another as well as be known: 43 rows are taken with ega, while the
  // refusal table below turns down cga with 43 and ega with 50.
  const auto p =
      ParseCommandLine({"--frontend", "headless", "--adapter", "ega", "--rows", "43", "--machine",
                        "xt", "--heap", "65536", "--virtual-time", "--second-adapter", "mda"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.frontend.name, "headless");
  EXPECT_EQ(p.options.machine.adapter, AdapterKind::kEga);
  EXPECT_EQ(p.options.machine.second_adapter, AdapterKind::kMda);
  EXPECT_EQ(p.options.machine.rows, 43);
  EXPECT_EQ(p.options.machine.machine, MachineClass::kXt);
  EXPECT_EQ(p.options.machine.heap_bytes, 65536u);
  EXPECT_EQ(p.options.real_time, false);
  // Zero is a valid timeout and is stored as 0; the refusal table has -5 for the other side of
  // that limit.
  const auto t =
      ParseCommandLine({"--frontend", "terminal", "--colors", "256", "--esc-timeout", "0"});
  ASSERT_EQ(t.error, "");
  EXPECT_EQ(t.options.frontend.colors, ColorMode::kIndexed256);
  EXPECT_EQ(t.options.frontend.own.Get<TerminalChoices>().esc_timeout_ms, 0u);
  // "auto" is stored as no value at all, so code that reads colors has to handle the empty
  // optional.
  EXPECT_EQ(ParseCommandLine({"--colors", "auto"}).options.frontend.colors, std::nullopt);
  // No front end is named here, yet the terminal's choices can still be read and hold their
  // default.
  EXPECT_EQ(ParseCommandLine({}).options.frontend.own.Get<TerminalChoices>().graphics,
            GraphicsChoice::kAuto);
  EXPECT_EQ(ParseCommandLine({"--graphics", "sixel"})
                .options.frontend.own.Get<TerminalChoices>()
                .graphics,
            GraphicsChoice::kSixel);
  EXPECT_EQ(ParseCommandLine({"--graphics", "blocks"})
                .options.frontend.own.Get<TerminalChoices>()
                .graphics,
            GraphicsChoice::kBlocks);
  // The recordings: the cast in the screen's rows and the colours asked for.
  const auto r = ParseCommandLine({"--frontend", "headless", "--rows", "50", "--colors", "16",
                                   "--gif", "/tmp/a.gif", "--gif-scale", "3", "--cast",
                                   "/tmp/a.cast", "--screenshot", "/tmp/shot.PNG"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.frontend.recording.gif, fs::path("/tmp/a.gif"));
  EXPECT_EQ(r.options.frontend.recording.gif_scale, 3u);
  EXPECT_EQ(r.options.frontend.recording.cast, fs::path("/tmp/a.cast"));
  // No option sets the cast's rows or colours directly: the 50 comes from --rows and the 16
  // colours from --colors.
  EXPECT_EQ(r.options.frontend.recording.cast_rows, 50u);
  EXPECT_EQ(r.options.frontend.recording.cast_colors, ColorMode::kAnsi16);
  // With no --colors on the line, the cast gets true colour.
  EXPECT_EQ(ParseCommandLine({"--frontend", "headless", "--cast", "/tmp/a.cast"})
                .options.frontend.recording.cast_colors,
            ColorMode::kTrueColor);
}

// A folder and a plain file of the test's own, to name paths that cannot be made or written.
class CommandLineFilesTest : public ::testing::Test {
 protected:
  // The process id keeps parallel test processes apart and the test's name keeps the tests of one
  // process apart. Whatever an interrupted run left under the same name is removed first, so each
  // test starts with an empty folder plus the one plain file.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qx-cli-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The unnamed stream is closed at the end of this statement, so the file is complete before a
    // test uses it.
    std::ofstream(File()) << "not a folder\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Dir() const { return dir_.string(); }
  std::string File() const { return (dir_ / "plain").string(); }
  // A path under the plain file: nothing can be made there.
  std::string Under() const { return File() + "/x"; }
  // Empty until SetUp has run. Dir, File and Under build on it, so the case tables that use them
  // are made inside the test bodies.
  fs::path dir_;
};

TEST_F(CommandLineFilesTest, BadOptionsAndValuesAreRefusedWithAReason) {
  // The words are any part of the expected message, so a row can give just the part that tells its
  // reason from the others.
  struct Case {
    std::vector<std::string> args;
    std::string words;
    bool usage;  // the usage is shown for what was typed wrong, not for a file that fails
  };
  // Shared by the four --show-window rows, so that a change to the library's window numbers is
  // made once here.
  const std::string windows = "(the library's windows are 1-84, 101-111, 121 and 122)";
  // Some rows pin down more than one refusal. 18446744073709551616 is 2^64, one more than 64 bits
  // can hold, and must be reported as typed, not wrapped round to window 0. A --gif-scale of 9
  // without --gif is refused for its range, while 2 is refused for the missing --gif, so the range
  // is reported first. The pair --real-time and --virtual-time is tried in both orders.
  const std::vector<Case> cases{
      {{"--bogus"}, "unknown option '--bogus'", true},
      {{"--adapter", "tandy"}, "unknown adapter 'tandy'", true},
      {{"--adapter"}, "needs a value", true},
      {{"--rows", "30"}, "25, 43 or 50", true},
      {{"--adapter", "cga", "--rows", "43"}, "no 43-line", true},
      {{"--adapter", "ega", "--rows", "50"}, "no 50-line", true},
      {{"--machine", "ps2"}, "unknown machine", true},
      {{"--heap", "lots"}, "number of bytes", true},
      {{"--heap", "10"}, "heap must be", true},
      {{"--frontend", "tv"}, "unknown front end", true},
      {{"--adapter", "vga", "--second-adapter", "ega"}, "second adapter", true},
      {{"--colors", "sepia"}, "unknown colours 'sepia'", true},
      {{"--graphics", "ascii"},
       "unknown graphics 'ascii' (auto, kitty, sixel, blocks, quadrants or sextants)",
       true},
      {{"--esc-timeout", "-5"}, "needs milliseconds", true},
      {{"--play-sound", "Kaboom"}, "unknown sound 'Kaboom'", true},
      {{"--real-time", "--virtual-time"},
       "--real-time and --virtual-time exclude each other",
       true},
      {{"--virtual-time", "--real-time"},
       "--real-time and --virtual-time exclude each other",
       true},
      {{"--frontend", "terminal", "--keys", File()},
       "--keys is for headless runs (--frontend headless); the terminal front end takes its keys",
       true},
      {{"--frontend", "window", "--keys", File()}, "the window front end takes its keys", true},
      {{"--frontend", "headless", "--fullscreen"},
       "--fullscreen is for the window front end (--frontend window)",
       true},
      {{"--frontend", "window", "--dump-dir", Dir()},
       "--dump-dir is for the headless and terminal",
       true},
      {{"--show-window", "300"}, "--show-window: the library has no window 300 " + windows, true},
      {{"--show-window", "-1"}, "has no window -1 " + windows, true},
      {{"--show-window", "18446744073709551616"},
       "has no window 18446744073709551616 " + windows,
       true},
      {{"--show-window", "seven"}, "--show-window needs a window number " + windows, true},
      {{"--frontend", "headless", "--keys", "/nonexistent/keys"},
       "cannot read key script '/nonexistent/keys': No such file or directory",
       false},
      {{"--frontend", "headless", "--keys", Dir()},
       "cannot read key script '" + Dir() + "': it is a folder",
       false},
      {{"--frontend", "headless", "--dump-dir", Under()},
       "cannot create dump folder '" + Under() + "'",
       false},
      {{"--frontend", "headless", "--dump-dir", "/proc/self"},
       "cannot write in dump folder '/proc/self'",
       false},
      {{"--sound-trace", Under()},
       "cannot write sound trace '" + Under() + "': Not a directory",
       false},
      {{"--wav", Dir()}, "cannot write WAV file '" + Dir() + "': it is a folder", false},
      {{"--frontend", "window", "--screenshot", Under()},
       "cannot write screenshot '" + Under() + "'",
       false},
      {{"--frontend", "headless", "--screenshot", File() + ".bmp"},
       "--screenshot writes a BMP file only from the window front end",
       true},
      {{"--frontend", "headless", "--record-keys", File()},
       "--record-keys is for the terminal and window front ends",
       true},
      {{"--gif", File(), "--gif-scale", "0"}, "--gif-scale needs a whole number from 1 to 8", true},
      {{"--gif-scale", "9"}, "--gif-scale needs a whole number from 1 to 8", true},
      {{"--gif-scale", "2"}, "--gif-scale is for a --gif recording", true},
      {{"--frontend", "headless", "--gif", Dir()},
       "cannot write GIF recording '" + Dir() + "': it is a folder",
       false},
      {{"--frontend", "headless", "--cast", Under()}, "cannot write cast recording", false},
      {{"--frontend", "terminal", "--record-keys", Under()}, "cannot write key recording", false},
  };
  // The checks are EXPECTs, so one wrong row does not hide the rest. The failure text prints
  // args[0], so a row needs at least one argument.
  for (const Case& c : cases) {
    const auto p = ParseCommandLine(c.args);
    // A command line that is wrongly accepted fails here too: its error is empty, and the row's
    // words cannot be found in it.
    EXPECT_NE(p.error.find(c.words), std::string::npos) << c.args[0] << ": " << p.error;
    EXPECT_EQ(p.show_usage, c.usage) << c.args[0] << ": " << p.error;
  }
}

// Runs the demo program with `args`, standard input from `input`, in the environment `env`
// changes (as env(1) takes them); returns the exit code.
int RunDemo(const std::string& args, const std::string& input, std::string* err = nullptr,
            const std::string& env = "") {
  // Tests run in parallel processes: every call gets files of its own.
  static int calls = 0;
  // The process id separates parallel processes and the counter separates calls within one: the
  // first two calls of process 1234 get the tags 1234-1 and 1234-2.
  const std::string tag = std::to_string(getpid()) + "-" + std::to_string(++calls);
  const fs::path in = fs::temp_directory_path() / ("qx-demo-stdin-" + tag);
  const fs::path errf = fs::temp_directory_path() / ("qx-demo-stderr-" + tag);
  // The input is written and the file closed before the shell opens it for reading.
  std::ofstream(in) << input;
  // The shell splits args at its spaces, which is how one string carries several options; a path
  // inside it must therefore contain no spaces or shell characters. Standard output is dropped and
  // only standard error is kept for the caller.
  const std::string cmd = (env.empty() ? "" : "env " + env + " ") + QX_DEMO_BINARY + " " + args +
                          " < " + in.string() + " > /dev/null 2> " + errf.string();
  // This gives a wait status, not the exit code; the return line below unpacks it.
  const int status = std::system(cmd.c_str());
  // The text has to be read before the file is removed. Callers that check only the exit code
  // leave err null.
  if (err) {
    std::ifstream e(errf);
    std::ostringstream s;
    // If the program said nothing, this inserts no characters and marks the stream as failed, but
    // str() still gives the empty string.
    s << e.rdbuf();
    *err = s.str();
  }
  fs::remove(in);
  fs::remove(errf);
  // A shell that did not exit normally gives -1, a value no test expects, so it cannot pass for a
  // real exit code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// CtrlC is the script's only key, so the run has one key wait and the dump folder's contents can
// be counted exactly.
TEST(DemoProgramTest, OneKeyScriptEndsWithZeroAndWritesTheDump) {
  const fs::path dir = fs::temp_directory_path() / ("qx-demo-onekey-" + std::to_string(getpid()));
  // The folder is removed but not made again: the program has to create it for --dump-dir.
  fs::remove_all(dir);
  // Ctrl-C at the first key wait ends the demonstration.
  EXPECT_EQ(RunDemo("--frontend headless --keys - --dump-dir " + dir.string(), "CtrlC\n"), 0);
  std::ifstream dump(dir / "0001.txt");
  std::string head;
  std::getline(dump, head);
  // rfind with position 0 tests whether the line starts with these words. The cursor's place comes
  // after them and is left open.
  EXPECT_EQ(head.rfind("mode 3  cols 80  rows 25  cursor ", 0), 0u) << head;
  // The first key wait and the end of the program each leave a text and a picture, which makes the
  // four files counted below.
  EXPECT_TRUE(fs::exists(dir / "final.txt"));
  EXPECT_TRUE(fs::exists(dir / "0001.png"));
  EXPECT_TRUE(fs::exists(dir / "final.png"));
  // Nothing else: no file of the check that the folder can be written, no half-written dump.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4);
}

TEST(DemoProgramTest, TooSmallAHeapEndsWithTheErrorReportAndTheNotice) {
  const fs::path dir =
      fs::temp_directory_path() / ("qx-demo-smallheap-" + std::to_string(getpid()));
  fs::remove_all(dir);
  // Every wait of the demo gets a key (End, Enter and Esc in turn also leave the forms and the
  // sound menu); the colour-map editor cannot have its working copy.
  std::string keys;
  // Twenty rounds of three keys make 60. If they did not suffice, the program would exit with 3
  // for an exhausted script, not with the 0 expected below.
  for (int i = 0; i < 20; ++i) keys += "End Enter Esc\n";
  EXPECT_EQ(RunDemo("--frontend headless --heap 10000 --keys - --dump-dir " + dir.string(), keys),
            0);
  // The test does not fix at which wait the error report appears, so every file in the folder is
  // searched.
  bool reported = false;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // The pictures are opened as well; read as text, they simply do not match.
    std::ifstream in(entry.path());
    std::string line;
    // The first line of a text dump is the header with mode, columns and rows. The second read
    // replaces it with the screen's top row, where the report stands.
    std::getline(in, line);
    std::getline(in, line);
    // The folder is listed in no particular order, so a match found in one file must survive the
    // files read after it.
    reported = reported || line.rfind("Windowing error 92 occurred", 0) == 0;
  }
  EXPECT_TRUE(reported);
  const std::string all = FileText(dir / "final.txt");
  EXPECT_NE(all.find("Thank you for watching!"), std::string::npos);
}

TEST(DemoProgramTest, ExitCodesForBadCommandLinesAndExhaustedScripts) {
  std::string err;
  // Exit code 2 covers a refused command line and, further down, a key script that cannot be
  // parsed; only the first is checked here for the usage.
  EXPECT_EQ(RunDemo("--frontend headless --rows 44", "", &err), 2);
  EXPECT_NE(err.find("rows"), std::string::npos);
  EXPECT_NE(err.find("usage:"), std::string::npos);
  // Columns count from 1: "Enter" takes 1 to 5 and the space 6, so "Nope" starts at 7.
  EXPECT_EQ(RunDemo("--frontend headless --keys -", "Enter Nope\n", &err), 2);
  EXPECT_NE(err.find("line 1, column 7: unknown key 'Nope'"), std::string::npos) << err;
  // A script with only a comment is valid but holds no keys, so the run starts and ends with 3 at
  // its first wait, not with 2.
  EXPECT_EQ(RunDemo("--frontend headless --keys -", "# nothing\n"), 3);
  // Neither option needs a front end or a key: the input is empty and the code is still 0.
  EXPECT_EQ(RunDemo("--help", ""), 0);
  EXPECT_EQ(RunDemo("--version", ""), 0);
}

TEST_F(CommandLineFilesTest, EveryFailureIsSaidOnStandardErrorWithItsExitCode) {
  // A dump folder in which the first dump cannot be put: a folder holds its name.
  const fs::path blocked = dir_ / "blocked";
  // This makes both the folder and a folder inside it named like the first dump. The dump folder
  // itself is usable, so the failure comes only when the dump is written and gives 4, not 2.
  fs::create_directories(blocked / "0001.txt");
  struct Case {
    // The args and input go to RunDemo as they stand; env, which defaults to empty, is set only by
    // the row that takes the display variables away.
    std::string args, input;
    int exit_code;
    std::string words;
    bool usage;
    std::string env = "";
  };
  // The codes follow the moment of failure: 2 before the run starts, 3 when the program waits and
  // no key is left, 4 when an output cannot be written. For "Enter*18446744073709551616" the
  // column is 6, the place of the star. A single "Enter" serves wait 1, so the script runs out at
  // wait 2. /dev/zero never ends, which tests the size limit, and /dev/full opens normally but
  // refuses every write with "No space left on device".
  const std::vector<Case> cases{
      {"--frontend headless --keys /dev/zero", "", 2,
       "quorvantix-demo: cannot read key script '/dev/zero': it is larger than 16 MiB\n", false},
      {"--frontend headless --keys " + Dir(), "", 2, "it is a folder\n", false},
      {"--frontend headless --keys -", "Enter*18446744073709551616\n", 2,
       "line 1, column 6: repeat count must be from 1 to 100000\n", false},
      {"--frontend headless --keys -", "Enter \x1b[?1049h\x1b[31mRED\n", 2,
       "line 1, column 7: unknown key '\\x1b[?1049h\\x1b[31mRED'\n", false},
      // NOLINTNEXTLINE(bugprone-string-constructor): longer than any key name, on purpose
      {"--frontend headless --keys -", std::string(10'000'000, 'A'), 2,
       "unknown key '" + std::string(200, 'A') + "... (10000000 bytes)'\n", false},
      {"--keys " + File() + " --frontend terminal", "", 2, "--keys is for headless runs", true},
      {"--frontend headless --real-time --virtual-time", "", 2, "exclude each other", true},
      {"--frontend headless --show-window 300", "", 2,
       "(the library's windows are 1-84, 101-111, 121 and 122)\n", true},
      {"--frontend window", "", 2, "quorvantix-demo: ", false, "-u DISPLAY -u WAYLAND_DISPLAY"},
      {"--frontend headless --sound-trace " + Under(), "", 2, "cannot write sound trace", false},
      {"--frontend headless --dump-dir /proc/self", "", 2, "cannot write in dump folder", false},
      {"--frontend headless --keys -", "Enter\n", 3,
       "quorvantix-demo: the key script ran out at wait 2: the program waited for a key and the "
       "script had none left\n",
       false},
      {"--frontend headless", "", 3,
       "ran out at wait 1: the program waited for a key and no key "
       "script was given (--keys)\n",
       false},
      {"--frontend headless --keys - --wav /dev/full", "CtrlC\n", 4,
       "quorvantix-demo: cannot write '/dev/full': No space left on device\n", false},
      {"--frontend headless --keys - --sound-trace /dev/full", "CtrlC\n", 4,
       "quorvantix-demo: cannot write '/dev/full': No space left on device\n", false},
      {"--frontend headless --keys - --dump-dir " + blocked.string(), "CtrlC\n", 4,
       "cannot write '" + (blocked / "0001.txt").string() + "': Is a directory\n", false},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(RunDemo(c.args, c.input, &err, c.env), c.exit_code) << c.args << "\n" << err;
    EXPECT_NE(err.find(c.words), std::string::npos) << c.args << "\n" << err;
    // Compared in both directions: the usage must appear for a mistyped command line and must be
    // absent when a file, a script or a display is at fault.
    EXPECT_EQ(err.find("usage:") != std::string::npos, c.usage) << c.args << "\n" << err;
    // What the user gave is never sent raw to the terminal, and never at length.
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << c.args;
    // The limit also holds for the rows that print the usage, so the message and the usage
    // together must stay below 1500 bytes. The script of ten million letters shows why: only 200
    // of them may be quoted.
    EXPECT_LT(err.size(), 1500u) << c.args;
  }
}

// What a shell command writes to standard output.
std::string Output(const std::string& command) {
  // Standard error is not collected unless the command redirects it. A command that cannot be
  // started gives the empty string, just like one that prints nothing.
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    std::array<char, 4096> buf;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // The command's exit status is dropped; callers judge by the text alone.
    pclose(p);
  }
  return out;
}

// Text with each run of white space made one space: what a reader sees of a wrapped paragraph.
std::string Words(std::string_view text) {
  std::string out;
  for (char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\t';
    // Skips white space at the start and after a space already written, so "  a \n  b\n" becomes
    // "a b ", whose last space is taken off below.
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  // The loop never writes two spaces in a row, so removing one is enough.
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // Blank lines inside the text are kept, but a final newline adds none: "a\n\nb\n" gives "a", ""
  // and "b".
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The usage names every option, and each option has its entry: its synopsis alone on a line,
// then what it does and, for an option of a few values, a line for each with what it gives.
TEST(CommandLineHelpTest, HelpExplainsEveryOptionAndItsValues) {
  const std::string help = Output(std::string(QX_DEMO_BINARY) + " --help");
  const std::size_t options_at = help.find("\nOptions:\n");
  // Has to stop the test here: the substr that cuts out the entries would throw if the heading
  // were not found.
  ASSERT_NE(options_at, std::string::npos) << help;
  // Collapsed to single spaces, so that an option still matches when the usage is wrapped between
  // a bar and its name.
  const std::string usage = Words(help.substr(0, options_at));
  const std::vector<std::string> lines = Lines(help.substr(options_at));
  for (const CommandLineOption& option : CommandLineOptions()) {
    // An option stands in the usage either first inside a bracket or after a bar, as an
    // alternative to another.
    const std::string name(option.name);
    EXPECT_TRUE(usage.find("[" + name) != std::string::npos ||
                usage.find("| " + name) != std::string::npos)
        << name << " is not in the usage: " << usage;
    // An empty text is found in any string, so a missing explanation needs a check of its own.
    ASSERT_FALSE(Words(option.help).empty()) << name;
    // The whole line must match, two leading spaces included, so a synopsis mentioned within a
    // sentence does not count as the entry.
    auto entry = std::find(lines.begin(), lines.end(), "  " + OptionSynopsis(option));
    ASSERT_NE(entry, lines.end()) << name << " has no entry:\n" << help;
    std::string text;  // the entry's lines, up to the next option's
    // Text within an entry is indented by at least four spaces and a synopsis by two, so the next
    // option or a blank line ends the entry.
    for (auto line = entry + 1; line != lines.end() && line->starts_with("    "); ++line) {
      text += *line + "\n";
    }
    EXPECT_NE(Words(text).find(Words(OptionDescription(option))), std::string::npos)
        << name << ":\n"
        << text;
    // Collapsing the white space also removes any padding that lines up the values, so one space
    // between name and explanation is enough to compare.
    for (const OptionValue& value : DescribedValues(option)) {
      EXPECT_NE(Words(text).find(value.name + " " + Words(value.help)), std::string::npos)
          << name << " " << value.name << ":\n"
          << text;
    }
  }
}

// A value the help offers is one the program takes.
TEST(CommandLineHelpTest, EveryValueTheHelpListsIsTaken) {
  for (const CommandLineOption& option : CommandLineOptions()) {
    // Options without a list of values have no function here to call, so they are skipped.
    if (!option.values) continue;
    for (const OptionValue& value : option.values()) {
      // Each value is tried with its option alone, so it must be accepted without help from any
      // other option.
      const auto p = ParseOptions({std::string(option.name), value.name});
      EXPECT_EQ(p.error, "") << option.name << " " << value.name;
    }
  }
}

std::string ManPage() {
  std::ifstream in(QX_MAN_PAGE);
  std::ostringstream s;
  // A page that cannot be opened comes back empty, which the first test below reports together
  // with its path.
  s << in.rdbuf();
  return s.str();
}

// As roff writes an option's name: every hyphen escaped, so that it is set as one.
std::string RoffName(std::string_view name) {
  std::string out;
  // Both branches build a string so that they share one type. For example, "--gif-scale" becomes
  // "\-\-gif\-scale".
  for (char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

TEST(ManPageTest, HasTheSectionsInOrderAndAnEntryForEveryOption) {
  const std::string page = ManPage();
  ASSERT_FALSE(page.empty()) << QX_MAN_PAGE;
  // The newline in front ties the match to the start of a line; it also means the title cannot be
  // the very first line of the page.
  EXPECT_NE(page.find("\n.TH QUORVANTIX\\-DEMO 1 "), std::string::npos);
  std::size_t at = 0;
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEY SCRIPTS",
                              "EXIT STATUS", "ENVIRONMENT", "FILES", "SEE ALSO"}) {
    // Each search starts at the section found before, so a heading that stands too early is
    // reported as missing.
    const std::size_t found = page.find("\n.SH " + std::string(section) + "\n", at);
    EXPECT_NE(found, std::string::npos) << section << " missing or out of order";
    // After a miss the position stays where it was. Moving it to npos would make every later
    // section fail as well.
    if (found != std::string::npos) at = found;
  }
  const std::size_t options_at = page.find("\n.SH OPTIONS\n");
  ASSERT_NE(options_at, std::string::npos);
  // Only the OPTIONS section is searched, since option names may also appear in the synopsis or
  // the examples. If the next heading were missing, the length would run past the end and substr
  // would take the rest of the page.
  const std::string options =
      page.substr(options_at, page.find("\n.SH KEY SCRIPTS\n", options_at) - options_at);
  for (const CommandLineOption& option : CommandLineOptions()) {
    // Each entry is a tagged paragraph whose tag names the option.
    EXPECT_NE(options.find("\\fB" + RoffName(option.name) + "\\fR"), std::string::npos)
        << option.name;
  }
}

// The page as man shows it: no warning from the formatter, and every option's entry readable.
TEST(ManPageTest, RendersWithoutWarningsAndShowsEveryOption) {
  // The shell prints where groff is, or nothing if it is not installed; the test is then skipped,
  // not failed.
  if (Output("command -v groff").empty()) GTEST_SKIP() << "groff is not installed";
  const std::string page = QX_MAN_PAGE;
  // The -z option suppresses the formatted page and 2>&1 brings in standard error, so whatever is
  // collected is a complaint.
  const std::string warnings = Output("groff -man -Tutf8 -ww -z " + page + " 2>&1");
  EXPECT_EQ(warnings, "");
  // Plain text (no bold or underline), words not hyphenated at line ends; the typographic
  // minus, hyphen and quote some formatters set are read as the characters typed.
  std::string shown = Output("groff -man -Tutf8 -rHY=0 -P-c -P-b -P-u " + page);
  for (const auto& [typeset, typed] :
       {std::pair<std::string, std::string>{"\u2212", "-"}, {"\u2010", "-"}, {"\u2019", "'"}}) {
    // Each typeset sign is three bytes in UTF-8 and becomes one. The loop ends because the
    // replacement never contains the sign searched for.
    for (std::size_t i; (i = shown.find(typeset)) != std::string::npos;) {
      shown.replace(i, typeset.size(), typed);
    }
  }
  // Two views of the same page: lines, to see that a tag stands alone on its line, and running
  // words, to find descriptions that wrap over several lines.
  const std::vector<std::string> lines = Lines(shown);
  const std::string text = Words(shown);
  for (const CommandLineOption& option : CommandLineOptions()) {
    const std::string tag = Words(OptionSynopsis(option));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& line) { return Words(line) == tag; }))
        << tag << " has no entry";
    EXPECT_NE(text.find(Words(OptionDescription(option))), std::string::npos) << tag;
    for (const OptionValue& value : DescribedValues(option)) {
      EXPECT_NE(text.find(value.name + " " + Words(value.help)), std::string::npos)
          << tag << " " << value.name;
    }
  }
  // The constants come from the program's headers, so a changed code that the page does not follow
  // fails here.
  for (const int code : {0, kExitBadCommandLine, kExitScriptExhausted, kExitWriteFailed}) {
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& line) {
                              // The space after the number keeps a code such as 2 from matching a
                              // line that starts with 25.
                              return Words(line).starts_with(std::to_string(code) + " ");
                            }))
        << "exit status " << code;
  }
}

}  // namespace
}  // namespace qx::test
