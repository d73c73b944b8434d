// What a front end is to the machine: something that shows the emulated display and feeds keys.
// The machine reaches it only through Wait, at every point where the program waits: a Delay,
// a blocking key read, a poll of the keyboard. Front ends read the machine through DisplayView.
#pragma once

#include <limits>

#include "platform/clock.h"

namespace qx {

class Machine;

enum class WaitKind {
  kDelay,    // until the clock reaches `until`
  kKeyRead,  // until a key is in the BIOS buffer
  kKeyPoll,  // one look at the keyboard between other work; must not block
  // The program is polling in a loop: it is waiting for input (a key, a lock key's change) or
  // for `until`, its own next deadline, kNoDeadline when it has none.
  kKeyPollLoop,
};

// The `until` of a wait that has no deadline: it lasts until input comes.
inline constexpr Micros kNoDeadline = std::numeric_limits<Micros>::max();

class Frontend {
 public:
  virtual ~Frontend() = default;
  virtual void Start(Machine& machine) { (void)machine; }
  // Called once when the program ends, after the exit procedures; restores what it changed.
  virtual void Stop(Machine& machine, int exit_code) {
    (void)machine;
    (void)exit_code;
  }
  virtual void Wait(Machine& machine, WaitKind kind, Micros until) = 0;
};

}  // namespace qx
