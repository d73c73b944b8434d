// The kinds of wait a program comes to, each passed to the machine's wait loop.
#pragma once

#include <limits>

#include <quorvantix/export.h>
#include <quorvantix/platform/clock.h>

namespace QUORVANTIX_API qx {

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

}  // namespace qx
