// The terminal front end in a real terminal: tmux runs the program in a pane larger than the
// PC screen, keys are typed with send-keys, and at each key wait the pane (read back through
// libvterm, colours included) must show what a headless run shows at the same wait. After
// the end, however it comes, the terminal's modes are the ones it had before (stty -g).
#include <gtest/gtest.h>

#if defined(QX_HAVE_VTERM)

#include <signal.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <quorvantix/frontends/headless.h>
#include <quorvantix/frontends/screen_dumps.h>
#include <quorvantix/frontends/terminal/terminal_frontend.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/platform/cp437.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/pc_palette.h>
#include <quorvantix/platform/runtime.h>
#include "support/bios_keys.h"
#include "support/file_text.h"
#include "support/machine_fixture.h"
#include "support/tmux.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr unsigned kPaneCols = 100, kPaneRows = 30;

fs::path TempDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("qx-tmux-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

// A tmux server of the test's own with one pane running `script` under sh.
class TmuxPane {
 public:
  TmuxPane(const std::string& script, const fs::path& dir)
      : server_("test-" + dir.filename().string(), "sh -c " + ShellQuote(script), kPaneCols,
                kPaneRows) {}
  std::string Tmux(const std::string& args) const { return server_.Tmux(args); }
  void Keys(const std::string& keys) const { Tmux("send-keys -t 0 " + keys); }
  std::string Capture() const { return Tmux("capture-pane -p -e -N -t 0"); }
  std::string Format(const std::string& f) const {
    std::string s = Tmux("display -p -t 0 " + ShellQuote(f));
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }

 private:
  TmuxServer server_;
};

// Keys go to the pane as soon as it shows what the test waits for (WaitFor), never after a
// fixed sleep: ExpectPaneShows waits for the program's dump of a key wait and then for the pane
// to show that screen, and PaneLeft waits for the pane to show something else than a screen it
// showed.

// A file the pane's shell writes in one line: there, and the line complete.
bool Written(const fs::path& p) {
  const std::string s = FileText(p);
  return !s.empty() && s.back() == '\n';
}

struct Dump {
  unsigned cols = 0, rows = 0, cursor_col = 0, cursor_row = 0, cursor_start = 0;
  std::vector<std::vector<char32_t>> chars;
  std::vector<std::vector<std::uint8_t>> attrs;
};

Dump ParseDump(const std::string& text) {
  Dump d;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  unsigned mode = 0, end = 0;
  std::sscanf(line.c_str(), "mode %u  cols %u  rows %u  cursor %u %u %u %u", &mode, &d.cols,
              &d.rows, &d.cursor_col, &d.cursor_row, &d.cursor_start, &end);
  for (unsigned r = 0; r < d.rows && std::getline(in, line); ++r) {
    std::vector<char32_t> row;
    std::size_t pos = 0;
    while (pos < line.size())
      if (auto c = NextUtf8(line, pos)) row.push_back(*c);
    d.chars.push_back(row);
  }
  std::getline(in, line);
  for (unsigned r = 0; r < d.rows && std::getline(in, line); ++r) {
    std::vector<std::uint8_t> row;
    for (std::size_t i = 0; i + 1 < line.size(); i += 2)
      row.push_back(static_cast<std::uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
    d.attrs.push_back(row);
  }
  return d;
}

std::uint32_t RgbOf(VTermScreen* screen, VTermColor c) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return 0xFFFFFFFF;
  vterm_screen_convert_color_to_rgb(screen, &c);
  return static_cast<std::uint32_t>(c.rgb.red << 16 | c.rgb.green << 8 | c.rgb.blue);
}

// Empty when the pane shows the dump's screen centred (blinking cells in either phase),
// else what differs.
std::string ComparePane(const TmuxPane& pane, const Dump& want) {
  std::string captured = pane.Capture();
  if (!captured.empty() && captured.back() == '\n') captured.pop_back();  // or the screen scrolls
  std::string crlf;
  for (char c : captured) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  VTerm* vt = vterm_new(kPaneRows, kPaneCols);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  vterm_input_write(vt, crlf.data(), crlf.size());
  const unsigned left = (kPaneCols - want.cols) / 2, top = (kPaneRows - want.rows) / 2;
  std::string problems;
  for (unsigned r = 0; r < want.rows && problems.size() < 400; ++r) {
    for (unsigned c = 0; c < want.cols && problems.size() < 400; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{static_cast<int>(top + r), static_cast<int>(left + c)},
                            &cell);
      const char32_t glyph = cell.chars[0] ? static_cast<char32_t>(cell.chars[0]) : U' ';
      const std::uint8_t a = want.attrs[r][c];
      const std::uint32_t fg = RgbOf(screen, cell.fg), bg = RgbOf(screen, cell.bg);
      const std::uint32_t want_bg = kPcPalette[(a >> 4) & 7];
      const bool shown = glyph == want.chars[r][c] && fg == kPcPalette[a & 15] && bg == want_bg;
      const bool hidden = (a & 0x80) && glyph == U' ' && fg == want_bg && bg == want_bg;
      if (!shown && !hidden) {
        char b[128];
        std::snprintf(b, sizeof b, "  cell %u,%u: U+%04X %06X on %06X, want U+%04X attr %02X\n",
                      c + 1, r + 1, static_cast<unsigned>(glyph), fg, bg,
                      static_cast<unsigned>(want.chars[r][c]), a);
        problems += b;
      }
    }
  }
  vterm_free(vt);
  if (want.cursor_start < 32) {
    const std::string at = pane.Format("#{cursor_x} #{cursor_y} #{cursor_flag}");
    const std::string expect = std::to_string(left + want.cursor_col - 1) + " " +
                               std::to_string(top + want.cursor_row - 1) + " 1";
    if (at != expect) problems += "  cursor " + at + ", want " + expect + "\n";
  } else if (pane.Format("#{cursor_flag}") != "0") {
    problems += "  the cursor shows, but the PC's is hidden\n";
  }
  return problems;
}

// The pane must come to show dump `name` of the headless run.
void ExpectPaneShows(const TmuxPane& pane, const fs::path& term_dumps, const fs::path& headless,
                     const std::string& name) {
  SCOPED_TRACE("wait " + name);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(term_dumps / name); }))
      << "the program never reached this wait; the pane shows:\n"
      << pane.Tmux("capture-pane -p -t 0");
  ASSERT_TRUE(fs::exists(headless / name));
  const std::string want_text = FileText(headless / name);
  EXPECT_EQ(FileText(term_dumps / name), want_text) << "the same wait, another screen";
  const Dump want = ParseDump(want_text);
  std::string problems;
  WaitFor([&] { return (problems = ComparePane(pane, want)).empty(); }, 3s);
  EXPECT_EQ(problems, "") << "the pane differs from the headless screen";
}

// The pane has come to show anything but `shown` (a capture-pane -p of it): the program has
// gone on from the screen it showed.
bool PaneLeft(const TmuxPane& pane, const std::string& shown, std::chrono::milliseconds limit) {
  return WaitFor([&] { return pane.Tmux("capture-pane -p -t 0") != shown; }, limit);
}

// The program both runs use for richer screens than the demo's start: every glyph and
// attribute, a framed box, each key read written on the screen, several cursor shapes.
void PaneProgram() {
  for (unsigned i = 0; i < 80 * 25; ++i) {
    Mem().Write16(0xB8000 + i * 2, static_cast<std::uint16_t>((i * 7 & 0xFF) << 8 | (i & 0xFF)));
  }
  Registers r{};
  r.set_ah(0x01);
  r.cx = 0x0607;
  Intr(0x10, r);
  unsigned row = 3;
  for (int n = 0; n < 4; ++n) {
    std::uint8_t scan = 0, ch = 0;
    ReadKb(scan, ch);
    Window(20, 5, 60, 15);
    TextAttr = 0x1F;
    if (n == 0) ClrScr();
    GotoXY(3, row++);
    char text[64];
    std::snprintf(text, sizeof text, "key %d: scan %02X char %02X shift %02X", n + 1, scan, ch,
                  Machine::Current().keyboard().Flags() & 0x0F);
    Write(text);
    r = {};
    r.set_ah(0x01);
    r.cx = n % 2 ? 0x0007 : 0x0C0D;
    Intr(0x10, r);
  }
}

constexpr const char* kPaneKeys = "\"x\" ShiftUp F1 CtrlC";  // and as tmux names them:
constexpr std::array<const char*, 4> kTmuxKeys{"x", "S-Up", "F1", "C-c"};

// Runs PaneProgram headless with the same keys and returns its dumps.
fs::path HeadlessDumps(const std::string& name) {
  const fs::path dir = TempDir(name + "-headless");
  auto parsed = ParseKeyScript(kPaneKeys);
  EXPECT_FALSE(parsed.error);
  Machine::Boot({}, HeadlessDumpingTo(parsed.keys, dir));
  EXPECT_EQ(RunProgram(PaneProgram), 0);
  return dir;
}

std::string ChildScript(const fs::path& dir, const std::string& command) {
  return "ulimit -c 0; cd " + ShellQuote(dir.string()) +
         "; stty -g > before; echo $$ > shell; COLORTERM=truecolor TERM=tmux-256color " + command +
         "; echo $? > code; stty -g > after; sleep 60";
}

bool HaveTmux() {
  return std::system("tmux -V >/dev/null 2>&1") == 0;
}

// The demo in virtual time (its delays take no time) up to its first key wait, where Ctrl-C
// ends it with the closing notice, which stays on the terminal after the end.
TEST(TmuxTest, TheDemoInAPaneShowsWhatAHeadlessRunShowsAndLeavesTheModesAsTheyWere) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed (scripts/packages.extra lists it)";
  const fs::path dir = TempDir("demo");
  const fs::path headless = dir / "headless", term = dir / "term";
  fs::create_directories(headless);
  fs::create_directories(term);
  std::ofstream(dir / "keys") << "CtrlC\n";
  ASSERT_EQ(std::system((std::string(QX_DEMO_BINARY) + " --frontend headless --keys " +
                         ShellQuote((dir / "keys").string()) + " --dump-dir " +
                         ShellQuote(headless.string()) + " >/dev/null 2>&1")
                            .c_str()),
            0);
  TmuxPane pane(ChildScript(dir, std::string(QX_DEMO_BINARY) +
                                     " --frontend terminal --virtual-time --dump-dir " +
                                     ShellQuote(term.string())),
                dir);
  ExpectPaneShows(pane, term, headless, "0001.txt");
  EXPECT_EQ(pane.Format("#{alternate_on}"), "1");
  pane.Keys("C-c");
  ASSERT_TRUE(WaitFor([&] { return Written(dir / "after"); }));
  EXPECT_EQ(FileText(dir / "code"), "0\n");
  EXPECT_EQ(FileText(dir / "after"), FileText(dir / "before"));
  EXPECT_EQ(pane.Format("#{alternate_on}"), "0");
  const std::string final_screen = FileText(headless / "final.txt");
  EXPECT_EQ(FileText(term / "final.txt"), final_screen);
  // The last screen's text is left in the terminal, as the PC leaves it to DOS.
  const Dump last = ParseDump(final_screen);
  const std::string shown = pane.Tmux("capture-pane -p -t 0");
  for (const auto& row : last.chars) {
    std::string text;
    for (char32_t c : row) AppendUtf8(text, c);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (!text.empty()) {
      EXPECT_NE(shown.find(text), std::string::npos) << text;
    }
  }
}

TEST(TmuxTest, KeysTypedInThePaneGiveTheScreensOfTheKeyScript) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const fs::path headless = HeadlessDumps("program");
  const fs::path dir = TempDir("program"), term = dir / "term";
  fs::create_directories(term);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  // The child is a test program of its own: the shard of a sharded run of this binary and its
  // report file are not the child's, or it would run nothing or write over this run's report.
  TmuxPane pane(ChildScript(dir,
                            "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX "
                            "-u GTEST_SHARD_STATUS_FILE -u GTEST_OUTPUT QX_PANE_DUMPS=" +
                                ShellQuote(term.string()) + " " + ShellQuote(self) +
                                " --gtest_filter=TmuxChild.DISABLED_PaneProgram"
                                " --gtest_also_run_disabled_tests >child.log 2>&1"),
                dir);
  for (std::size_t i = 0; i < kTmuxKeys.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%04u.txt", static_cast<unsigned>(i + 1));
    ExpectPaneShows(pane, term, headless, name);
    pane.Keys(kTmuxKeys[i]);
  }
  ASSERT_TRUE(WaitFor([&] { return Written(dir / "after"); }));
  EXPECT_EQ(FileText(dir / "code"), "0\n") << FileText(dir / "child.log");
  EXPECT_EQ(FileText(dir / "after"), FileText(dir / "before"));
  EXPECT_EQ(FileText(term / "final.txt"), FileText(headless / "final.txt"));
}

// A person's run in real time, its keys recorded: one answers a key wait, the next is typed
// while the following scene is still drawing. The recorded script, replayed headless, gives the
// same screen at every key wait and the same last screen.
TEST(TmuxTest, RecordedKeysReplayHeadlessToTheSameScreens) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = TempDir("record"), term = dir / "term", replay = dir / "replay";
  fs::create_directories(term);
  fs::create_directories(replay);
  const fs::path script = dir / "typed.keys";
  TmuxPane pane(ChildScript(dir, std::string(QX_DEMO_BINARY) + " --frontend terminal --dump-dir " +
                                     ShellQuote(term.string()) + " --record-keys " +
                                     ShellQuote(script.string())),
                dir);
  // The demo plays in real time: its first scenes take some 15 s to the first key wait, and the
  // scene after it some 17 s to the next, all of it the demo's own delays.
  ASSERT_TRUE(WaitFor([&] { return fs::exists(term / "0001.txt"); }, 60s));
  const Dump at_first = ParseDump(FileText(term / "0001.txt"));
  ASSERT_TRUE(WaitFor([&] { return ComparePane(pane, at_first).empty(); }, 5s));
  const std::string first = pane.Tmux("capture-pane -p -t 0");
  pane.Keys("Enter");
  ASSERT_TRUE(PaneLeft(pane, first, 15s));
  pane.Keys("Space");  // the next scene is drawing: the key waits in the buffer
  ASSERT_TRUE(WaitFor([&] { return fs::exists(term / "0002.txt"); }, 60s));
  pane.Keys("Tab");
  ASSERT_TRUE(WaitFor([&] { return fs::exists(term / "0003.txt"); }, 60s));
  pane.Keys("C-c");
  ASSERT_TRUE(WaitFor([&] { return Written(dir / "after"); }, 60s));
  EXPECT_EQ(FileText(dir / "code"), "0\n");

  const std::string typed = FileText(script);
  EXPECT_NE(typed.find("Enter\n+"), std::string::npos) << typed;  // Space came while busy
  ASSERT_EQ(std::system((std::string(QX_DEMO_BINARY) + " --frontend headless --keys " +
                         ShellQuote(script.string()) + " --dump-dir " +
                         ShellQuote(replay.string()) + " >/dev/null 2>&1")
                            .c_str()),
            0)
      << typed;
  std::vector<std::string> dumps;
  for (const auto& e : fs::directory_iterator(term)) {
    if (e.path().extension() == ".txt") dumps.push_back(e.path().filename().string());
  }
  std::sort(dumps.begin(), dumps.end());
  EXPECT_EQ(dumps, (std::vector<std::string>{"0001.txt", "0002.txt", "0003.txt", "final.txt"}));
  for (const std::string& name : dumps) {
    EXPECT_EQ(FileText(replay / name), FileText(term / name)) << name << "\n" << typed;
  }
  EXPECT_FALSE(fs::exists(replay / "0004.txt")) << typed;
  fs::remove_all(dir);
}

// The painter in a pane, drawn on with the mouse: tmux hands the pane the bytes a terminal
// sends for presses, drags and releases (SGR reports, in the pane's cells, where the PC screen
// stands from column 11 and row 3), and with the keys typed between them the painter shows at
// every wait what a headless run of the same steps shows, and saves the same window.
TEST(TmuxTest, ThePainterFollowsTheMouseReportsOfTheTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = TempDir("paint"), term = dir / "term", headless = dir / "headless";
  fs::create_directories(term);
  struct Step {
    const char* script;  // the step in a key script
    std::string pane;    // what tmux is given: send-keys arguments
  };
  // A report as hex bytes for send-keys -H, so that tmux passes it on as it stands.
  const auto report = [](int code, int pc_col, int pc_row, char end) {
    const std::string bytes = "\x1b[<" + std::to_string(code) + ";" + std::to_string(pc_col + 10) +
                              ";" + std::to_string(pc_row + 2) + end;
    std::string hex = "-H";
    for (const char c : bytes) {
      char b[4];
      std::snprintf(b, sizeof b, " %02x", static_cast<unsigned char>(c));
      hex += b;
    }
    return hex;
  };
  const std::vector<Step> steps = {
      {"Press@31,10", report(0, 31, 10, 'M')},
      {"Release@31,10", report(0, 31, 10, 'm')},
      {"\"A\"", "A"},
      {"Press@23,8", report(0, 23, 8, 'M')},
      {"Drag@26,9", report(32, 26, 9, 'M')},
      {"Release@26,9", report(0, 26, 9, 'm')},
      {"AltF", "M-f"},
      {"RightClick@40,15", report(2, 40, 15, 'M') + report(2, 40, 15, 'm').substr(2)},
      {"F2", "F2"}};
  std::string script;
  for (const Step& s : steps) script += std::string(s.script) + "\n";
  script += "AltX\n";
  std::ofstream(dir / "keys") << script;
  // Both runs paint a p.win (its name is on the status line), each in a folder of its own.
  fs::create_directories(dir / "h");
  ASSERT_EQ(std::system((std::string(QX_PAINT_BINARY) + " --frontend headless --keys " +
                         ShellQuote((dir / "keys").string()) + " --dump-dir " +
                         ShellQuote(headless.string()) + " " +
                         ShellQuote((dir / "h" / "p.win").string()) + " >/dev/null 2>&1")
                            .c_str()),
            0);

  TmuxPane pane(ChildScript(dir, std::string(QX_PAINT_BINARY) + " --frontend terminal --dump-dir " +
                                     ShellQuote(term.string()) + " p.win"),
                dir);
  for (std::size_t i = 0; i <= steps.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%04u.txt", static_cast<unsigned>(i + 1));
    ExpectPaneShows(pane, term, headless, name);
    // The painter asked the terminal for reports of buttons and drags, in the SGR form.
    if (i == 0) {
      EXPECT_EQ(pane.Format("#{mouse_button_flag}#{mouse_sgr_flag}"), "11");
    }
    if (i < steps.size()) pane.Keys(steps[i].pane);
  }
  pane.Keys("M-x");
  ASSERT_TRUE(WaitFor([&] { return Written(dir / "after"); }));
  EXPECT_EQ(pane.Format("#{mouse_button_flag}#{mouse_sgr_flag}"), "00");
  EXPECT_EQ(FileText(dir / "code"), "0\n");
  EXPECT_EQ(FileText(dir / "after"), FileText(dir / "before"));
  EXPECT_EQ(FileText(dir / "p.win"), FileText(dir / "h" / "p.win"));
  EXPECT_FALSE(fs::exists(term / "0011.txt"));
}

// Not run by itself: the program in the pane of KeysTypedInThePaneGiveTheScreensOfTheKeyScript.
TEST(TmuxChild, DISABLED_PaneProgram) {
  const char* dumps = std::getenv("QX_PANE_DUMPS");
  ASSERT_NE(dumps, nullptr);
  std::string error;
  auto front = MakeTerminalFrontend(std::nullopt, std::nullopt, GraphicsChoice::kAuto, {}, error);
  ASSERT_TRUE(front) << error;
  front->Watch(std::make_unique<ScreenDumps>(fs::path(dumps)));
  MachineConfig config;
  config.virtual_clock = false;
  Machine::Boot(config, std::move(front));
  EXPECT_EQ(RunProgram(PaneProgram), 0);
}

// Killed from outside, or crashed: the terminal is still given back.
class TmuxSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(TmuxSignalTest, TheTerminalIsRestoredWhenTheProgramIsKilled) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const int sig = GetParam();
  const fs::path dir = TempDir("signal" + std::to_string(sig)), term = dir / "term";
  fs::create_directories(term);
  TmuxPane pane(ChildScript(dir, std::string(QX_DEMO_BINARY) +
                                     " --frontend terminal --virtual-time --dump-dir " +
                                     ShellQuote(term.string())),
                dir);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(term / "0001.txt") && Written(dir / "shell"); }));
  const std::string shell = FileText(dir / "shell");
  const std::string child =
      ShellOutput("cat /proc/" + shell.substr(0, shell.size() - 1) + "/task/*/children");
  ASSERT_FALSE(child.empty());
  ASSERT_EQ(kill(std::stoi(child), sig), 0);
  ASSERT_TRUE(WaitFor([&] { return Written(dir / "after"); }));
  EXPECT_EQ(FileText(dir / "code"), std::to_string(128 + sig) + "\n");
  EXPECT_EQ(FileText(dir / "after"), FileText(dir / "before"));
  EXPECT_EQ(pane.Format("#{alternate_on} #{cursor_flag}"), "0 1");
}

INSTANTIATE_TEST_SUITE_P(Signals, TmuxSignalTest,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV),
                         [](const auto& tc) { return std::string(sigabbrev_np(tc.param)); });

}  // namespace
}  // namespace qx::test

#endif
