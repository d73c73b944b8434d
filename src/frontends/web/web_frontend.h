// The web front end: the emulated display on a canvas of the page, drawn with the window front
// end's raster (the PC fonts, 9-dot cells, the palette, blink and the cursor), only the lines
// that changed handed to the page; keys by physical key through the common HID table. Its
// waits give the browser its turn (web_wait.h), so the page never freezes. The text mirror of
// the screen at every key wait comes with it as a watcher of the run (web_mirror.h). The page's
// scripts (web/*.js) do the canvas, the events and the sound.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <quorvantix/frontends/hid_keys.h>
#include <quorvantix/frontends/raster/frame.h>
#include <quorvantix/frontends/raster/text_raster.h>
#include <quorvantix/frontends/record/key_recorder.h>
#include <quorvantix/frontends/web/web_keys.h>
#include <quorvantix/platform/display_view.h>
#include <quorvantix/platform/frontend.h>

namespace qx {

class WebFrontend final : public Frontend {
 public:
  WebFrontend();
  ~WebFrontend() override;
  WebFrontend(const WebFrontend&) = delete;
  WebFrontend& operator=(const WebFrontend&) = delete;

  void Start(const DisplayView& view) override;
  void Stop(const DisplayView& view, int exit_code) override;
  void Present(const DisplayView& view, int key_wait) override;
  FrontendInput TakeInput(const InputRequest& request) override;
  std::optional<Micros> NextWake() const override;
  // The page's audio (web_audio.h).
  std::unique_ptr<SpeakerSink> OpenAudio(const Clock& clock) override;

  // The front end the page's events go to (the one of the running program), or nullptr.
  static WebFrontend* Current();
  void Queue(WebKeyEvent e) { events_.push_back(std::move(e)); }
  // The keys typed so far, as a key script that a headless run replays to the same screens
  // (valid until the next call).
  const std::string& KeyScript() {
    script_ = typed_.Script();
    return script_;
  }

 private:
  using SteadyTime = std::chrono::steady_clock::time_point;

  // Gives the browser its turn until an event comes or `ms` milliseconds have passed (< 0:
  // until an event).
  void Yield(int ms);
  void Pump(FrontendInput& in);
  // Writes the keys of `in` into the run's key script.
  void Record(const FrontendInput& in, const InputRequest& request);
  // Draws the display if it changed (at most 60 times a second unless `force`).
  void Refresh(const DisplayView& view, bool force);
  // Hands the page the rows `first_row` up to `end_row` of the frame, or fewer where they are
  // as the page has them.
  void Show(unsigned first_row, unsigned end_row);

  HidKeyTranslator keys_;
  KeyRecorder typed_;
  std::string script_;  // the key script as last handed to the page
  std::vector<WebKeyEvent> events_;
  Frame frame_;
  std::vector<std::uint32_t> shown_;  // the frame as last handed to the page
  std::vector<std::uint8_t> rgba_;    // the page's picture: red, green, blue, alpha
  bool whole_ = true;                 // the page has no picture of this size yet
  SteadyTime epoch_ = std::chrono::steady_clock::now();
  SteadyTime last_present_{}, last_yield_{};
  bool dirty_ = true;                                 // a frame was held back
  bool text_blinks_ = false, cursor_blinks_ = false;  // on the screen as last seen
  std::chrono::microseconds text_blink_half_{1}, cursor_blink_half_{1};  // and their pace
  int shown_for_key_wait_ = 0;  // the key wait whose screen was shown whole
  // What the picture on the page was drawn from, to draw only when it changes.
  DisplaySnapshot shown_view_;
  BlinkPhase shown_phase_;
};

}  // namespace qx
