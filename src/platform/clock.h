// The machine's clock: microseconds since start-up, either the real clock or a virtual one that
// moves only when the program waits. Port accesses and other modelled costs are charged to it.
#pragma once

#include <quorvantix/export.h>

#include <chrono>
#include <cstdint>
#include <optional>

namespace QUORVANTIX_API qx {

using Micros = std::int64_t;

// The interval timer's input clock, in hertz; the timer tick and the speaker's pitch divide it.
inline constexpr double kTimerHz = 1193182.0;

// The PC's timer interrupt comes 1193182 / 65536 times a second (about 18.2); the BIOS time of
// day counts these ticks from start-up.
std::uint32_t TimerTicksAt(Micros t);
// The clock time at which the tick after the one running at `t` begins.
Micros NextTimerTick(Micros t);

// Where the real clock reads the time and sleeps: the steady clock and the thread's sleep,
// unless a test has put its own in place to see what the clock asks for. Not part of the
// library's interface.
namespace real_time {
struct Source {
  std::chrono::steady_clock::time_point (*now)();
  void (*sleep)(std::chrono::microseconds);
};
// nullptr: the steady clock and the thread's sleep again.
[[gnu::visibility("hidden")]] void Use(const Source* source);
}  // namespace real_time

class Clock {
 public:
  explicit Clock(bool is_virtual = true);

  bool IsVirtual() const { return virtual_; }
  // Real clock: the time since start-up plus the charged work not yet slept off (less what the
  // last sleep overran).
  Micros Now() const;

  // Virtual clock: move to `t` (never backwards). Real clock: sleep until `t`.
  void AdvanceTo(Micros t);

  // A modelled cost of the program's own work (a port access, say). The virtual clock moves by
  // it; the real clock collects it and sleeps once a millisecond has gathered, so that a loop
  // timed only by such work lasts as long as on the modelled machine.
  void Charge(Micros cost);

  // From now on the real clock, going on from the virtual clock's time: a run that raced
  // through its first part (the keys of a shareable link) continues at the program's own pace.
  // Nothing for a clock that is real already.
  void ContinueInRealTime();

  // The deadline of a Delay of `ms` starting now. Deadlines follow each other without drift:
  // a Delay that comes soon after the previous one starts at that one's deadline.
  Micros NextDeadline(unsigned ms);

 private:
  bool virtual_;
  Micros virtual_now_ = 0;
  Micros debt_ = 0;
  std::optional<Micros> last_deadline_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace qx
