#include <quorvantix/platform/clock.h>

#include <algorithm>
#include <thread>

namespace qx {

namespace {
// A Delay that starts later than this after the previous deadline starts afresh from now
// (the program did something long in between, such as waiting for a key).
constexpr Micros kResyncAfter = 20'000;

const real_time::Source kSteady{
    [] { return std::chrono::steady_clock::now(); },
    [](std::chrono::microseconds d) { std::this_thread::sleep_for(d); },
};
const real_time::Source* g_source = &kSteady;

std::chrono::steady_clock::time_point SteadyNow() {
  return g_source->now();
}

void SleepFor(std::chrono::microseconds d) {
  g_source->sleep(d);
}

constexpr std::int64_t kTimerInputHz = static_cast<std::int64_t>(kTimerHz);
constexpr std::int64_t kTicksDivisor = 65536, kMicrosPerSecond = 1'000'000;
}  // namespace

std::uint32_t TimerTicksAt(Micros t) {
  return static_cast<std::uint32_t>(t * kTimerInputHz / kTicksDivisor / kMicrosPerSecond);
}

Micros NextTimerTick(Micros t) {
  const std::int64_t next = t * kTimerInputHz / (kTicksDivisor * kMicrosPerSecond) + 1;
  // Rounded up: at that microsecond the count has moved on.
  return (next * kTicksDivisor * kMicrosPerSecond + kTimerInputHz - 1) / kTimerInputHz;
}

void real_time::Use(const Source* source) {
  g_source = source ? source : &kSteady;
}

Clock::Clock(bool is_virtual) : virtual_(is_virtual), start_(SteadyNow()) {}

Micros Clock::Now() const {
  if (virtual_) return virtual_now_;
  // Work charged but not yet slept off has happened already, as far as the program can tell:
  // the speaker changes of a loop timed by port accesses are stamped evenly, not in bursts.
  return std::chrono::duration_cast<std::chrono::microseconds>(SteadyNow() - start_).count() +
         debt_;
}

void Clock::AdvanceTo(Micros t) {
  if (virtual_) {
    if (t > virtual_now_) virtual_now_ = t;
    return;
  }
  // The work not yet slept off is slept now, so the clock never steps back.
  const Micros target = std::max(t, Now());
  debt_ = 0;
  const Micros now = Now();
  if (target > now) SleepFor(std::chrono::microseconds(target - now));
}

void Clock::Charge(Micros cost) {
  if (virtual_) {
    virtual_now_ += cost;
    return;
  }
  debt_ += cost;
  if (debt_ >= 1000) {
    // A sleep overruns a little; the overrun is owed back by the work that follows, so a long
    // loop of charged work lasts as long as charged, not a tenth longer.
    const auto before = SteadyNow();
    SleepFor(std::chrono::microseconds(debt_));
    debt_ -= std::chrono::duration_cast<std::chrono::microseconds>(SteadyNow() - before).count();
  }
}

void Clock::ContinueInRealTime() {
  if (!virtual_) return;
  virtual_ = false;
  debt_ = 0;
  start_ = SteadyNow() - std::chrono::microseconds(virtual_now_);
}

Micros Clock::NextDeadline(unsigned ms) {
  const Micros now = Now();
  // The first Delay of a run has no deadline before it to follow.
  const bool follow = last_deadline_.has_value() && now - *last_deadline_ <= kResyncAfter;
  last_deadline_ = (follow ? *last_deadline_ : now) + Micros{ms} * 1000;
  return *last_deadline_;
}

}  // namespace qx
