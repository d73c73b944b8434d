// The 24 effects in virtual time: each one's tones (pitch, time sounding, silence after), its
// total length and the silent speaker it leaves, read from the speaker's timeline.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <quorvantix/platform/console.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/sound/effect_table.h>
#include <quorvantix/sound/effects.h>
#include "support/machine_fixture.h"

namespace qx::test {
namespace {

// A tone as the speaker played it: its pitch, how long it sounded and how long the speaker was
// silent after it before the next tone (0 when the next pitch followed without a break).
struct Heard {
  double hz;
  Micros on;
  Micros off;
  bool operator==(const Heard&) const = default;
};

std::string Describe(const Heard& h) {
  std::ostringstream s;
  s << "(" << h.hz << " Hz, " << static_cast<double>(h.on) / 1000.0 << " ms, then "
    << static_cast<double>(h.off) / 1000.0 << " ms)";
  return s.str();
}

struct Playback {
  std::vector<Heard> tones;
  Micros length = 0;
  bool ends_silent = false;
};

// Plays `effect` on the current machine and reads back what the speaker did.
Playback Play(void (*effect)()) {
  Machine& m = Machine::Current();
  const Micros start = m.clock().Now();
  const std::size_t first = m.speaker().History().size();
  effect();
  const Micros end = m.clock().Now();
  const auto& h = m.speaker().History();
  Playback p;
  p.length = end - start;
  p.ends_silent = m.speaker().Current() == 0 && (h.size() == first || h.back().hz == 0);
  for (std::size_t i = first; i < h.size(); ++i) {
    if (h[i].hz == 0) continue;
    const Micros stop = i + 1 < h.size() ? h[i + 1].at : end;
    Micros resume = stop;
    if (i + 1 < h.size() && h[i + 1].hz == 0) resume = i + 2 < h.size() ? h[i + 2].at : end;
    p.tones.push_back({h[i].hz, stop - h[i].at, resume - stop});
  }
  return p;
}

// The expected tones, written as the effect's description reads.
class Expect {
 public:
  // tone(f, on, off)
  Expect& Tone(double hz, int on_ms, int off_ms) {
    tones.push_back({hz, on_ms * 1000LL, off_ms * 1000LL});
    return *this;
  }
  // for f from a to b step s (s may be negative), tone(f, on, off)
  Expect& Sweep(int a, int b, int s, int on_ms, int off_ms) {
    for (int f = a; s > 0 ? f <= b : f >= b; f += s) Tone(f, on_ms, off_ms);
    return *this;
  }
  // The pitch changes without silence.
  Expect& Glide(double hz, int ms) { return Tone(hz, ms, 0); }
  Expect& Repeat(int times, const std::function<void(Expect&)>& body) {
    for (int i = 0; i < times; ++i) body(*this);
    return *this;
  }
  // A pause after the last tone so far.
  Expect& Pause(int ms) {
    tones.back().off += ms * 1000LL;
    return *this;
  }
  std::vector<Heard> tones;
};

struct EffectCase {
  const char* name;
  void (*effect)();
  double length_ms;
  std::function<Expect()> expected;
};

std::vector<EffectCase> Cases() {
  return {
      {"Screeches", Screeches, 1926, [] { return Expect().Sweep(12000, 1400, -100, 6, 12); }},
      {"Screeches2", Screeches2, 1926, [] { return Expect().Sweep(12000, 1400, -100, 1, 17); }},
      {"Birds", Birds, 225,
       [] { return Expect().Tone(3500, 50, 25).Tone(3000, 50, 25).Tone(4000, 50, 25); }},
      {"ClockSound", ClockSound, 1000, [] { return Expect().Tone(12500, 19, 981); }},
      {"Machinery1", Machinery1, 576, [] { return Expect().Sweep(37, 100, 1, 3, 6); }},
      {"Chirps", Chirps, 192,
       [] {
         return Expect().Repeat(10, [](Expect& e) { e.Tone(1800, 3, 6); }).Tone(2000, 2, 100);
       }},
      {"DoorBuzzer", DoorBuzzer, 2180,
       [] {
         return Expect()
             .Repeat(20, [](Expect& e) { e.Sweep(5700, 16000, 1500, 1, 6); })
             .Pause(1200);
       }},
      {"CrashAndBurn", CrashAndBurn, 660,
       [] { return Expect().Repeat(5, [](Expect& e) { e.Sweep(300, 1800, 150, 6, 6); }); }},
      {"Generator1", Generator1, 1512,
       [] {
         Expect e;
         for (int b : {37, 38}) {
           e.Repeat(21, [b](Expect& x) { x.Tone(b, 6, 6).Tone(2 * b, 6, 6).Tone(3 * b, 6, 6); });
         }
         return e;
       }},
      {"Machinery3", Machinery3, 930,
       [] {
         Expect e;
         for (int n = 400; n >= 100; n -= 10) {
           const int half = n / 2 + 37, third = n / 3 + 37;  // whole hertz
           e.Glide(n, 10).Glide(half, 10).Glide(third, 10);
         }
         return e;
       }},
      {"Phaser", Phaser, 192, [] { return Expect().Sweep(300, 1800, 100, 6, 6); }},
      {"PhoneRing", PhoneRing, 3180,
       [] {
         return Expect()
             .Repeat(30, [](Expect& e) { e.Tone(523, 27, 6).Tone(659, 27, 6); })
             .Pause(1200);
       }},
      {"DialBusyPhone", DialBusyPhone, 8000,
       [] {
         return Expect().Repeat(
             4, [](Expect& e) { e.Repeat(100, [](Expect& x) { x.Tone(500, 2, 6); }).Pause(1200); });
       }},
      {"PhotonTorpedo", PhotonTorpedo, 660,
       [] {
         Expect e;
         for (int n = 4000; n >= 100; n -= 150) {
           const int half = n / 2 + 37, third = n / 3 + 37;  // whole hertz
           e.Tone(n, 2, 6).Tone(half, 2, 6).Tone(third, 2, 6);
           if (n < 200) e.Tone(30000, 6, 6);
         }
         return e;
       }},
      {"InvadersSaucer", InvadersSaucer, 198, [] { return Expect().Sweep(500, 1500, 200, 27, 6); }},
      // The top pitch: 10 ms held, then the falling half's first tone of 6 ms, without a break.
      {"Siren1", Siren1, 1930,
       [] {
         return Expect().Sweep(200, 990, 10, 6, 6).Tone(1000, 16, 6).Sweep(990, 210, -10, 6, 6);
       }},
      {"DrippingSpigot", DrippingSpigot, 1739,
       [] { return Expect().Tone(1000, 9, 6).Tone(1100, 9, 6).Tone(1200, 9, 1700); }},
      {"Train", Train, 2912, [] { return Expect().Sweep(1700, 40, -4, 1, 6); }},
      {"Siren2", Siren2, 1111, [] { return Expect().Sweep(900, 1000, 1, 5, 6); }},
      {"Click", Click, 5, [] { return Expect().Tone(2500, 5, 0); }},
      {"WolfWhistle", WolfWhistle, 1508,
       [] {
         Expect e;
         for (int f = 300; f < 1800; f += 4) e.Glide(f, 1);
         e.Pause(300);
         for (int f = 900; f < 1700; f += 4) e.Glide(f, 1);
         for (int f = 1600; f > 450; f -= 4) e.Glide(f, f < 600 ? 3 : 2);
         e.tones.back().on += 20'000;
         return e;
       }},
  };
}

class EffectTable : public MachineTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectTable, PlaysItsTonesForItsLengthAndEndsSilent) {
  const EffectCase& c = GetParam();
  const Playback p = Play(c.effect);
  const std::vector<Heard> want = c.expected().tones;
  EXPECT_EQ(p.length, static_cast<Micros>(c.length_ms * 1000));
  EXPECT_TRUE(p.ends_silent);
  ASSERT_EQ(p.tones.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    ASSERT_EQ(p.tones[i], want[i])
        << "tone " << i << ": heard " << Describe(p.tones[i]) << ", expected " << Describe(want[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectTable, ::testing::ValuesIn(Cases()),
                         [](const auto& tc) { return std::string(tc.param.name); });

class EffectTest : public MachineTest {};

TEST_F(EffectTest, EveryEffectIsListedByItsNameAndEndsSilent) {
  std::set<std::string_view> names;
  for (const SoundEffect& e : SoundEffects()) {
    names.insert(e.name);
    EXPECT_EQ(FindSoundEffect(e.name), &e);
    Boot();
    e.play();
    EXPECT_EQ(machine().speaker().Current(), 0) << e.name;
    EXPECT_FALSE(machine().speaker().History().empty()) << e.name;
  }
  EXPECT_EQ(names.size(), 24u);
  EXPECT_EQ(FindSoundEffect("Machinery2"), nullptr);
  EXPECT_EQ(FindSoundEffect("clocksound"), nullptr);
}

// The pitch rises from 1193182 / 4096 Hz through every divisor down to 6, one step per four
// port accesses, and the sweep lasts as long as those accesses take: about a tenth of a second.
TEST_F(EffectTest, ZoinkSweepsEveryDivisorInTheTimeItsPortAccessesTake) {
  const Playback p = Play(Zoink);
  ASSERT_EQ(p.tones.size(), 4091u);
  for (std::size_t i = 0; i < p.tones.size(); ++i) {
    const unsigned divisor = 4096 - static_cast<unsigned>(i);
    ASSERT_DOUBLE_EQ(p.tones[i].hz, kTimerHz / divisor) << "step " << i;
    // The first pitch sounds from the gate's opening, two accesses before the next count.
    ASSERT_EQ(p.tones[i].on, (i == 0 ? 2 : 4) * kPortAccessCost) << "step " << i;
  }
  EXPECT_TRUE(p.ends_silent);
  EXPECT_EQ(p.length, (1 + 4091 * 4 + 2) * kPortAccessCost);
  EXPECT_GT(p.length, 90'000);
  EXPECT_LT(p.length, 110'000);
}

// A pitch that Sound() set earlier does not leak into Zoink's own counts.
TEST_F(EffectTest, ZoinkAfterSoundHearsTheTimerNotTheEarlierPitch) {
  Sound(1000);  // divisor 1193
  NoSound();
  const Playback p = Play(Zoink);
  ASSERT_EQ(p.tones.size(), 4091u);
  EXPECT_DOUBLE_EQ(p.tones[4096 - 1193].hz, kTimerHz / 1193);
}

TEST_F(EffectTest, ElectronicSoundsBeepsOnceAtARandomPitchFrom37Hz) {
  std::set<double> pitches;
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    Boot();
    RandSeed = seed * 7919u;
    const Playback p = Play(ElectronicSounds);
    ASSERT_EQ(p.tones.size(), 1u);
    EXPECT_GE(p.tones[0].hz, 37);
    EXPECT_LE(p.tones[0].hz, 2036);
    EXPECT_EQ(p.tones[0].on, 27'000);
    EXPECT_EQ(p.tones[0].off, 6'000);
    EXPECT_EQ(p.length, 33'000);
    pitches.insert(p.tones[0].hz);
  }
  EXPECT_GT(pitches.size(), 150u);
}

// Up from 37 Hz by a constant step of at least 10 while at most 1000 Hz, with lengths of 0 to
// 54 ms; then down from 1000 Hz by another such step while at least 37 Hz, every tone as long
// as the last one going up.
void CheckRandomSounds(const Playback& p, int expect_rising_step = 0) {
  ASSERT_GE(p.tones.size(), 2u);
  // Going up never reaches 1000 Hz exactly: 963 has no divisor from 10 to 99.
  std::size_t top = 0;
  while (top < p.tones.size() && p.tones[top].hz != 1000) ++top;
  ASSERT_LT(top, p.tones.size());
  const std::vector<Heard> up(p.tones.begin(), p.tones.begin() + static_cast<long>(top));
  const std::vector<Heard> down(p.tones.begin() + static_cast<long>(top), p.tones.end());

  EXPECT_EQ(up.front().hz, 37);
  const double step_up = up.size() > 1 ? up[1].hz - up[0].hz : 0;
  if (expect_rising_step) {
    EXPECT_EQ(step_up, expect_rising_step);
  }
  for (std::size_t i = 0; i < up.size(); ++i) {
    EXPECT_EQ(up[i].hz, 37 + step_up * static_cast<double>(i));
    EXPECT_LE(up[i].on, 54'000);
    EXPECT_EQ(up[i].off, 6'000);
  }
  if (up.size() > 1) {
    EXPECT_GE(step_up, 10);
  }
  EXPECT_LE(up.back().hz, 1000);
  EXPECT_GT(up.back().hz + std::max(step_up, 10.0), 1000);

  EXPECT_EQ(down.front().hz, 1000);
  const double step_down = down.size() > 1 ? down[0].hz - down[1].hz : 0;
  if (down.size() > 1) {
    EXPECT_GE(step_down, 10);
  }
  for (std::size_t i = 0; i < down.size(); ++i) {
    EXPECT_EQ(down[i].hz, 1000 - step_down * static_cast<double>(i));
    EXPECT_EQ(down[i].on, up.back().on);
    EXPECT_EQ(down[i].off, 6'000);
  }
  EXPECT_GE(down.back().hz, 37);
  EXPECT_LT(down.back().hz - std::max(step_down, 10.0), 37);
  EXPECT_TRUE(p.ends_silent);
}

TEST_F(EffectTest, RandomSoundsRisesFrom37AndFallsFrom1000) {
  for (std::uint32_t seed : {1u, 2u, 3u, 12345u, 99999u, 4000000000u}) {
    SCOPED_TRACE(seed);
    Boot();
    RandSeed = seed;
    CheckRandomSounds(Play(RandomSounds));
  }
}

TEST_F(EffectTest, RandomSoundsTurnsAStepBelow10Into10) {
  std::uint32_t seed = 0;
  for (;; ++seed) {
    RandSeed = seed;
    if (Random(100) < 10) break;
  }
  Boot();
  RandSeed = seed;
  CheckRandomSounds(Play(RandomSounds), 10);
}

}  // namespace
}  // namespace qx::test
