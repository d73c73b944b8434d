// The machine's waiting as the machine sees it: the one wait loop (wait_loop.h) behind a face
// of its own, so that the machine, which the loop works on, need not include the loop.
#pragma once

#include <memory>

#include <quorvantix/export.h>
#include <quorvantix/platform/clock.h>
#include <quorvantix/platform/frontend.h>
#include <quorvantix/platform/wait_observer.h>

namespace QUORVANTIX_API qx {

class Machine;

class Waits {
 public:
  virtual ~Waits() = default;
  // Installs the front end, and takes over the watchers that came with it.
  virtual void Install(std::unique_ptr<Frontend> frontend) = 0;
  virtual Frontend& frontend() = 0;
  virtual WaitObserver& AddObserver(std::unique_ptr<WaitObserver> observer) = 0;
  virtual void Start() = 0;
  virtual void Wait(WaitKind kind, Micros until) = 0;
  virtual void Stop(int exit_code) = 0;
  // Key waits begun so far: the number of the current or last one.
  virtual int KeyWaits() const = 0;
};

// The wait loop of machine `m`.
std::unique_ptr<Waits> MakeWaitLoop(Machine& m);

}  // namespace qx
