// The web front end: the emulated display on a canvas of the page, drawn with the window front
// end's raster (the PC fonts, 9-dot cells, the palette, blink and the cursor), only the lines
// that changed handed to the page; keys by physical key through the common HID table; a text
// mirror of the screen at every key wait for screen readers. The page's script (web/) does the
// canvas, the events and the sound.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frontends/hid_keys.h"
#include "frontends/sdl/frame.h"
#include "frontends/sdl/text_raster.h"
#include "frontends/web/web_keys.h"
#include "platform/display_view.h"
#include "platform/frontend.h"

namespace qx {

class WebFrontend final : public Frontend {
 public:
  WebFrontend();
  ~WebFrontend() override;

  void Start(Machine& m) override;
  void Stop(Machine& m, int exit_code) override;
  void Wait(Machine& m, WaitKind kind, Micros until) override;

  // The front end the page's events go to (the one of the running program), or nullptr.
  static WebFrontend* Current();
  void Queue(WebKeyEvent e) { events_.push_back(std::move(e)); }

 private:
  using SteadyTime = std::chrono::steady_clock::time_point;

  void Pump(Machine& m);
  void Refresh(Machine& m, bool force);
  void Present(unsigned first_row, unsigned end_row);
  // At a key wait (numbered from 1; -1 at the end): the page's text mirror of the screen.
  void Mirror(Machine& m, int key_wait);
  int MsToNextChange() const;
  void WaitForInput(Machine& m, WaitKind kind, Micros until);

  HidKeyTranslator keys_;
  std::vector<WebKeyEvent> events_;
  Frame frame_;
  std::vector<std::uint32_t> shown_;  // the frame as last handed to the page
  std::vector<std::uint8_t> rgba_;    // the page's picture: red, green, blue, alpha
  bool whole_ = true;
  SteadyTime epoch_ = std::chrono::steady_clock::now();
  SteadyTime last_present_{}, last_yield_{};
  bool dirty_ = true;
  bool text_blinks_ = false, cursor_blinks_ = false;
  std::chrono::microseconds text_blink_half_{1}, cursor_blink_half_{1};
  DisplaySnapshot shown_view_;
  BlinkPhase shown_phase_;
  DisplaySnapshot mirrored_view_;
  std::string mirrored_;
  int key_waits_ = 0;
  int mirrored_wait_ = 0;
  bool typed_since_wait_ = true;  // the first wait is a new one
};

}  // namespace qx
