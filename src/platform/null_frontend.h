// The front end of a machine booted without one: it shows nothing and no input ever comes. A
// program that waits for a key on it ends with kExitNoMoreKeys, as when a key script has run out.
#pragma once

#include <quorvantix/platform/frontend.h>

namespace qx {

class NullFrontend final : public Frontend {
 public:
  bool ShowsDisplay() const override { return false; }
  void Present(const DisplayView&, int) override {}
  FrontendInput TakeInput(const InputRequest& request) override;
  std::optional<FrontendEnd> Ended() const override;

 private:
  bool asked_for_key_ = false;
};

}  // namespace qx
