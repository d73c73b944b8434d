// The canvas picture, the key events and the waits of the web front end.
#include <quorvantix/frontends/web/web_frontend.h>

#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <utility>

#include <quorvantix/frontends/web/web_audio.h>
#include <quorvantix/frontends/web/web_gif_watcher.h>
#include <quorvantix/frontends/web/web_mirror.h>
#include <quorvantix/frontends/web/web_wait.h>
#include <quorvantix/platform/bda.h>

namespace qx {

namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::steady_clock;

constexpr microseconds kFrameInterval{16'667};  // at most 60 pictures a second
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
  Refresh(view, true);
}

void WebFrontend::Stop(const DisplayView& view, int) {
  Refresh(view, true);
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
}

FrontendInput WebFrontend::TakeInput(const InputRequest& request) {
  if (events_.empty()) {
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
  if (in.keys.empty()) return;
  const Micros now = request.clock ? request.clock->Now() : request.now;
  // Only the first key answers the wait: the rest comes while the program has some to read.
  bool first = request.key_wait != 0;
  for (const TypedKey& k : in.keys) typed_.Add(k.key, k.num_lock, now, std::exchange(first, false));
}

void WebFrontend::Refresh(const DisplayView& view, bool force) {
  // A phase of the blink matters only while something on the screen blinks.
  text_blinks_ = HasBlinkingCells(view);
  cursor_blinks_ = !view.cursor_hidden && view.video_enabled && !view.graphics;
  text_blink_half_ = microseconds{TextBlinkHalf(view)};
  cursor_blink_half_ = microseconds{CursorBlinkHalf(view)};
  const auto since = steady_clock::now() - epoch_;
  const BlinkPhase phase{!text_blinks_ || (since / text_blink_half_) % 2 == 0,
                         !cursor_blinks_ || (since / cursor_blink_half_) % 2 == 0};
  const bool same_screen = shown_view_.Matches(view) && phase.text_on == shown_phase_.text_on;
  const bool changed = !same_screen || phase.cursor_on != shown_phase_.cursor_on;
  if (!changed && !dirty_ && !whole_ && !force) return;
  if (!force && steady_clock::now() - last_present_ < kFrameInterval) {
    dirty_ = true;  // held back: drawn when the frame interval has passed
    return;
  }
  unsigned first_row = 0, end_row = 0;
  if (changed || frame_.pixels.empty()) {
    const TextLayout layout = LayoutFor(view);
    if (same_screen && !frame_.pixels.empty()) {
      RenderCursorCell(view, layout, phase, frame_);  // only the cursor blinked
      first_row = view.cursor_row * layout.font.height;
      end_row = first_row + layout.font.height;
    } else {
      RenderDisplay(view, layout, phase, frame_);
      shown_view_.Take(view);
      end_row = frame_.height;
    }
    shown_phase_ = phase;
  }
  Show(first_row, end_row);
}

void WebFrontend::Show(unsigned first_row, unsigned end_row) {
  last_present_ = steady_clock::now();
  dirty_ = false;
  const unsigned w = frame_.width, h = frame_.height;
  if (w == 0 || h == 0) return;
  if (shown_.size() != frame_.pixels.size()) whole_ = true;
  if (whole_) {
    first_row = 0;
    end_row = h;
  }
  end_row = std::min(end_row, h);
  // Only the band of rows that differ from the picture the page has.
  if (!whole_) {
    auto same = [&](unsigned y) {
      const auto row = frame_.pixels.begin() + static_cast<std::ptrdiff_t>(std::size_t{y} * w);
      return std::equal(row, row + w,
                        shown_.begin() + static_cast<std::ptrdiff_t>(std::size_t{y} * w));
    };
    while (first_row < end_row && same(first_row)) ++first_row;
    while (end_row > first_row && same(end_row - 1)) --end_row;
    if (first_row == end_row) return;
  }
  rgba_.resize(std::size_t{w} * h * 4);
  shown_.resize(frame_.pixels.size());
  for (std::size_t i = std::size_t{first_row} * w; i < std::size_t{end_row} * w; ++i) {
    const std::uint32_t p = frame_.pixels[i];
    shown_[i] = p;
    rgba_[i * 4] = static_cast<std::uint8_t>(p >> 16);
    rgba_[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
    rgba_[i * 4 + 2] = static_cast<std::uint8_t>(p);
    rgba_[i * 4 + 3] = 0xFF;
  }
  qx_js_present(rgba_.data(), w, h, first_row, end_row, frame_.four_by_three ? 1 : 0);
  whole_ = false;
}

void WebFrontend::Present(const DisplayView& view, int key_wait) {
  // The program waits for a key: its screen is shown whole, no frame held back.
  const bool new_key_wait = key_wait != 0 && key_wait != shown_for_key_wait_;
  if (key_wait != 0) shown_for_key_wait_ = key_wait;
  Refresh(view, new_key_wait);
}

std::optional<Micros> WebFrontend::NextWake() const {
  // Nothing changes by itself: the page sleeps until an event comes, taking no CPU.
  if (!cursor_blinks_ && !text_blinks_ && !dirty_) return std::nullopt;
  const auto now = steady_clock::now();
  const auto since = duration_cast<microseconds>(now - epoch_);
  microseconds next{1'000'000};
  if (cursor_blinks_) next = std::min(next, cursor_blink_half_ - since % cursor_blink_half_);
  if (text_blinks_) next = std::min(next, text_blink_half_ - since % text_blink_half_);
  if (dirty_) {
    next = std::min<microseconds>(
        next, duration_cast<microseconds>(last_present_ + kFrameInterval - now));
  }
  return std::clamp<Micros>(next.count(), 1'000, 1'000'000);
}

}  // namespace qx
