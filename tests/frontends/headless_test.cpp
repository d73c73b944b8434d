// Headless runs: keys typed at waits or ahead of them, the screen dumps, and the end of a run
// whose script has run out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <quorvantix/frontends/screen_dump.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/platform/machine_run_view.h>
#include <quorvantix/platform/runtime.h>
#include "support/bios_keys.h"
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// Runs small programs against a headless machine and checks its dumps, key timing, exit codes and
// runtime helpers. Keys come from a script, handed over at a wait or once the machine's clock
// reaches their time, or are pressed straight into the keyboard. Tests that don't boot use the
// machine the fixture has ready; the others boot again with their own script. TempDir and Slurp
// serve the test that reads dump files back.
class HeadlessTest : public MachineTest {
 protected:
  fs::path TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep runs side by side out of each other's folder.
    fs::path d = fs::temp_directory_path() /
                 ("qx-headless-" + std::to_string(getpid()) + "-" + info->name());
    // Dumps left from an earlier run could otherwise make the check for a missing 0003.txt fail.
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(HeadlessTest, DumpShowsModeSizeCursorGlyphsAndAttributes) {
  // A cell is a 16-bit word with the character in the low byte and the attribute in the high one.
  Mem().Write16(0xB8000, 0x1FC9);                  // ╔ white on blue at (1, 1)
  Mem().Write16(0xB8000 + 2 * 79, 0x8E01);         // ☺ at (80, 1), blink bit stored
  Mem().Write16(0xB8000 + 2 * (24 * 80), 0x70FF);  // no-break space at (1, 25)
  Registers r{};
  r.set_ah(0x02);
  // DH is the row and DL the column, both from 0, so 0x0304 is dumped as column 5, row 4.
  r.dx = 0x0304;
  Intr(0x10, r);
  const std::string dump = ScreenDump(MachineRunView(machine()));
  std::istringstream in(dump);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "mode 3  cols 80  rows 25  cursor 5 4 6 7");
  std::getline(in, line);
  EXPECT_EQ(line, "\u2554" + std::string(78, ' ') + "\u263A");
  // Skips rows 2 to 24, so the next read gives row 25 and the one after it the blank line before
  // the attributes.
  for (int i = 2; i <= 24; ++i) std::getline(in, line);
  std::getline(in, line);
  EXPECT_EQ(line, "\u00A0" + std::string(79, ' '));
  std::getline(in, line);
  EXPECT_EQ(line, "");
  std::getline(in, line);
  std::string attrs = "1F";
  for (int i = 0; i < 78; ++i) attrs += "07";
  EXPECT_EQ(line, attrs + "8E");
  // Starts at 1 because the first attribute row has already been read.
  int rows = 1;
  while (std::getline(in, line)) ++rows;
  EXPECT_EQ(rows, 25);
  EXPECT_EQ(dump.back(), '\n');
}

TEST_F(HeadlessTest, EveryKeyWaitIsDumpedAndAnEmptyScriptEndsWithThree) {
  const fs::path dir = TempDir();
  // One key for two waits: x answers the first, and the second finds the script empty and ends the
  // run before " never" is written.
  auto keys = ParseKeyScript("\"x\"").keys;
  Machine::Boot({}, HeadlessDumpingTo(keys, dir));
  const int code = RunProgram([] {
    Write("first");
    PauseKb();
    Write(" second");
    PauseKb();
    Write(" never");
  });
  EXPECT_EQ(code, kExitScriptExhausted);
  const std::string first = Slurp(dir / "0001.txt");
  const std::string second = Slurp(dir / "0002.txt");
  EXPECT_NE(first.find("\nfirst "), std::string::npos);
  EXPECT_NE(second.find("\nfirst second "), std::string::npos);
  // Nothing was written after the second wait, so the final dump matches it.
  EXPECT_EQ(Slurp(dir / "final.txt"), second);
  EXPECT_FALSE(fs::exists(dir / "0003.txt"));
}

TEST_F(HeadlessTest, KeysWaitingInTheBufferAreReadWithoutAWait) {
  Boot({}, "");
  // With an empty script only this buffered key can satisfy ReadKb; a wait would end the run.
  machine().keyboard().Press({0x1C, 13, 0});
  std::uint8_t scan, ch;
  ReadKb(scan, ch);
  EXPECT_EQ(scan, 0x1C);
}

TEST_F(HeadlessTest, TypeAheadArrivesAtItsClockTimeDuringADelay) {
  // Each delay counts from the key before: Esc is due at 250 ms and Enter at 350. The delays stop
  // the clock at 200 and then 300, and the second ReadKb moves it on to 350.
  Boot({}, "+250 Esc +100 Enter");
  Delay(200);
  EXPECT_FALSE(KeyStruck());
  Delay(100);
  EXPECT_TRUE(KeyStruck());
  std::uint8_t scan, ch;
  ReadKb(scan, ch);
  EXPECT_EQ(scan, 1);
  ReadKb(scan, ch);  // a wait: the clock moves on to the next key's time
  EXPECT_EQ(scan, 28);
  EXPECT_EQ(machine().clock().Now(), 350'000);
}

TEST_F(HeadlessTest, APollLoopIsAWaitButAPollBetweenDelaysIsNot) {
  Boot({}, "Enter");
  int polls = 0;
  for (int i = 0; i < 50 && !KeyStruck(); ++i) {
    ++polls;
    Delay(10);
  }
  EXPECT_EQ(polls, 50);  // the script's key is kept for a real wait
  polls = 0;
  while (!KeyStruck()) ++polls;
  // With no delay between them, two polls find nothing and the third sees Enter.
  EXPECT_EQ(polls, 2);
}

TEST_F(HeadlessTest, ExitChainRunsOnceAtEveryEnding) {
  // These are static because the exit procedure below captures nothing.
  static int runs;
  static int code_seen;
  struct Ending {
    std::function<void()> program;
    int code;
  };
  const std::vector<Ending> endings{
      {[] {}, 0},
      {[] { Halt(7); }, 7},
      {[] { RunError(204); }, 204},
      {[] { throw std::runtime_error("boom"); }, 217},
      {[] { PauseKb(); }, kExitScriptExhausted},
  };
  for (const Ending& e : endings) {
    Boot();
    runs = 0;
    static ExitProcedure previous;
    previous = ExitProc;
    ExitProc = [] {
      // Unhooking comes first, so that the Halt below goes on to the previous procedure instead of
      // entering this one again.
      ExitProc = previous;
      ++runs;
      code_seen = ExitCode;
      Halt(ExitCode);  // a Halt inside the exit procedure keeps the chain going
    };
    EXPECT_EQ(RunProgram(e.program), e.code);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(code_seen, e.code);
  }
}

TEST_F(HeadlessTest, RandomRepeatsInVirtualTime) {
  std::vector<int> first;
  Randomize();
  for (int i = 0; i < 20; ++i) first.push_back(Random(100));
  Boot();
  Randomize();
  // The numbers repeat only if Randomize takes its seed from the booted machine and not from the
  // host's clock.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random(100), first[i]);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_LT(Random(7), 7);
  }
  EXPECT_EQ(Random(0), 0);
}

TEST_F(HeadlessTest, RealsToTextAndBack) {
  EXPECT_EQ(RealToText(12.3456, 2), "12.35");
  // A value that rounds to zero loses its minus sign.
  EXPECT_EQ(RealToText(-0.001, 2), "0.00");
  EXPECT_EQ(RealToText(1234.567, 0), "1235");
  double v = 0;
  EXPECT_EQ(TextToReal("12.34", v), 0);
  EXPECT_DOUBLE_EQ(v, 12.34);
  EXPECT_EQ(TextToReal("-.5", v), 0);
  EXPECT_DOUBLE_EQ(v, -0.5);
  EXPECT_EQ(TextToReal("1e3", v), 0);
  EXPECT_DOUBLE_EQ(v, 1000);
  // A failure returns the position of the bad character, from 1: "12a" fails at 3, and a lone "-"
  // just past its end at 2.
  EXPECT_EQ(TextToReal("-", v), 2);
  EXPECT_EQ(TextToReal("12a", v), 3);
  // A failed conversion stores 0, so the 1000 from "1e3" does not survive.
  EXPECT_EQ(v, 0);
  EXPECT_EQ(TextToReal("", v), 1);
}

TEST_F(HeadlessTest, InterruptVectors) {
  SetIntVec(0x1F, {0x1234, 0x0010});
  EXPECT_EQ(GetIntVec(0x1F), (FarPtr{0x1234, 0x0010}));
  // A vector takes four bytes, offset first: number 0x1F has its offset at 0x7C and its segment at
  // 0x7E.
  EXPECT_EQ(Mem().Read16(0x1F * 4), 0x0010);
  EXPECT_EQ(Mem().Read16(0x1F * 4 + 2), 0x1234);
  Registers r{};
  // Function 35h in AH asks for the vector in AL and returns it in ES:BX.
  r.ax = 0x351F;
  Intr(0x21, r);
  EXPECT_EQ(r.es, 0x1234);
  EXPECT_EQ(r.bx, 0x0010);
}

}  // namespace
}  // namespace qx::test
