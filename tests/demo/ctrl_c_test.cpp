// Ctrl-C in whole headless runs of the demo, at every kind of key wait of the golden run (see
// golden_run_test.cpp): at the demo's own pauses it ends the program with the closing notice;
// where a toolkit routine reads the keys (a form, the sound menu, the colour-map editor and its
// help, the window mover, the graphics scene's pause) it is a key like any other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <quorvantix/demo/demo_program.h>
#include <quorvantix/platform/runtime.h>
#include "support/file_text.h"
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// The golden run's keys, one for each of its 24 key waits.
const std::vector<std::string> kGoldenKeys = {
    "Esc", "Esc", "Esc", "Esc", "Esc", "Esc", "Esc",   "Esc", "Esc", "Esc", "Esc", "Esc",
    "Esc", "Esc", "Esc", "Esc", "Esc", "End", "Enter", "Esc", "Esc", "Esc", "Esc", "Esc",
};

std::string TextDumpName(int wait) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d.txt", wait);
  return name;
}

// A dump without the cursor's place: the closing notice leaves the cursor where clearing the
// screen put it, which depends on the console window of the scene that was playing.
std::string WithoutCursorPlace(const std::string& dump) {
  std::istringstream first(dump.substr(0, dump.find('\n')));
  std::string word, header;
  for (int i = 0; first >> word; ++i) {
    if (i != 7 && i != 8) header += word + " ";
  }
  return header + dump.substr(dump.find('\n'));
}

// A watcher of the run noting the clock at the last key wait and at the end of the run.
class RunClock final : public WaitObserver {
 public:
  void BeforeWait(const RunView& run, WaitKind kind, Micros) override {
    if ((kind == WaitKind::kKeyRead || kind == WaitKind::kKeyPollLoop) &&
        Machine::Current().keyboard().Empty()) {
      last_key_at = run.Now();
    }
  }
  void RunEnded(const RunView& run, int) override { ended_at = run.Now(); }
  Micros last_key_at = 0, ended_at = 0;
};

enum class Edit { kReplace, kBefore };

struct CtrlCCase {
  const char* name;
  int wait;             // the golden run's key wait, from 1
  Edit edit;            // the keys replace the golden key there or come before it
  const char* keys;     // key script
  bool ends;            // the run ends at that wait with the closing notice
  int extra_waits = 0;  // else: waits the keys add, the last showing the screen of `wait` again
};

void PrintTo(const CtrlCCase& c, std::ostream* os) {
  *os << c.name;
}

const CtrlCCase kCases[] = {
    {"FlyingWindowPrompt", 1, Edit::kReplace, "CtrlC", true},
    {"BouncingWindowWait", 2, Edit::kReplace, "CtrlC", true},
    {"FeaturePageWait", 3, Edit::kReplace, "CtrlC", true},
    {"LastFeaturePage", 7, Edit::kReplace, "CtrlC", true},
    {"FeaturePagesPrompt", 8, Edit::kReplace, "CtrlC", true},
    {"MuntragoScreenPrompt", 10, Edit::kReplace, "CtrlC", true},
    {"PushPopWait", 11, Edit::kReplace, "CtrlC", true},
    {"FieldEntryLastWait", 16, Edit::kReplace, "CtrlC", true},
    {"BoxGridPrompt", 17, Edit::kReplace, "CtrlC", true},
    {"SflWait", 20, Edit::kReplace, "CtrlC", true},
    {"ColourAndMovePrompt", 21, Edit::kReplace, "CtrlC", true},
    {"FeatureBoxesWait", 24, Edit::kReplace, "CtrlC", true},
    // The graphics scene's pause takes any key, Ctrl-C included, and the demo goes on.
    {"GraphicsPauseTakesItAsTheKey", 12, Edit::kReplace, "CtrlC", false},
    // No wait reads a key typed ahead: the next pause throws it away.
    {"TypedAheadDuringTheSoundTeaser", 11, Edit::kBefore, "+2000 CtrlC", false},
    {"FirstForm", 13, Edit::kBefore, "CtrlC", false, 1},
    {"SecondForm", 14, Edit::kBefore, "CtrlC", false, 1},
    {"ThirdForm", 15, Edit::kBefore, "CtrlC", false, 1},
    {"SoundMenu", 18, Edit::kBefore, "CtrlC", false, 1},
    {"SoundMenuOnExit", 19, Edit::kBefore, "CtrlC", false, 1},
    {"ColourMapEditor", 22, Edit::kBefore, "CtrlC", false, 1},
    {"ColourMapEditorHelp", 22, Edit::kBefore, "F1 CtrlC", false, 2},
    {"WindowMover", 23, Edit::kBefore, "CtrlC", false, 1},
};

class CtrlCTest : public ::testing::TestWithParam<CtrlCCase> {
 protected:
  void SetUp() override {
    out_ = fs::temp_directory_path() /
           ("qx-ctrlc-" + std::to_string(getpid()) + "-" + GetParam().name);
    fs::remove_all(out_);
    fs::create_directories(out_);
  }
  void TearDown() override { fs::remove_all(out_); }

  static std::string Golden(const std::string& name) {
    return FileText(fs::path(QX_SOURCE_DIR) / "tests/demo/golden" / name);
  }
  std::string Mine(const std::string& name) const { return FileText(out_ / name); }
  int Waits() const {
    int n = 0;
    while (fs::exists(out_ / TextDumpName(n + 1))) ++n;
    return n;
  }

  fs::path out_;
};

TEST_P(CtrlCTest, EndsTheDemoOnlyAtItsOwnPauses) {
  const CtrlCCase& c = GetParam();
  std::string keys;
  for (int wait = 1; wait <= static_cast<int>(kGoldenKeys.size()); ++wait) {
    if (wait == c.wait) keys += std::string(c.keys) + " ";
    if (wait != c.wait || c.edit == Edit::kBefore) keys += kGoldenKeys[wait - 1] + " ";
  }
  auto parsed = ParseKeyScript(keys);
  ASSERT_FALSE(parsed.error) << parsed.error->Describe();
  Machine& m = Machine::Boot({}, HeadlessDumpingTo(parsed.keys, out_));
  const auto& clock = static_cast<RunClock&>(m.AddWaitObserver(std::make_unique<RunClock>()));
  EXPECT_EQ(RunProgram(DemoProgram), 0);

  // Up to the Ctrl-C the run is the golden one.
  for (int wait = 1; wait <= c.wait; ++wait) {
    ASSERT_EQ(Mine(TextDumpName(wait)), Golden(TextDumpName(wait))) << "screen at wait " << wait;
  }
  if (c.ends) {
    EXPECT_EQ(Waits(), c.wait) << "the run went on after Ctrl-C";
    // At once: the time after the key is the closing notice's, 34 x 7 cells faded in with
    // 10 ms after each but the last.
    EXPECT_EQ(clock.ended_at - clock.last_key_at, (34 * 7 - 1) * 10'000);
    // The screen cleared to light grey on black with the closing notice, the cursor shown in
    // its start-up shape.
    EXPECT_EQ(WithoutCursorPlace(Mine("final.txt")), WithoutCursorPlace(Golden("final.txt")));
    return;
  }
  const int golden_waits = static_cast<int>(kGoldenKeys.size());
  ASSERT_EQ(Waits(), golden_waits + c.extra_waits);
  if (c.extra_waits > 0) {
    EXPECT_EQ(Mine(TextDumpName(c.wait + c.extra_waits)), Golden(TextDumpName(c.wait)))
        << "Ctrl-C changed the screen";
  }
  for (int wait = c.wait + 1; wait <= golden_waits; ++wait) {
    EXPECT_EQ(Mine(TextDumpName(wait + c.extra_waits)), Golden(TextDumpName(wait)))
        << "screen at golden wait " << wait;
  }
  EXPECT_EQ(Mine("final.txt"), Golden("final.txt"));
}

INSTANTIATE_TEST_SUITE_P(Waits, CtrlCTest, ::testing::ValuesIn(kCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace qx::test
