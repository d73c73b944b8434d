// The keys of a shareable link, typed into the run as a headless run types a key script: each
// at the key wait it answers, or at its own clock time where it was typed ahead. The run goes on
// the virtual clock meanwhile, so that it reaches the link's screen at once; at the first key
// wait that the keys leave unanswered the link is used up and the person takes over
// (`handover`: the clock turns real, the page is told). The keys come as a headless run's
// (headless.h) come.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <quorvantix/frontends/key_script.h>
#include <quorvantix/platform/frontend.h>

namespace qx {

class WebReplay {
 public:
  WebReplay(std::vector<ScriptKey> keys, std::function<void()> handover);
  WebReplay(const WebReplay&) = delete;
  WebReplay& operator=(const WebReplay&) = delete;

  // The link's keys are still being typed: the person's own wait until they are.
  bool Typing() const { return typing_; }
  // The link's input at this look of the wait loop (while Typing). At the key wait none of it
  // answers, it hands over and gives nothing.
  FrontendInput Take(const InputRequest& request);
  // When a key typed ahead is due, on the machine's clock.
  std::optional<Micros> DueAt() const;

 private:
  void Type(FrontendInput& in, Micros now);

  std::vector<ScriptKey> keys_;
  std::size_t next_ = 0;
  Micros last_key_at_ = 0;
  std::function<void()> handover_;
  bool typing_ = true;
};

}  // namespace qx
