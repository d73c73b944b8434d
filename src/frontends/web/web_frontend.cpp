// The canvas picture, the key events and the waits of the web front end.
#include <quorvantix/frontends/web/web_frontend.h>

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <utility>

#include <quorvantix/frontends/raster/changed_rows.h>
#include <quorvantix/frontends/web/web_audio.h>
#include <quorvantix/frontends/web/web_gif_watcher.h>
#include <quorvantix/frontends/web/web_mirror.h>
#include <quorvantix/frontends/web/web_wait.h>
#include <quorvantix/platform/bda.h>
#include <quorvantix/platform/runtime.h>

namespace qx {

namespace {

using std::chrono::microseconds;
using std::chrono::steady_clock;

// A program that runs without waiting still gives the page its turn this often.
constexpr microseconds kYieldInterval{16'667};

WebFrontend* current = nullptr;

// The page's side (web/display.js).
EM_JS(void, qx_js_present,
      (const std::uint8_t* rgba, unsigned width, unsigned height, unsigned first_row,
       unsigned end_row, int four_by_three),
      { Module.qxPresent(HEAPU8, rgba, width, height, first_row, end_row, four_by_three != 0); });

}  // namespace

WebFrontend::WebFrontend() {
  current = this;
  Watch(std::make_unique<WebMirror>());
  Watch(std::make_unique<WebGifWatcher>());  // the GIF of the run that the page offers to save
}

WebFrontend::~WebFrontend() {
  if (current == this) current = nullptr;
}

std::unique_ptr<SpeakerSink> WebFrontend::OpenAudio(const Clock& clock) {
  return MakeWebAudioSink(clock);
}

WebFrontend* WebFrontend::Current() {
  return current;
}

void WebFrontend::Start(const DisplayView& view) {
  Show(presenter_.ShowNow(view, steady_.Now()));
}

void WebFrontend::Stop(const DisplayView& view, int) {
  Show(presenter_.ShowNow(view, steady_.Now()));
}

void WebFrontend::Yield(int ms) {
  web::WaitForEvents(ms);
  last_yield_ = steady_clock::now();
}

void WebFrontend::Pump(FrontendInput& in) {
  std::vector<KeyStroke> keys;
  for (const WebKeyEvent& e : events_) {
    TranslateWebKey(keys_, e, keys);
    if (e.down) {
      // The lock flags follow the keyboard's own lights, as the page saw them with the key.
      in.lock_mask = bda::kNumLock | bda::kCapsLock | bda::kScrollLock;
      in.lock_flags = static_cast<std::uint8_t>(e.locks & in.lock_mask);
    }
  }
  events_.clear();
  keys_.EndOfEvents(keys);
  for (const KeyStroke& k : keys) in.keys.push_back({k});
  in.mouse = pointer_.Take();
}

FrontendInput WebFrontend::TakeInput(const InputRequest& request) {
  RecordSeeds();
  if (replay_ && replay_->Typing()) {
    FrontendInput in = replay_->Take(request);
    if (replay_->Typing()) {
      // The link's keys come at the clock's pace; the page still gets its turns to draw.
      if (steady_clock::now() - last_yield_ >= kYieldInterval) Yield(0);
      Record(in, request);
      return in;
    }
  }
  if (events_.empty() && !pointer_.Pending()) {
    if (request.timeout == kUntilInput) {
      Yield(-1);
    } else if (request.timeout > 0) {
      // The browser's timers count whole milliseconds: at least one, rounded up.
      Yield(static_cast<int>(std::min<Micros>((request.timeout + 999) / 1000, 1'000'000'000)));
    } else if (steady_clock::now() - last_yield_ >= kYieldInterval) {
      Yield(0);
    }
  }
  FrontendInput in;
  Pump(in);
  Record(in, request);
  return in;
}

void WebFrontend::Record(const FrontendInput& in, const InputRequest& request) {
  if (in.keys.empty() && in.mouse.empty()) return;
  const Micros now = request.clock ? request.clock->Now() : request.now;
  // Only the first input answers the wait: the rest comes while the program has some to read.
  bool first = request.key_wait != 0;
  for (const TypedKey& k : in.keys) typed_.Add(k.key, k.num_lock, now, std::exchange(first, false));
  for (const MouseReport& r : in.mouse) typed_.AddMouse(r, now, std::exchange(first, false));
}

void WebFrontend::RecordSeeds() {
  const std::vector<std::uint32_t>& seeds = RandomizeSeeds();
  for (; seeds_recorded_ < seeds.size(); ++seeds_recorded_) typed_.AddSeed(seeds[seeds_recorded_]);
}

void WebFrontend::Show(const RasterShow& show) {
  const Frame& frame = presenter_.frame();
  const unsigned w = frame.width, h = frame.height;
  if (!show.show || w == 0 || h == 0) return;
  // Only the band of rows that differ from the picture the page has (all of them when it has
  // none of this size).
  const bool whole = shown_.size() != frame.pixels.size();
  const RowBand band =
      ChangedRows(frame, shown_, whole ? RowBand{0, h} : RowBand{show.first_row, show.end_row});
  if (band.Empty()) return;
  rgba_.resize(std::size_t{w} * h * 4);
  shown_.resize(frame.pixels.size());
  for (std::size_t i = std::size_t{band.first} * w; i < std::size_t{band.end} * w; ++i) {
    const std::uint32_t p = frame.pixels[i];
    shown_[i] = p;
    rgba_[i * 4] = static_cast<std::uint8_t>(p >> 16);
    rgba_[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
    rgba_[i * 4 + 2] = static_cast<std::uint8_t>(p);
    rgba_[i * 4 + 3] = 0xFF;
  }
  qx_js_present(rgba_.data(), w, h, band.first, band.end, frame.four_by_three ? 1 : 0);
}

void WebFrontend::Present(const DisplayView& view, int key_wait) {
  pointer_.See(view.cols, view.rows, view.mouse_in_use);
  Show(presenter_.Present(view, key_wait, steady_.Now()));
}

std::optional<Micros> WebFrontend::InputDueAt() const {
  return replay_ ? replay_->DueAt() : std::nullopt;
}

std::optional<Micros> WebFrontend::NextWake() const {
  // Nothing changes by itself: the page sleeps until an event comes, taking no CPU.
  const std::optional<Micros> next = presenter_.NextChange(steady_.Now());
  if (!next) return std::nullopt;
  return std::clamp<Micros>(*next, 1'000, 1'000'000);
}

}  // namespace qx
