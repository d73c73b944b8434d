// What a front end is to the machine: something that shows the emulated display and hands over
// the input of the world outside (keys, the lock keys). It has no say over time: the machine's
// wait loop (wait_loop.h) decides when the program waits, for how long, and when to look, and
// calls the front end at those points:
//   Present(view, key_wait)  show the display as it is now; key_wait is the number of the key
//                            wait the program is in (from 1), 0 when it is not waiting for a key.
//                            The first Present of each key wait must show the screen whole
//                            (no frame held back); elsewhere a front end may pace its frames.
//   TakeInput(request)       hand over what came within request.timeout (0: only what is there
//                            already). A front end with no input from outside sleeps the timeout.
//   NextWake()               how long, on the outside clock, until the front end wants to be
//                            looked at again though no input came (a blink, a held-back frame).
//   InputDueAt()             the clock time at which input of its own is due (a key typed ahead
//                            by a key script); the loop lets the machine's clock get there.
//   Ended()                  the front end can no longer serve the run (closed, hung up, its key
//                            script ran out); the loop then ends the program with the code given.
//   KeysRefused(count)       keys were refused: so many were already waiting for the program
//                            that the wait loop's queue (key_queue.h) had no room for them.
//   OpenAudio(clock)         the sink the speaker is heard through where the front end shows
//                            the run (the host's audio device, the page's audio), if it has one;
//                            asked once, when the machine starts with the front end.
// A front end reads the machine only through the DisplayView it is given, and never ends the
// program itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <quorvantix/export.h>
#include <quorvantix/platform/clock.h>
#include <quorvantix/platform/keyboard.h>
#include <quorvantix/platform/mouse.h>
#include <quorvantix/platform/speaker.h>
#include <quorvantix/platform/wait_kind.h>
#include <quorvantix/platform/wait_observer.h>

namespace QUORVANTIX_API qx {

struct DisplayView;

// The timeout of a TakeInput that waits until input comes.
inline constexpr Micros kUntilInput = -1;

// The exit code of a run that waited for a key where none could ever come (a key script that
// has run out, or no front end at all).
inline constexpr int kExitNoMoreKeys = 3;

// One key from the outside, and whether it turns Num-Lock on (a keypad digit).
struct TypedKey {
  KeyStroke key;
  bool num_lock = false;
};

struct FrontendInput {
  // The lock keys as the outside keyboard has them: the bits of lock_mask take those of
  // lock_flags (before the keys are pressed).
  std::uint8_t lock_mask = 0, lock_flags = 0;
  std::vector<TypedKey> keys;
  // What the mouse did, in order (only from a front end that HasMouse).
  std::vector<MouseReport> mouse;
  // The person cannot see the program's screen now (a terminal too small for it): the keys wait
  // in the loop's queue, and the program is given none, until a look that says otherwise.
  bool hold_keys = false;
};

struct InputRequest {
  Micros now = 0;      // the machine's clock
  Micros timeout = 0;  // microseconds, or kUntilInput
  // The key wait the program is in with an empty buffer (from 1), 0 when it is not waiting for
  // a key: a key script types its next key only then.
  int key_wait = 0;
  // The machine's clock, for the time input came at (after a wait of the front end's).
  const Clock* clock = nullptr;
};

struct FrontendEnd {
  int code = 0;
  // Nobody sees the display any more: the pauses of the exit procedures pass at once, and
  // the front end is not presented to again.
  bool display_gone = false;
  // The key wait (from 1) that no key can answer any more, a key script having run out; 0 for
  // any other end.
  int unanswered_key_wait = 0;
};

class Frontend {
 public:
  virtual ~Frontend() = default;
  virtual void Start(const DisplayView& view) { (void)view; }
  // Called once when the program ends, after the exit procedures; restores what it changed.
  virtual void Stop(const DisplayView& view, int exit_code) {
    (void)view;
    (void)exit_code;
  }
  // False for a front end that shows nothing: it is not presented to at all.
  virtual bool ShowsDisplay() const { return true; }
  // True when the front end reports a mouse: the program's mouse driver finds one then. A front
  // end reports it only while the view says the program uses it (DisplayView::mouse_in_use).
  virtual bool HasMouse() const { return false; }
  virtual void Present(const DisplayView& view, int key_wait) = 0;
  virtual FrontendInput TakeInput(const InputRequest& request) = 0;
  virtual std::optional<Micros> NextWake() const { return std::nullopt; }
  virtual std::optional<Micros> InputDueAt() const { return std::nullopt; }
  virtual std::optional<FrontendEnd> Ended() const { return std::nullopt; }
  // By default a line on standard error; a front end that draws there says it otherwise.
  virtual void KeysRefused(std::size_t count, std::size_t waiting);
  // By default the sink HearThrough chose, or none; a front end with a sound of its own (the
  // page's audio) gives that, and one that wraps another gives the inner one's.
  virtual std::unique_ptr<SpeakerSink> OpenAudio(const Clock& clock) {
    return audio_ ? audio_(clock) : nullptr;
  }

  // How the speaker is heard where this front end runs, as its registration chooses (the host's
  // audio device): a sink on the machine's clock, or none when it cannot be had.
  using AudioOpener = std::unique_ptr<SpeakerSink> (*)(const Clock& clock);
  void HearThrough(AudioOpener open) { audio_ = open; }

  // Watchers of the run that come with this front end (the screen dumps its run asked for),
  // given before the machine boots with it: its wait loop takes them over then.
  void Watch(std::unique_ptr<WaitObserver> observer) { watchers_.push_back(std::move(observer)); }
  std::vector<std::unique_ptr<WaitObserver>> TakeWatchers() { return std::exchange(watchers_, {}); }

 private:
  std::vector<std::unique_ptr<WaitObserver>> watchers_;
  AudioOpener audio_ = nullptr;
};

// What a person is told of keys refused (Frontend::KeysRefused).
std::string KeysRefusedMessage(std::size_t count, std::size_t waiting);

// Sleeps `timeout` microseconds (none for kUntilInput): the wait of a front end that has no
// input from outside.
void SleepFor(Micros timeout);

}  // namespace qx
