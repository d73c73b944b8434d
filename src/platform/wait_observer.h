// Something that watches the program's waits from beside the front end: the screen dumps of a
// run, and tests that keep what the screen showed at each wait.
#pragma once

#include <quorvantix/export.h>
#include <quorvantix/platform/wait_kind.h>

namespace QUORVANTIX_API qx {

class Machine;

class WaitObserver {
 public:
  virtual ~WaitObserver() = default;
  // Every wait of the program, before the machine waits.
  virtual void BeforeWait(Machine& m, WaitKind kind, Micros until) {
    (void)m;
    (void)kind;
    (void)until;
  }
  // The program has begun to wait for a key with an empty buffer: key wait `number` of the run
  // (from 1), with the display just presented. Once for each such wait, however long it lasts.
  virtual void KeyWait(Machine& m, int number) {
    (void)m;
    (void)number;
  }
  // The wait is over and the program runs on (not called for a wait that ended the program).
  virtual void AfterWait(Machine& m, WaitKind kind) {
    (void)m;
    (void)kind;
  }
  // The run has ended with `exit_code`: the exit procedures have run, the front end has stopped.
  virtual void RunEnded(Machine& m, int exit_code) {
    (void)m;
    (void)exit_code;
  }
};

}  // namespace qx
