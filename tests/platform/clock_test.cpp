// The real clock with modelled costs: charged work counts as time at once, and paying it off
// at a wait never turns the clock back.
#include <gtest/gtest.h>

#include <chrono>

#include <quorvantix/platform/clock.h>

namespace qx::test {
namespace {

TEST(ClockTest, ChargedWorkCountsAsTimeOnTheRealClockBeforeItIsSlept) {
  Clock clock(false);
  const Micros before = clock.Now();
  clock.Charge(600);  // less than the millisecond after which it is slept off
  EXPECT_GE(clock.Now() - before, 600);
  Micros last = clock.Now();
  for (int i = 0; i < 300; ++i) {  // crosses several sleeps
    clock.Charge(6);
    const Micros now = clock.Now();
    ASSERT_GE(now, last);
    last = now;
  }
  EXPECT_GE(last - before, 600 + 300 * 6);
}

// A time that moves only by the real clock's sleeps, each of which lasts longer than asked, as
// a sleep does on a busy machine; the slept time is what is measured, not the wall time.
constexpr std::chrono::microseconds kOverrun{150};
std::chrono::steady_clock::time_point g_fake_now{};
const real_time::Source kOverrunningSleeps{
    [] { return g_fake_now; },
    [](std::chrono::microseconds d) { g_fake_now += d + kOverrun; },
};

// Zoink's loop: 16367 port accesses of 6 us.
constexpr int kAccesses = 16367;
constexpr Micros kCharged = Micros{kAccesses} * 6;

// The real clock reads the fake time while this lives.
class FakeRealTime {
 public:
  FakeRealTime() { real_time::Use(&kOverrunningSleeps); }
  ~FakeRealTime() { real_time::Use(nullptr); }
  FakeRealTime(const FakeRealTime&) = delete;
  FakeRealTime& operator=(const FakeRealTime&) = delete;
};

// Zoink's loop, slept off a millisecond at a time. Every sleep's overrun is owed back by the
// sleeps after it, so the loop lasts as long as charged and not some hundred overruns longer.
TEST(ClockTest, ALongLoopOfChargedWorkLastsAsLongAsCharged) {
  const FakeRealTime fake;
  Clock clock(false);
  const auto start = g_fake_now;
  for (int i = 0; i < kAccesses; ++i) clock.Charge(6);
  const auto took =
      std::chrono::duration_cast<std::chrono::microseconds>(g_fake_now - start).count();
  EXPECT_GE(took, kCharged - 1000);  // the last part may not have been slept yet
  EXPECT_LE(took, kCharged + kOverrun.count());
}

// On the machine's own clock the loop takes at least its time, however busy the machine.
TEST(ClockTest, ALongLoopOfChargedWorkTakesAtLeastItsTimeOnTheSteadyClock) {
  Clock clock(false);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kAccesses; ++i) clock.Charge(6);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
  EXPECT_GE(took, kCharged - 1000);
}

TEST(ClockTest, AWaitThatIsAlreadyDueKeepsTheChargedTime) {
  Clock clock(false);
  clock.Charge(900);
  const Micros charged = clock.Now();
  clock.AdvanceTo(0);
  EXPECT_GE(clock.Now(), charged);
}

// A run that raced through its start on the virtual clock goes on in real time from where it
// was: the clock never steps back, and a wait then takes its time.
TEST(ClockTest, AVirtualClockContinuesInRealTimeFromItsOwnTime) {
  Clock clock(true);
  clock.AdvanceTo(5'000'000);
  clock.ContinueInRealTime();
  EXPECT_FALSE(clock.IsVirtual());
  const Micros at = clock.Now();
  EXPECT_GE(at, 5'000'000);
  EXPECT_LT(at, 65'000'000);  // from the virtual time, not from some other start
  const auto start = std::chrono::steady_clock::now();
  clock.AdvanceTo(at + 3'000);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(2'000));
  EXPECT_GE(clock.Now(), at + 3'000);
  clock.ContinueInRealTime();  // real already: nothing changes
  EXPECT_GE(clock.Now(), at + 3'000);
}

}  // namespace
}  // namespace qx::test
