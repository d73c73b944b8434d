// The machine's one wait loop. Every wait of the program comes here — a Delay, a blocking key
// read, a look at the keyboard, a loop polling it — and the loop alone decides how long it
// lasts: a Delay ends at its deadline (the real clock sleeps to it, the virtual clock moves there
// at once), a key wait ends when a key is in the buffer (or a polling program's lock keys
// changed, or its own deadline came). In between it presents the display, takes the front end's
// input within a timeout, wakes for the front end's own deadlines, and lets the clock reach the
// time of a key typed ahead by a key script. Keys that come while the BIOS buffer is full wait
// in the loop's queue, in order, and go into the buffer as the program empties it (while the
// front end says the person can see the screen). The mouse's reports reach the driver at once
// while the program pauses or reads the keyboard, and one at each look of a program that polls,
// so that it sees every press, move and release in turn. When the front end reports that it can
// no longer serve the run, the loop ends the program with the front end's exit code; the exit
// procedures that run after that get their pauses at once if nobody sees the display any more,
// and any wait of theirs for a key that cannot come ends the program again.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include <quorvantix/platform/frontend.h>
#include <quorvantix/platform/key_queue.h>
#include <quorvantix/platform/machine_run_view.h>
#include <quorvantix/platform/wait_observer.h>
#include <quorvantix/platform/waits.h>

namespace qx {

class Machine;

class WaitLoop final : public Waits {
 public:
  explicit WaitLoop(Machine& m) : m_(m), run_(m) {}

  void Install(std::unique_ptr<Frontend> frontend) override;
  Frontend& frontend() override { return *frontend_; }
  WaitObserver& AddObserver(std::unique_ptr<WaitObserver> observer) override;

  void Start() override;
  void Wait(WaitKind kind, Micros until) override;
  void Stop(int exit_code) override;

  int KeyWaits() const override { return key_waits_; }

 private:
  void Delay(Micros until);
  void KeyPoll();
  void ForKey(WaitKind kind, Micros until);
  // A wait after the front end ended the run and nobody sees the display.
  void AfterTheEnd(WaitKind kind, Micros until);
  void BeginKeyWait();
  // Asks the front end for input, letting it sleep `timeout` (kUntilInput: until input comes).
  // A timeout reckoned at the clock time `reckoned_at` is shortened by the time gone since, so
  // that the sleep ends where it was meant to however long the loop took to get here.
  void Take(Micros timeout, std::optional<Micros> reckoned_at = std::nullopt);
  // Queues the keys that came (telling the front end of any refused) and fills the BIOS buffer
  // from the queue unless the front end holds them back.
  void TakeKeys(const FrontendInput& in);
  void Present();
  // Hands the mouse reports that came to the driver: all of them, or while the program polls,
  // the next one that changes something (one a wait).
  void GiveMouse();
  // Ends the program when the front end has ended: the first time it is seen, and again at
  // every key wait that nothing can answer any more (`unanswered_key_wait`).
  void EndIfEnded(bool unanswered_key_wait);

  Machine& m_;
  const MachineRunView run_;  // what the observers see
  std::unique_ptr<Frontend> frontend_;
  std::vector<std::unique_ptr<WaitObserver>> observers_;
  bool in_key_wait_ = false;  // since the last key came
  int key_waits_ = 0;
  std::optional<FrontendEnd> ended_;  // the program was ended for the front end's end
  std::deque<MouseReport> mouse_;     // reports the driver has not been given yet
  KeyQueue keys_;                     // keys the BIOS buffer had no room for yet
  bool polling_ = false;              // the wait is a poll's
  bool mouse_given_ = false;          // a report was given in this wait
};

}  // namespace qx
