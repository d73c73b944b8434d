// The sound-menu scene in headless runs: the menu on the screen, each item's sound played the
// right number of times with the bar coming back on it, Esc, and "EXIT"; and a long session
// that must not take more memory the longer it plays.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <string>
#include <vector>

#include <quorvantix/demo/scenes.h>
#include <quorvantix/menus/windowed_menu.h>
#include <quorvantix/platform/audio/sound_trace_sink.h>
#include <quorvantix/platform/audio/wav_sink.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/platform/speaker.h>
#include <quorvantix/sound/effects.h>
#include <quorvantix/windows/engine_globals.h>
#include "scene_recorder.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator count; its header does not come with every compiler.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace qx::test {
namespace {

constexpr std::uint8_t kItemAttr = 0x2F, kBarAttr = 0x70, kFrameAttr = 0x1E;

// Where the text of item n (1-26) stands: three columns of 18 cells from column 13, rows 7-15.
std::pair<int, int> ItemAt(int n) {
  return {15 + (n - 1) % 3 * 18, 7 + (n - 1) / 3};
}

const char* const kItemTexts[26] = {
    "   Bats #1    ", "    Birds     ", "    Clock     ", " Machinery #1 ", "   Crickets   ",
    "   Doorbell   ", "  Explosion   ", " Generator #1 ", " Machinery #2 ", "    Phaser    ",
    "  Ring phone  ", "  Busy phone  ", "Photon Torpedo", "Random Sounds ", "Invader Saucer",
    "   Siren #1   ", " Leaky faucet ", "Train passing ", "   Siren #2   ", "   Thinking   ",
    "   Bats #2    ", " Machinery 3  ", "    Click     ", "    Zoink     ", " Wolf whistle ",
    "    EXIT      ",
};

class SoundMenuSceneTest : public SceneTest {
 protected:
  static std::string ItemText(int n) { return kItemTexts[n - 1]; }
  // The menu as the scene shows it, with the bar on item `bar` (0: no bar).
  static void ExpectMenu(const ScreenAtKey& s, int bar) {
    EXPECT_EQ(s.Char(12, 6), 0xDA);
    EXPECT_EQ(s.Char(67, 6), 0xBF);
    EXPECT_EQ(s.Char(12, 16), 0xC0);
    EXPECT_EQ(s.Char(67, 16), 0xD9);
    EXPECT_EQ(s.Attr(67, 16), kFrameAttr);
    EXPECT_EQ(s.Char(12, 17), ' ');
    EXPECT_NE(s.Text(6, 12, 67).find("QUORVANTIX Sounds"), std::string::npos);
    for (int n = 1; n <= 26; ++n) {
      const auto [col, row] = ItemAt(n);
      ASSERT_EQ(s.Text(row, col, col + 13), ItemText(n)) << n;
      for (int c = col; c < col + 14; ++c) {
        ASSERT_EQ(s.Attr(c, row), n == bar ? kBarAttr : kItemAttr) << "item " << n << " " << c;
      }
    }
    // Nine rows of three places; the 27th is blank.
    EXPECT_EQ(s.Text(15, 49, 66), std::string(18, ' '));
    for (int c = 49; c <= 66; ++c) EXPECT_EQ(s.Attr(c, 15), kItemAttr);
    EXPECT_EQ(s.Text(23, 1, 67),
              "           Use arrow keys to move select bar, RETURN to hear sound,");
    EXPECT_EQ(s.Text(24, 1, 69),
              "         and move to the \"EXIT\" heading, followed by RETURN, to exit.");
  }
};

TEST_F(SoundMenuSceneTest, EscPutsTheBarOnTheFirstItemAndExitLeavesWithoutASound) {
  StartDemo("Right Esc End Enter");
  SoundMenuScene();
  EXPECT_EQ(KeysLeft(), 0u);
  ASSERT_EQ(seen.size(), 4u);
  ExpectMenu(seen[0], 1);
  ExpectMenu(seen[1], 2);
  ExpectMenu(seen[2], 1);   // after Esc: the menu again, bar on item 1
  ExpectMenu(seen[3], 26);  // End: the last item, "EXIT"
  // Esc and EXIT play nothing and leave at once.
  EXPECT_EQ(seen[2].at, seen[1].at);
  EXPECT_EQ(machine().clock().Now(), seen[3].at);
  EXPECT_EQ(machine().speaker().History().size(), seen[0].speaker_changes);
  // The menu stays on the screen without its bar; the scene leaves the menu set to find it.
  const auto [col, row] = ItemAt(26);
  EXPECT_EQ(RowText(row, col, col + 13), "    EXIT      ");
  EXPECT_EQ(AttrAt(col, row), kItemAttr);
  EXPECT_FALSE(MenuRedraw);
}

TEST_F(SoundMenuSceneTest, TheRecordsAreTheTextsAfterTheirLengthBytesAndOneSpareByte) {
  ASSERT_EQ(SoundMenuItems.size(), 26u * 15 + 1);
  for (int n = 1; n <= 26; ++n) {
    const auto* record = SoundMenuItems.data() + static_cast<std::ptrdiff_t>(n - 1) * 15;
    EXPECT_EQ(record[0], 14) << n;
    EXPECT_EQ(std::string(record + 1, record + 15), ItemText(n)) << n;
  }
}

struct SoundCase {
  int item;
  const char* name;
  void (*sound)();
  int times;
};

class SoundMenuItemTest : public SoundMenuSceneTest,
                          public ::testing::WithParamInterface<SoundCase> {};

// Enter on an item plays its sound `times` over, exactly as the effect sounds on its own, and
// the menu comes back with the bar on that item.
TEST_P(SoundMenuItemTest, EnterPlaysTheSoundAndTheBarComesBack) {
  const SoundCase c = GetParam();
  // What the effect sounds like played on its own, from the same start.
  StartDemo("");
  const Micros ref_start = machine().clock().Now();
  const std::size_t ref_first = machine().speaker().History().size();
  for (int i = 0; i < c.times; ++i) c.sound();
  const Micros ref_length = machine().clock().Now() - ref_start;
  const std::vector<SpeakerChange> ref(machine().speaker().History().begin() + ref_first,
                                       machine().speaker().History().end());
  ASSERT_FALSE(ref.empty());

  std::string keys;
  if (c.item > 1) keys = "Right*" + std::to_string(c.item - 1);
  StartDemo(keys + " Enter End Enter");
  SoundMenuScene();
  EXPECT_EQ(KeysLeft(), 0u);
  const std::size_t at_enter = static_cast<std::size_t>(c.item - 1);
  ASSERT_EQ(seen.size(), at_enter + 3);
  const ScreenAtKey& before = seen[at_enter];
  const ScreenAtKey& after = seen[at_enter + 1];
  ExpectMenu(before, c.item);
  ExpectMenu(after, c.item);
  EXPECT_EQ(after.at - before.at, ref_length);
  const auto& history = machine().speaker().History();
  ASSERT_EQ(after.speaker_changes - before.speaker_changes, ref.size());
  for (std::size_t i = 0; i < ref.size(); ++i) {
    const SpeakerChange& got = history[before.speaker_changes + i];
    ASSERT_EQ(got.hz, ref[i].hz) << i;
    ASSERT_EQ(got.at - before.at, ref[i].at - ref_start) << i;
  }
  EXPECT_EQ(machine().speaker().Current(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryItem, SoundMenuItemTest,
    ::testing::Values(
        SoundCase{1, "Bats1", Screeches, 1}, SoundCase{2, "Birds", Birds, 3},
        SoundCase{3, "Clock", ClockSound, 3}, SoundCase{4, "Machinery1", Machinery1, 1},
        SoundCase{5, "Crickets", Chirps, 3}, SoundCase{6, "Doorbell", DoorBuzzer, 1},
        SoundCase{7, "Explosion", CrashAndBurn, 1}, SoundCase{8, "Generator1", Generator1, 1},
        SoundCase{9, "Machinery2", Machinery3, 1}, SoundCase{10, "Phaser", Phaser, 3},
        SoundCase{11, "RingPhone", PhoneRing, 1}, SoundCase{12, "BusyPhone", DialBusyPhone, 1},
        SoundCase{13, "PhotonTorpedo", PhotonTorpedo, 3},
        SoundCase{14, "RandomSounds", RandomSounds, 1},
        SoundCase{15, "InvaderSaucer", InvadersSaucer, 3}, SoundCase{16, "Siren1", Siren1, 1},
        SoundCase{17, "LeakyFaucet", DrippingSpigot, 4}, SoundCase{18, "Train", Train, 1},
        SoundCase{19, "Siren2", Siren2, 1}, SoundCase{20, "Thinking", ElectronicSounds, 30},
        SoundCase{21, "Bats2", Screeches2, 1}, SoundCase{22, "Machinery3", Machinery3, 1},
        SoundCase{23, "Click", Click, 1}, SoundCase{24, "Zoink", Zoink, 1},
        SoundCase{25, "WolfWhistle", WolfWhistle, 1}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(SoundMenuSceneTest, AMenuTooWideForTheScreenEndsTheSceneInsteadOfPlayingForEver) {
  // In 40-column text the menu's 56 columns do not fit: it reads no key and keeps the choice.
  StartDemo("", {}, [] {
    Registers r{};
    r.ax = 0x0001;
    Intr(0x10, r);
  });
  ASSERT_EQ(ScreenCols, 40);
  SoundMenuScene();
  EXPECT_EQ(WindowError, 90);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(machine().speaker().History().empty());
}

// Bytes the process has allocated and not given back.
std::size_t BytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;  // small blocks, and the large ones mapped on their own
#endif
}

// A watcher of the run noting the bytes in use whenever the program waits for a key.
class MemoryAtKeys final : public WaitObserver {
 public:
  explicit MemoryAtKeys(std::vector<std::size_t>& bytes) : bytes_(bytes) {}
  void BeforeWait(const RunView&, WaitKind kind, Micros) override {
    if ((kind == WaitKind::kKeyRead || kind == WaitKind::kKeyPollLoop) &&
        Machine::Current().keyboard().Empty() && bytes_.size() < bytes_.capacity()) {
      bytes_.push_back(BytesInUse());
    }
  }

 private:
  std::vector<std::size_t>& bytes_;
};

// A long session in the sound menu, on a machine booted as the program boots it, with the sound
// going to a trace and a WAV file as well: once every sound has been played, playing them over
// and over takes no more memory.
TEST(SoundMenuSoakTest, PlayingSoundsForAsLongAsTheUserLikesTakesNoMoreMemory) {
  constexpr int kRounds = 12;    // each plays all 25 sounds
  constexpr int kClicks = 3000;  // then the short one, over and over
  constexpr std::size_t kKeysPerRound = 50;
  std::string one_round;
  for (int item = 1; item < 25; ++item) one_round += "Enter Right ";
  one_round += "Enter Home ";
  std::string keys;
  for (int round = 0; round < kRounds; ++round) keys += one_round;
  keys += "Right*22 Enter*" + std::to_string(kClicks) + " End Enter";
  auto parsed = ParseKeyScript(keys);
  ASSERT_FALSE(parsed.error) << parsed.error->Describe();
  const std::size_t waits = parsed.keys.size();

  std::vector<std::size_t> bytes;
  bytes.reserve(waits);
  Machine& m = Machine::Boot({}, std::make_unique<HeadlessFrontend>(parsed.keys));
  m.AddWaitObserver(std::make_unique<MemoryAtKeys>(bytes));
  auto trace = MakeSoundTraceSink("/dev/null");
  auto wav = MakeWavSink("/dev/null");
  ASSERT_TRUE(trace && wav);
  m.speaker().AddSink(std::move(trace));
  m.speaker().AddSink(std::move(wav));
  ASSERT_EQ(RunProgram([] {
              ASSERT_TRUE(DemoStartUp());
              ClearScn();
              SoundMenuScene();
            }),
            0);
  ASSERT_EQ(bytes.size(), waits);
  const std::size_t settled = bytes[kKeysPerRound];
  const std::size_t most = *std::max_element(bytes.begin() + kKeysPerRound, bytes.end());
  EXPECT_LE(most, settled + 16 * std::size_t{1024})
      << "bytes in use: " << settled << " after the first round, up to " << most << " later";
}

}  // namespace
}  // namespace qx::test
