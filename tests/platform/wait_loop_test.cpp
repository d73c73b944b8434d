// The machine's wait loop driving a scripted front end: how long a Delay lasts on either
// clock, how a key read and a polling program sleep in the front end until input comes, keys
// typed ahead at their clock time, and a front end that can no longer serve the run ending it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/platform/key_queue.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>
#include "support/bios_keys.h"
#include "support/scripted_frontend.h"

namespace qx::test {
namespace {

Machine& BootScripted(const FrontendScript& script, FrontendLog& log, bool virtual_clock = true) {
  MachineConfig config;
  config.virtual_clock = virtual_clock;
  return Machine::Boot(config, std::make_unique<ScriptedFrontend>(script, log));
}

// The requests the loop made in key wait `n` (0: outside every key wait).
std::vector<InputRequest> TakesIn(const FrontendLog& log, int n) {
  std::vector<InputRequest> in;
  std::ranges::copy_if(log.takes, std::back_inserter(in),
                       [n](const InputRequest& r) { return r.key_wait == n; });
  return in;
}

std::uint32_t Ticks() {
  Registers r{};
  Intr(0x1A, r);
  return std::uint32_t{r.cx} << 16 | r.dx;
}

TEST(WaitLoopTest, ADelayInVirtualTimeMovesTheClockAtOnce) {
  FrontendLog log;
  Machine& m = BootScripted({.wake = 16'000}, log);
  EXPECT_TRUE(log.started);
  Delay(500);
  EXPECT_EQ(m.clock().Now(), 500'000);
  ASSERT_FALSE(log.takes.empty());
  for (const InputRequest& r : log.takes) {
    EXPECT_EQ(r.timeout, 0) << "the front end was asked to wait in virtual time";
    EXPECT_EQ(r.key_wait, 0);
  }
  EXPECT_EQ(log.presented, std::vector<int>(log.presented.size(), 0));
  EXPECT_FALSE(log.presented.empty());
}

TEST(WaitLoopTest, ADelayOnTheRealClockWaitsInTheFrontEndAndWakesItForItsOwnDeadlines) {
  FrontendLog log;
  Machine& m = BootScripted({.wake = 10'000}, log, false);
  const Micros until = m.clock().Now() + 60'000;
  m.Wait(WaitKind::kDelay, until);
  EXPECT_GE(m.clock().Now(), until);
  ASSERT_GE(log.takes.size(), 2u);
  EXPECT_EQ(log.takes.front().timeout, 0) << "a look at what is there first";
  // Then the requests let the front end sleep (the loop never looks again and again), none past
  // the front end's own wake or the Delay's end. (This front end returns at once, so the loop
  // asks again and again; a request may still be a look where the loop, descheduled, came to it
  // after the sleep it had reckoned was over, but only now and then.)
  std::size_t looks = 0;
  for (std::size_t i = 1; i < log.takes.size(); ++i) {
    const InputRequest& r = log.takes[i];
    SCOPED_TRACE(i);
    EXPECT_GE(r.timeout, 0);
    if (r.timeout == 0) ++looks;
    EXPECT_LE(r.timeout, 10'000);
    if (r.timeout > 0) {
      EXPECT_LE(r.now + r.timeout, until);
    }
    EXPECT_EQ(r.key_wait, 0);
  }
  EXPECT_LE(looks * 10, log.takes.size()) << looks << " looks without a sleep";
}

TEST(WaitLoopTest, AKeyReadSleepsInTheFrontEndUntilTheKeyComes) {
  FrontendLog log;
  Machine& m = BootScripted({.key_after_waits = 2}, log);
  const Micros before = m.clock().Now();
  std::uint8_t scan = 0, ch = 0;
  ReadKb(scan, ch);
  EXPECT_EQ(scan << 8 | ch, 0x1C0D);
  EXPECT_EQ(m.clock().Now(), before) << "waiting for a key is no time on the virtual clock";
  ASSERT_FALSE(log.takes.empty());
  EXPECT_EQ(log.takes.front().timeout, 0) << "a look at what is there already";
  EXPECT_EQ(log.takes.front().key_wait, 0);
  // Then only sleeps until input, in the key wait, again after each wake without the key (it
  // came at the third): no look in a loop, no deadline of the loop's own.
  EXPECT_EQ(TakesIn(log, 1).size() + 1, log.takes.size()) << "every later request is in it";
  for (const InputRequest& r : TakesIn(log, 1)) EXPECT_EQ(r.timeout, kUntilInput);
  // The screen was shown for the key wait while the program slept, and once more when the key
  // had ended it.
  EXPECT_GE(std::count(log.presented.begin(), log.presented.end(), 1), 3);
  ASSERT_FALSE(log.presented.empty());
  EXPECT_EQ(log.presented.back(), 0);
  EXPECT_EQ(m.KeyWaits(), 1);
}

TEST(WaitLoopTest, AKeyReadWakesForTheFrontEndsOwnDeadline) {
  FrontendLog log;
  BootScripted({.key_after_waits = 1, .wake = 40'000}, log);
  std::uint8_t scan = 0, ch = 0;
  ReadKb(scan, ch);
  EXPECT_EQ(scan << 8 | ch, 0x1C0D);
  // Every sleep of the key wait ends at the front end's deadline at the latest; the key came
  // with the second, so the loop slept again after the first wake.
  const std::vector<InputRequest> waits = TakesIn(log, 1);
  ASSERT_FALSE(waits.empty());
  for (const InputRequest& r : waits) EXPECT_EQ(r.timeout, 40'000);
}

TEST(WaitLoopTest, APollingProgramIsWokenOnlyByTheKey) {
  FrontendLog log;
  Machine& m = BootScripted({.key_after_waits = 0}, log);
  int polls = 0;
  while (!KeyStruck() && polls < 100) ++polls;
  EXPECT_LE(polls, 3) << "after a few looks the loop is known as waiting";
  // The looks before it are no sleeps; in the key wait the loop sleeps until input only, and
  // the key (which the front end gives at its first sleep) is what woke it.
  for (const InputRequest& r : TakesIn(log, 0)) EXPECT_EQ(r.timeout, 0);
  const std::vector<InputRequest> waits = TakesIn(log, 1);
  ASSERT_FALSE(waits.empty());
  for (const InputRequest& r : waits) EXPECT_EQ(r.timeout, kUntilInput);
  EXPECT_EQ(m.keyboard().Pop()->Word(), 0x1C0D);
}

TEST(WaitLoopTest, APollingProgramThatReadsTheTimeRunsAgainAtEachTick) {
  FrontendLog log;
  Machine& m = BootScripted({}, log);
  const std::uint32_t start = Ticks();
  int runs = 0;
  std::uint32_t now = start;
  while ((now = Ticks()) < start + 3 && !KeyStruck()) ++runs;
  EXPECT_EQ(now, start + 3);
  EXPECT_EQ(TimerTicksAt(m.clock().Now()), start + 3);
  EXPECT_LE(runs, 5);  // two looks, then a wait for each tick
  // Each tick's wait was one key wait: no key came in between.
  EXPECT_EQ(m.KeyWaits(), 1);
}

TEST(WaitLoopTest, AKeyTypedAheadComesAtItsClockTimeDuringADelayAndAKeyRead) {
  FrontendLog log;
  Machine& m = BootScripted({.due_at = 120'000}, log);
  Delay(100);
  EXPECT_FALSE(KeyStruck());
  Delay(50);
  EXPECT_EQ(log.due_key_handed_at, 120'000);
  EXPECT_EQ(m.clock().Now(), 150'000);
  EXPECT_TRUE(KeyStruck());
  std::uint8_t scan = 0, ch = 0;
  ReadKb(scan, ch);
  EXPECT_EQ(scan, 0x01);

  // A key read with the buffer empty: the clock moves on to the key's time.
  FrontendLog later;
  Machine& n = BootScripted({.due_at = 300'000}, later);
  ReadKb(scan, ch);
  EXPECT_EQ(scan, 0x01);
  EXPECT_EQ(n.clock().Now(), 300'000);
}

// A key typed ahead due exactly when a Delay ends is in the buffer when the Delay returns; one
// due a moment later is not yet.
TEST(WaitLoopTest, AKeyTypedAheadDueAtADelaysEndComesWithinIt) {
  struct Case {
    Micros due;
    bool in_buffer;
  };
  for (const Case c : {Case{100'000, true}, Case{100'001, false}, Case{99'999, true}}) {
    SCOPED_TRACE(c.due);
    FrontendLog log;
    Machine& m = BootScripted({.due_at = c.due}, log);
    Delay(100);
    EXPECT_EQ(m.clock().Now(), 100'000);
    EXPECT_EQ(!m.keyboard().Empty(), c.in_buffer);
  }
}

// Keys numbered from 0, each word its own: scan 10h + n / 256, character n % 256.
std::vector<TypedKey> NumberedKeys(std::size_t count) {
  std::vector<TypedKey> keys(count);
  for (std::size_t n = 0; n < count; ++n) {
    keys[n].key = {static_cast<std::uint8_t>(0x10 + (n / 256) % 0x40),
                   static_cast<std::uint8_t>(n % 256), 0};
  }
  return keys;
}

std::uint16_t ReadWord() {
  Registers r{};
  Intr(0x16, r);
  return r.ax;
}

// What the BIOS buffer holds now, counted from its head and tail in the BIOS data area.
unsigned KeysInBiosBuffer(Machine& m) {
  const unsigned head = m.memory().Read16(bda::kBase + bda::kKbdHead);
  const unsigned tail = m.memory().Read16(bda::kBase + bda::kKbdTail);
  const unsigned size = bda::kKbdBufferEnd - bda::kKbdBuffer;
  return (tail + size - head) % size / 2;
}

TEST(WaitLoopTest, AKeyBurstLargerThanTheBiosBufferArrivesWholeAndInOrder) {
  FrontendLog log;
  const std::vector<TypedKey> keys = NumberedKeys(1000);
  Machine& m = BootScripted({.burst = keys}, log);
  Delay(10);
  EXPECT_EQ(KeysInBiosBuffer(m), 15u) << "the BIOS buffer holds 15, the rest wait";
  for (std::size_t n = 0; n < keys.size(); ++n) {
    ASSERT_LE(KeysInBiosBuffer(m), 15u);
    ASSERT_EQ(ReadWord(), keys[n].key.Word()) << "key " << n;
  }
  EXPECT_FALSE(KeyStruck());
  EXPECT_TRUE(log.refused.empty());
}

TEST(WaitLoopTest, KeysTypedAheadWhileTheBufferIsFullWaitInOrderBehindIt) {
  FrontendLog log;
  const std::vector<TypedKey> keys = NumberedKeys(20);
  BootScripted({.due_at = 50'000, .burst = keys}, log);
  Delay(100);
  for (const TypedKey& k : keys) ASSERT_EQ(ReadWord(), k.key.Word());
  EXPECT_EQ(ReadWord(), 0x011B) << "the key typed ahead comes after the burst before it";
}

TEST(WaitLoopTest, KeysPastTheQueuesBoundAreRefusedAndTheFrontEndTold) {
  FrontendLog log;
  const std::size_t bound = KeyQueue::kMaxKeys;
  const std::vector<TypedKey> keys = NumberedKeys(bound + 7);
  BootScripted({.burst = keys}, log);
  Delay(10);
  ASSERT_EQ(log.refused.size(), 1u);
  EXPECT_EQ(log.refused[0].first, 7u);
  EXPECT_EQ(log.refused[0].second, bound);
  for (std::size_t n = 0; n < 100; ++n) ASSERT_EQ(ReadWord(), keys[n].key.Word()) << n;
  EXPECT_EQ(KeysRefusedMessage(7, bound),
            "7 keys were refused: 1048576 keys were already waiting for the program to read them");
}

// The queue on its own, with a small bound: the keys that fit are kept in order and moved into
// the BIOS buffer as it has room; those past the bound are refused, counted, and never come.
TEST(KeyQueueTest, KeepsTheKeysInOrderUpToItsBound) {
  Machine& m = Machine::Boot(MachineConfig{});
  KeyQueue queue(20);
  const std::vector<TypedKey> keys = NumberedKeys(30);
  EXPECT_EQ(queue.Add(std::span(keys).first(25)), 5u);
  EXPECT_EQ(queue.FeedInto(m.keyboard()), 15u);
  EXPECT_EQ(queue.Size(), 5u);
  for (std::size_t n = 0; n < 10; ++n) ASSERT_EQ(m.keyboard().Pop()->Word(), keys[n].key.Word());
  EXPECT_EQ(queue.Add(std::span(keys).subspan(25)), 0u) << "room again once keys went out";
  EXPECT_EQ(queue.FeedInto(m.keyboard()), 10u);
  std::vector<std::uint16_t> read;
  while (auto k = m.keyboard().Pop()) read.push_back(k->Word());
  std::vector<std::uint16_t> expected;
  for (std::size_t n = 10; n < 20; ++n) expected.push_back(keys[n].key.Word());
  for (std::size_t n = 25; n < 30; ++n) expected.push_back(keys[n].key.Word());
  EXPECT_EQ(read, expected) << "the refused keys 20 to 24 never came";
  EXPECT_TRUE(queue.Empty());
}

// While the person cannot see the screen, keys are held back from the program.
TEST(WaitLoopTest, KeysHeldByTheFrontEndWaitUntilItLetsThemGo) {
  FrontendLog log;
  const std::vector<TypedKey> keys = NumberedKeys(3);
  Machine& m = BootScripted({.burst = keys, .hold_takes = 2}, log);
  Delay(10);
  EXPECT_TRUE(m.keyboard().Empty());
  Delay(10);
  EXPECT_TRUE(m.keyboard().Empty());
  Delay(10);
  for (const TypedKey& k : keys) ASSERT_EQ(ReadWord(), k.key.Word());
}

struct EndCase {
  const char* name;
  FrontendEnd end;
};

class FrontendEndTest : public ::testing::TestWithParam<EndCase> {};

bool exit_procedure_ran, exit_procedure_went_on, program_went_on;
Micros exit_delay_took;

TEST_P(FrontendEndTest, TheProgramEndsWithItsCodeAndTheExitProceduresRun) {
  const FrontendEnd end = GetParam().end;
  FrontendLog log;
  BootScripted({.end_after_takes = 3, .end = end}, log);
  exit_procedure_ran = exit_procedure_went_on = program_went_on = false;
  const int code = RunProgram([] {
    ExitProc = [] {
      exit_procedure_ran = true;
      const Micros before = Machine::Current().clock().Now();
      Delay(2000);
      exit_delay_took = Machine::Current().clock().Now() - before;
      PauseKb();  // no key can come: the program ends again
      exit_procedure_went_on = true;
    };
    for (int i = 0; i < 10; ++i) Delay(10);
    program_went_on = true;
  });
  EXPECT_EQ(code, end.code);
  EXPECT_TRUE(exit_procedure_ran);
  EXPECT_FALSE(program_went_on);
  EXPECT_FALSE(exit_procedure_went_on);
  EXPECT_EQ(log.stopped_with, end.code);
  EXPECT_GE(exit_delay_took, 2'000'000);  // in virtual time the pause is its length either way
  if (end.display_gone) {
    // Nobody sees the display: the front end is neither shown to nor asked again.
    EXPECT_EQ(log.takes.size(), log.takes_at_end);
    EXPECT_EQ(log.presented.size(), log.presents_at_end);
  } else {
    EXPECT_GT(log.takes.size(), log.takes_at_end);
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, FrontendEndTest,
                         ::testing::Values(EndCase{"HungUp", {129, true}},
                                           EndCase{"KeysRanOut", {3, false}},
                                           EndCase{"Closed", {0, true}}),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(WaitLoopTest, AFrontEndGoneOnTheRealClockLetsTheExitProceduresPausesPassAtOnce) {
  FrontendLog log;
  Machine& m = BootScripted({.end_after_takes = 1, .end = {143, true}}, log, false);
  // The exit procedure's pause is long: had it been waited, the clock would have reached its
  // end, however fast or slow the machine is.
  static Micros pause_end;
  pause_end = 0;
  const int code = RunProgram([] {
    ExitProc = [] {
      pause_end = Machine::Current().clock().Now() + 30'000'000;
      Delay(30'000);
    };
    Delay(10);
  });
  EXPECT_EQ(code, 143);
  ASSERT_GT(pause_end, 0) << "the exit procedure did not run";
  EXPECT_LT(m.clock().Now(), pause_end);
  EXPECT_EQ(log.takes.size(), 1u) << "the front end was asked for input after it had gone";
}

TEST(WaitLoopTest, WithoutAFrontEndDelaysPassAndAKeyWaitEndsTheRunWithThree) {
  Machine& m = Machine::Boot(MachineConfig{});
  static bool read_returned;
  read_returned = false;
  const int code = RunProgram([] {
    Delay(300);
    PauseKb();
    read_returned = true;
  });
  EXPECT_EQ(code, kExitNoMoreKeys);
  EXPECT_FALSE(read_returned);
  EXPECT_EQ(m.clock().Now(), 300'000);
}

}  // namespace
}  // namespace qx::test
