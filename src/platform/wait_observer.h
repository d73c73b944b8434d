// Something that watches the program's waits from beside the front end: the screen dumps and
// recordings of a run, the web page's text mirror, and tests that keep what the screen showed
// at each wait. It sees the run through a RunView.
#pragma once

#include <quorvantix/export.h>
#include <quorvantix/platform/run_view.h>
#include <quorvantix/platform/wait_kind.h>

namespace QUORVANTIX_API qx {

class WaitObserver {
 public:
  virtual ~WaitObserver() = default;
  // Every wait of the program, before the machine waits.
  virtual void BeforeWait(const RunView& run, WaitKind kind, Micros until) {
    (void)run;
    (void)kind;
    (void)until;
  }
  // The program has begun to wait for a key with an empty buffer: key wait `number` of the run
  // (from 1), with the display just presented. Once for each such wait, however long it lasts.
  virtual void KeyWait(const RunView& run, int number) {
    (void)run;
    (void)number;
  }
  // The wait is over and the program runs on (not called for a wait that ended the program).
  virtual void AfterWait(const RunView& run, WaitKind kind) {
    (void)run;
    (void)kind;
  }
  // The run has ended with `exit_code`: the exit procedures have run, the front end has stopped.
  virtual void RunEnded(const RunView& run, int exit_code) {
    (void)run;
    (void)exit_code;
  }
};

}  // namespace qx
