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

// Zoink's loop: 16367 port accesses of 6 us, slept off a millisecond at a time.
TEST(ClockTest, ALongLoopOfChargedWorkLastsAsLongAsCharged) {
  Clock clock(false);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 16367; ++i) clock.Charge(6);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
  EXPECT_GE(took, 16367 * 6 - 1000);  // the last part may not have been slept yet
  EXPECT_LE(took, 16367 * 6 + 5000);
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
