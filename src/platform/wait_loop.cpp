#include <quorvantix/platform/wait_loop.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <quorvantix/platform/display_view.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>

namespace qx {

namespace {
// The last stretch of a Delay on the real clock is slept by the clock itself, not in the front
// end's wait for input, whose timeouts may be coarser.
constexpr Micros kExactSleep = 2'000;

Micros Shorter(Micros timeout, std::optional<Micros> other) {
  if (!other) return timeout;
  const Micros t = std::max<Micros>(0, *other);
  return timeout == kUntilInput ? t : std::min(timeout, t);
}
}  // namespace

void SleepFor(Micros timeout) {
  if (timeout > 0) std::this_thread::sleep_for(std::chrono::microseconds(timeout));
}

void WaitLoop::Install(std::unique_ptr<Frontend> frontend) {
  frontend_ = std::move(frontend);
  for (auto& watcher : frontend_->TakeWatchers()) AddObserver(std::move(watcher));
}

WaitObserver& WaitLoop::AddObserver(std::unique_ptr<WaitObserver> observer) {
  observers_.push_back(std::move(observer));
  return *observers_.back();
}

void WaitLoop::Start() {
  frontend_->Start(ViewDisplay(m_));
  if (auto sink = frontend_->OpenAudio(m_.clock())) m_.speaker().AddSink(std::move(sink));
}

void WaitLoop::Stop(int exit_code) {
  frontend_->Stop(ViewDisplay(m_), exit_code);
  for (const auto& o : observers_) o->RunEnded(run_, exit_code);
}

void WaitLoop::Wait(WaitKind kind, Micros until) {
  for (const auto& o : observers_) o->BeforeWait(run_, kind, until);
  polling_ = kind == WaitKind::kKeyPoll || kind == WaitKind::kKeyPollLoop;
  mouse_given_ = false;
  if (ended_ && ended_->display_gone) {
    AfterTheEnd(kind, until);
  } else {
    switch (kind) {
      case WaitKind::kDelay:
        Delay(until);
        break;
      case WaitKind::kKeyPoll:
        KeyPoll();
        break;
      case WaitKind::kKeyRead:
      case WaitKind::kKeyPollLoop:
        ForKey(kind, until);
        break;
    }
  }
  for (const auto& o : observers_) o->AfterWait(run_, kind);
}

void WaitLoop::AfterTheEnd(WaitKind kind, Micros until) {
  switch (kind) {
    case WaitKind::kDelay:
      // Nobody is watching any more: the pause passes at once.
      if (m_.clock().IsVirtual()) m_.clock().AdvanceTo(until);
      return;
    case WaitKind::kKeyPoll:
      return;
    case WaitKind::kKeyRead:
    case WaitKind::kKeyPollLoop:
      Halt(ended_->code);  // no key can come
  }
}

void WaitLoop::Take(Micros timeout, std::optional<Micros> reckoned_at) {
  const int key_wait = in_key_wait_ ? key_waits_ : 0;
  const Micros now = m_.clock().Now();
  if (reckoned_at && timeout > 0) timeout = std::max<Micros>(0, timeout - (now - *reckoned_at));
  const FrontendInput in = frontend_->TakeInput({now, timeout, key_wait, &m_.clock()});
  BiosKeyboard& kb = m_.keyboard();
  if (in.lock_mask != 0) {
    kb.SetFlags(
        static_cast<std::uint8_t>((kb.Flags() & ~in.lock_mask) | (in.lock_flags & in.lock_mask)));
  }
  TakeKeys(in);
  mouse_.insert(mouse_.end(), in.mouse.begin(), in.mouse.end());
  GiveMouse();
}

void WaitLoop::TakeKeys(const FrontendInput& in) {
  if (const std::size_t refused = keys_.Add(in.keys); refused != 0) {
    frontend_->KeysRefused(refused, keys_.Size());
  }
  if (in.hold_keys) return;
  // The next wait with an empty buffer is a new one.
  if (keys_.FeedInto(m_.keyboard()) != 0) in_key_wait_ = false;
}

void WaitLoop::GiveMouse() {
  while (!mouse_.empty() && !(polling_ && mouse_given_)) {
    if (m_.mouse().Report(mouse_.front())) mouse_given_ = true;
    mouse_.pop_front();
  }
}

void WaitLoop::Present() {
  if (frontend_->ShowsDisplay()) frontend_->Present(ViewDisplay(m_), in_key_wait_ ? key_waits_ : 0);
}

void WaitLoop::EndIfEnded(bool unanswered_key_wait) {
  const std::optional<FrontendEnd> end = frontend_->Ended();
  if (!end || (ended_ && !unanswered_key_wait)) return;
  ended_ = end;
  in_key_wait_ = false;  // a key wait of the exit procedures is a new one
  Halt(end->code);
}

void WaitLoop::BeginKeyWait() {
  if (in_key_wait_) return;
  in_key_wait_ = true;
  ++key_waits_;
  Present();  // the screen is shown whole before the program sleeps
  // The program may wait here for ever: whatever ends it, the speaker's files are whole as far
  // as they go.
  m_.speaker().Flush(m_.clock().Now());
  for (const auto& o : observers_) o->KeyWait(run_, key_waits_);
}

void WaitLoop::Delay(Micros until) {
  Clock& clock = m_.clock();
  Micros timeout = 0;
  std::optional<Micros> reckoned_at;
  for (;;) {
    Take(timeout, reckoned_at);
    EndIfEnded(false);
    Present();
    // Keys typed ahead come at their own time within the pause.
    if (const auto due = frontend_->InputDueAt(); due && *due <= until) {
      clock.AdvanceTo(*due);
      timeout = 0;
      reckoned_at.reset();
      continue;
    }
    if (clock.IsVirtual()) {
      clock.AdvanceTo(until);
      return;
    }
    reckoned_at = clock.Now();
    const Micros left = until - *reckoned_at;
    if (left <= kExactSleep) {
      clock.AdvanceTo(until);
      return;
    }
    timeout = Shorter(left - kExactSleep, frontend_->NextWake());
  }
}

void WaitLoop::KeyPoll() {
  Take(0);
  EndIfEnded(false);
  Present();
}

void WaitLoop::ForKey(WaitKind kind, Micros until) {
  Clock& clock = m_.clock();
  BiosKeyboard& kb = m_.keyboard();
  const std::uint8_t flags = kb.Flags();
  // A polling program is given back a change of the lock keys too, so that it can show it, and
  // what the mouse did, which it reads between its looks at the keyboard.
  auto by_mouse = [&] { return kind == WaitKind::kKeyPollLoop && mouse_given_; };
  auto answered = [&] {
    return !kb.Empty() || (kind == WaitKind::kKeyPollLoop && kb.Flags() != flags) || by_mouse();
  };
  Take(0);
  for (;;) {
    EndIfEnded(false);
    Present();
    if (answered()) {
      if (by_mouse()) in_key_wait_ = false;  // the mouse answered this wait as a key would
      return;
    }
    BeginKeyWait();
    // A key typed ahead comes at its time, whatever the program's own deadline.
    if (const auto due = frontend_->InputDueAt()) {
      clock.AdvanceTo(*due);
      Take(0);
      EndIfEnded(kb.Empty());
      continue;
    }
    Micros timeout = kUntilInput;
    bool clock_ends = false;
    const Micros reckoned_at = clock.Now();
    if (until != kNoDeadline) {
      const Micros left = clock.IsVirtual() ? 0 : until - reckoned_at;
      clock_ends = left <= 0;
      timeout = std::max<Micros>(0, left);
    }
    Take(Shorter(timeout, frontend_->NextWake()), reckoned_at);
    EndIfEnded(kb.Empty());
    if (clock_ends && !answered()) {
      clock.AdvanceTo(until);
      return;
    }
  }
}

std::unique_ptr<Waits> MakeWaitLoop(Machine& m) {
  return std::make_unique<WaitLoop>(m);
}

}  // namespace qx
