// The web front end: the emulated display on a canvas of the page, drawn with the window front
// end's raster (the PC fonts, 9-dot cells, the palette, blink and the cursor), only the lines
// that changed handed to the page; keys by physical key through the common HID table, and the
// page's pointer as the mouse (web_pointer.h). Its waits give the browser its turn
// (web_wait.h), so the page never freezes. The text mirror of the screen at every key wait
// comes with it as a watcher of the run (web_mirror.h). The page's scripts (web/*.js) do the
// canvas, the events and the sound.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <quorvantix/frontends/hid_keys.h>
#include <quorvantix/frontends/raster/raster_presenter.h>
#include <quorvantix/frontends/raster/steady_micros.h>
#include <quorvantix/frontends/record/key_recorder.h>
#include <quorvantix/frontends/web/web_keys.h>
#include <quorvantix/frontends/web/web_pointer.h>
#include <quorvantix/frontends/web/web_replay.h>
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
  std::optional<Micros> InputDueAt() const override;

  // The run types the keys of a shareable link first (WebReplay); the page's own keys wait
  // until they are typed, and come after them.
  void Replay(std::vector<ScriptKey> keys, std::function<void()> handover) {
    replay_.emplace(std::move(keys), std::move(handover));
  }
  // The page's pointer events are the mouse (reported once the program uses it).
  bool HasMouse() const override { return true; }
  // The page's audio (web_audio.h).
  std::unique_ptr<SpeakerSink> OpenAudio(const Clock& clock) override;

  // The front end the page's events go to (the one of the running program), or nullptr.
  static WebFrontend* Current();
  void Queue(WebKeyEvent e) { events_.push_back(std::move(e)); }
  // The pointer at (x, y) of the picture, `width` x `height`, with `buttons` down: whether
  // the program is to be told.
  bool Point(double x, double y, double width, double height, std::uint8_t buttons) {
    return pointer_.Report(x, y, width, height, buttons);
  }
  // The keys typed so far, as a key script that a headless run replays to the same screens
  // (valid until the next call).
  const std::string& KeyScript() {
    RecordSeeds();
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
  // Writes the seeds the run's Randomize took since the last look, so that a replay draws the
  // same random numbers.
  void RecordSeeds();
  // Hands the page the rows of the frame that the presenter drew, or fewer where they are as
  // the page has them, when it says to show the picture.
  void Show(const RasterShow& show);

  HidKeyTranslator keys_;
  KeyRecorder typed_;
  std::size_t seeds_recorded_ = 0;
  std::string script_;               // the key script as last handed to the page
  std::optional<WebReplay> replay_;  // a link's keys, typed before the page's
  std::vector<WebKeyEvent> events_;
  WebPointer pointer_;
  RasterPresenter presenter_;
  SteadyMicros steady_;               // the time the picture is paced and blinks by
  std::vector<std::uint32_t> shown_;  // the frame as last handed to the page
  std::vector<std::uint8_t> rgba_;    // the page's picture: red, green, blue, alpha
  SteadyTime last_yield_{};
};

}  // namespace qx
