// The canvas picture, the key events and the waits of the web front end.
#include "frontends/web/web_frontend.h"

#include <emscripten.h>

#include <algorithm>

#include "frontends/screen_dump.h"
#include "frontends/web/web_wait.h"
#include "platform/bda.h"
#include "platform/machine.h"

namespace qx {

namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr microseconds kFrameInterval{16'667};  // at most 60 pictures a second
// A program that runs without waiting still gives the page its turn this often.
constexpr microseconds kYieldInterval{16'667};

WebFrontend* current = nullptr;

// The page's side (web/page.js).
EM_JS(void, qx_js_present,
      (const std::uint8_t* rgba, unsigned width, unsigned height, unsigned first_row,
       unsigned end_row, int four_by_three),
      { Module.qxPresent(HEAPU8, rgba, width, height, first_row, end_row, four_by_three != 0); });
// `dump` is null when the screen is as at the last key wait; `key_wait` is -1 at the end.
EM_JS(void, qx_js_mirror, (const char* dump, int key_wait),
      { Module.qxMirror(dump ? UTF8ToString(dump) : null, key_wait); });
EM_JS(void, qx_js_ended, (int exit_code), { Module.qxEnded(exit_code); });

}  // namespace

WebFrontend::WebFrontend() {
  current = this;
}

WebFrontend::~WebFrontend() {
  if (current == this) current = nullptr;
}

WebFrontend* WebFrontend::Current() {
  return current;
}

void WebFrontend::Start(Machine& m) {
  Refresh(m, true);
}

void WebFrontend::Stop(Machine& m, int exit_code) {
  Refresh(m, true);
  Mirror(m, -1);
  qx_js_ended(exit_code);
}

void WebFrontend::Pump(Machine& m) {
  std::vector<KeyStroke> keys;
  BiosKeyboard& kb = m.keyboard();
  for (const WebKeyEvent& e : events_) {
    TranslateWebKey(keys_, e, keys);
    if (e.down) {
      // The lock flags follow the keyboard's own lights.
      for (const std::uint8_t flag : {bda::kNumLock, bda::kCapsLock, bda::kScrollLock}) {
        kb.SetFlag(flag, (e.locks & flag) != 0);
      }
    }
  }
  events_.clear();
  keys_.EndOfEvents(keys);
  for (const KeyStroke& k : keys) kb.Press(k);
  if (!keys.empty()) typed_since_wait_ = true;
}

void WebFrontend::Refresh(Machine& m, bool force) {
  const DisplayView view = ViewDisplay(m);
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
    const unsigned char_height = m.memory().Read16(bda::kBase + bda::kCharHeight);
    const TextLayout layout = LayoutFor(view, m.adapter(), char_height);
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
  Present(first_row, end_row);
}

void WebFrontend::Present(unsigned first_row, unsigned end_row) {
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
      return std::equal(frame_.pixels.begin() + std::size_t{y} * w,
                        frame_.pixels.begin() + std::size_t{y + 1} * w,
                        shown_.begin() + std::size_t{y} * w);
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

void WebFrontend::Mirror(Machine& m, int key_wait) {
  // The page is told of every key wait, the text only when it changed. The dump is made only
  // for a screen that differs from the one last mirrored (a polling loop comes back here at
  // every timer tick).
  const DisplayView view = ViewDisplay(m);
  if (key_wait == mirrored_wait_ && mirrored_view_.Matches(view)) return;
  mirrored_view_.Take(view);
  std::string dump = ScreenDump(m);
  const bool same = dump == mirrored_;
  if (same && key_wait == mirrored_wait_) return;
  mirrored_ = std::move(dump);
  mirrored_wait_ = key_wait;
  qx_js_mirror(same ? nullptr : mirrored_.c_str(), key_wait);
}

int WebFrontend::MsToNextChange() const {
  const auto now = steady_clock::now();
  const auto since = duration_cast<microseconds>(now - epoch_);
  if (!cursor_blinks_ && !text_blinks_ && !dirty_) return -1;  // nothing changes by itself
  microseconds next{1'000'000};
  if (cursor_blinks_) next = std::min(next, cursor_blink_half_ - since % cursor_blink_half_);
  if (text_blinks_) next = std::min(next, text_blink_half_ - since % text_blink_half_);
  if (dirty_) {
    next = std::min<microseconds>(
        next, duration_cast<microseconds>(last_present_ + kFrameInterval - now));
  }
  const auto ms = duration_cast<milliseconds>(next + microseconds{999}).count();
  return static_cast<int>(std::clamp<long long>(ms, 1, 1000));
}

void WebFrontend::WaitForInput(Machine& m, WaitKind kind, Micros until) {
  BiosKeyboard& kb = m.keyboard();
  const std::uint8_t flags = kb.Flags();
  Clock& clock = m.clock();
  Pump(m);
  if (kb.Empty()) {
    // A loop that polls the keyboard comes back at each of its deadlines (a timer tick, say):
    // that is the same key wait until a key has been typed.
    if (typed_since_wait_) {
      ++key_waits_;
      typed_since_wait_ = false;
      Refresh(m, true);
    } else {
      Refresh(m, false);
    }
    Mirror(m, key_waits_);
  }
  // A polling program is given back a change of the lock keys too, so that it can show it.
  while (kb.Empty() && (kind == WaitKind::kKeyRead || kb.Flags() == flags)) {
    Refresh(m, false);
    int nap = MsToNextChange();
    if (kind == WaitKind::kKeyPollLoop && until != kNoDeadline) {
      const Micros left = until - clock.Now();
      if (left <= 0) break;
      const int left_ms = static_cast<int>(std::min<Micros>((left + 999) / 1000, 1'000'000));
      nap = nap < 0 ? left_ms : std::min(nap, left_ms);
    }
    web::WaitForEvents(nap);
    last_yield_ = steady_clock::now();
    Pump(m);
  }
  Refresh(m, false);
}

void WebFrontend::Wait(Machine& m, WaitKind kind, Micros until) {
  switch (kind) {
    case WaitKind::kKeyPoll:
      Pump(m);
      Refresh(m, false);
      if (steady_clock::now() - last_yield_ >= kYieldInterval) {
        web::WaitForEvents(0);
        last_yield_ = steady_clock::now();
        Pump(m);
      }
      return;
    case WaitKind::kKeyRead:
    case WaitKind::kKeyPollLoop:
      WaitForInput(m, kind, until);
      return;
    case WaitKind::kDelay: {
      Clock& clock = m.clock();
      while (true) {
        Pump(m);
        Refresh(m, false);
        const Micros left = until - clock.Now();
        if (left <= 0) break;
        const int left_ms = static_cast<int>((left + 999) / 1000);
        const int next = MsToNextChange();
        web::WaitForEvents(next < 0 ? left_ms : std::min(left_ms, next));
        last_yield_ = steady_clock::now();
      }
      clock.AdvanceTo(until);  // settles the work charged meanwhile
      return;
    }
  }
}

}  // namespace qx
