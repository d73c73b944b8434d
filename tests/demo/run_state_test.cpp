// A boot gives the whole run state back its start-up values: the platform's console, runtime
// and output failures, the toolkit's records and window bytes, the demonstration's own globals.
// Each case changes a piece as a run would, and a second boot must undo it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include <quorvantix/demo/demo_services.h>
#include <quorvantix/demo/demo_windows.h>
#include <quorvantix/demo/scenes.h>
#include <quorvantix/menus/menu_globals.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/platform/output_files.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/screen/screen_globals.h>
#include <quorvantix/windows/demo_windows.h>
#include <quorvantix/windows/engine_globals.h>
#include <quorvantix/windows/positioning.h>
#include <quorvantix/windows/stored_windows.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

// One row of the table below. The lambdas capture nothing, so they convert to plain function
// pointers and reach the state only through globals.
struct RunStatePiece {
  const char* name;
  void (*change)();
  // Asked three times in a test: before the change, after it and after the second boot. It must
  // only read, or it would disturb the state it judges.
  bool (*at_start)();
};

const RunStatePiece kPieces[] = {
    {"console window and colour",
     [] {
       // The start value of WindMax below holds the last row in its high byte and the last column
       // in its low byte, both from 0: (24 << 8) | 79 is 184Fh for 80 x 25.
       Window(5, 5, 20, 10);
       TextAttr = 0x1E;
     },
     [] { return WindMin == 0 && WindMax == ((24 << 8) | 79) && TextAttr == 0x07; }},
    {"exit chain and random seed",
     [] {
       ExitProc = ExitHandler;
       ExitCode = 3;
       Randomize();
       // Set after Randomize, which picks a seed of its own, so that the seed is surely not 0 when
       // the change is checked.
       RandSeed = 12345;
     },
     [] {
       return ExitProc == nullptr && ExitCode == 0 && RandSeed == 0 && RandomizeSeeds().empty();
     }},
    {"output failures", [] { NoteWriteFailure("lost.gif", "No space left on device"); },
     [] { return WriteFailures().empty(); }},
    {"screen record",
     [] {
       ScreenCols = 40;
       FrameTable[1][kFrameTop] = 'x';
     },
     [] { return ScreenCols == 80 && FrameTable[1][kFrameTop] == kStartFrameTable[1][kFrameTop]; }},
    {"window engine record",
     [] {
       WindowError = kErrNoMemory;
       EffectDelay = 99;
     },
     [] { return WindowError == kErrNone && EffectDelay == WindowEngineState{}.EffectDelay; }},
    {"menu record", [] { MenuRedraw = !MenuState{}.MenuRedraw; },
     [] { return MenuRedraw == MenuState{}.MenuRedraw; }},
    {"stored window bytes", [] { PositionWindow(GetDemoWindow(1), 30, 12); },
     [] {
       // Compares every stored byte, so a boot that left any window moved, not just window 1,
       // would show here.
       return std::memcmp(StoredWindowData, kStoredWindowPristine, kStoredWindowDataSize) == 0;
     }},
    {"demonstration's globals",
     [] {
       LoadDemoWindows();
       DemoEffect = 7;
       FlyCount = 9;
       PreviousExit = ExitHandler;
     },
     [] {
       // FlyCount starts at 1, so a boot that merely zeroed these globals would fail.
       return DemoWindows[1] == nullptr && DemoEffect == 0 && FlyCount == 1 &&
              PreviousExit == nullptr;
     }},
    {"sound menu records",
     [] { std::swap_ranges(&SoundMenuItems[1], &SoundMenuItems[16], &SoundMenuItems[16]); },
     [] { return SoundMenuItems == StartSoundMenuItems(); }},
};

class RunStateTest : public MachineTest, public ::testing::WithParamInterface<RunStatePiece> {};

TEST_P(RunStateTest, ASecondBootUndoesWhatARunChanged) {
  ASSERT_TRUE(GetParam().at_start()) << "a fresh boot";
  GetParam().change();
  // Without this a change that did nothing would let the test pass for no reason. One differing
  // part is enough for it, so in a piece of several globals it does not prove that each was
  // changed.
  ASSERT_FALSE(GetParam().at_start()) << "the change is seen";
  Boot();
  EXPECT_TRUE(GetParam().at_start());
}

INSTANTIATE_TEST_SUITE_P(Pieces, RunStateTest, ::testing::ValuesIn(kPieces),
                         [](const ::testing::TestParamInfo<RunStatePiece>& piece) {
                           // GoogleTest wants unique names without spaces or punctuation:
                           // "demonstration's globals" becomes "demonstrationsglobals". Two pieces
                           // that differ only in such characters would clash.
                           std::string name;
                           for (const char c : std::string_view(piece.param.name)) {
                             // isalnum is undefined for negative values, which a plain char can
                             // hold, hence the cast.
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace qx::test
