// The calls the page makes into a program on the web front end (web/keys.js, pointer.js,
// display.js, saves.js, sound.js): its key and pointer events, the picture's place, and what
// the page saves and plays. Every program of the site exports them.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <quorvantix/frontends/raster/frame.h>
#include <quorvantix/frontends/web/web_audio.h>
#include <quorvantix/frontends/web/web_frontend.h>
#include <quorvantix/frontends/web/web_gif_file.h>
#include <quorvantix/frontends/web/web_keys.h>

namespace {

// The page's side (web/display.js, saves.js, sound.js).
EM_JS(void, qx_js_place, (int x, int y, int w, int h), { Module.qxPlace(x, y, w, h); });
EM_JS(void, qx_js_gif, (const std::uint8_t* bytes, int size),
      { Module.qxGif = HEAPU8.slice(bytes, bytes + size); });
EM_JS(void, qx_js_key_script, (const char* text), { Module.qxKeyScript = UTF8ToString(text); });
EM_JS(void, qx_js_audio_out, (const float* samples, int count),
      { Module.qxAudioOut(HEAPF32.subarray(samples >> 2, (samples >> 2) + count)); });

void Queue(qx::WebKeyEvent e) {
  if (qx::WebFrontend* f = qx::WebFrontend::Current()) f->Queue(std::move(e));
}

}  // namespace

extern "C" {

// A key went down or up: its KeyboardEvent.code and .key, the modifier flags (WebKeyFlag)
// and the lock keys (BIOS flag bits).
EMSCRIPTEN_KEEPALIVE void qx_web_key(int down, const char* code, const char* key, int flags,
                                     int locks) {
  Queue({down != 0, code, key, static_cast<std::uint8_t>(flags), static_cast<std::uint8_t>(locks)});
}

// The pointer at (x, y) of the picture, which is `width` x `height` on the page, with the
// buttons of PointerEvent.buttons down (1 left, 2 right, 4 middle: the mouse driver's bits).
// Whether the program is to be woken for it (it uses the mouse, and the report is news).
EMSCRIPTEN_KEEPALIVE int qx_web_pointer(double x, double y, double width, double height,
                                        int buttons) {
  qx::WebFrontend* f = qx::WebFrontend::Current();
  return f && f->Point(x, y, width, height, static_cast<std::uint8_t>(buttons)) ? 1 : 0;
}

// Where the picture goes in an area of `w` x `h` device pixels: handed to the page's qxPlace.
// Whole multiples keep every dot sharp, but where they leave much of the area empty the picture
// fills it instead, only its dots' edges smoothed: below two thirds of the filled size, or below
// nine tenths where device pixels are finer than the page's (`fine_pixels`: phones, high-density
// screens), whose smoothed edges are too small to see.
EMSCRIPTEN_KEEPALIVE void qx_web_fit(int frame_w, int frame_h, int four_by_three, int w, int h,
                                     int fine_pixels) {
  qx::Frame f;
  f.width = static_cast<unsigned>(frame_w);
  f.height = static_cast<unsigned>(frame_h);
  f.four_by_three = four_by_three != 0;
  qx::PictureRect r = qx::FitFrame(f, w, h);
  if (!f.four_by_three && frame_w > 0 && frame_h > 0) {
    const double fill =
        std::min(static_cast<double>(w) / frame_w, static_cast<double>(h) / frame_h);
    const int pw = static_cast<int>(frame_w * fill), ph = static_cast<int>(frame_h * fill);
    const double least = fine_pixels != 0 ? 0.9 : 2.0 / 3.0;
    if (r.w < pw * least) r = {(w - pw) / 2, (h - ph) / 2, pw, ph};
  }
  qx_js_place(r.x, r.y, r.w, r.h);
}

// The keys typed so far as a key script, handed to the page's `qxKeyScript`. (Handed, not
// returned: a call through the runtime's ccall while the program sleeps in a wait gives a
// promise instead of the text.)
EMSCRIPTEN_KEEPALIVE void qx_web_key_script() {
  qx::WebFrontend* f = qx::WebFrontend::Current();
  qx_js_key_script(f ? f->KeyScript().c_str() : "");
}

// The GIF of the run so far, copied into the page's `qxGif` (an empty array when there is none).
EMSCRIPTEN_KEEPALIVE void qx_web_gif() {
  const std::vector<std::uint8_t> gif = qx::WebGifSoFar();
  qx_js_gif(gif.data(), static_cast<int>(gif.size()));
}

EMSCRIPTEN_KEEPALIVE void qx_web_audio_start(int sample_rate, int buffer_samples) {
  qx::StartWebAudio(sample_rate, buffer_samples);
}

EMSCRIPTEN_KEEPALIVE void qx_web_audio_stop() {
  qx::StopWebAudio();
}

// The next `count` samples, handed to the page's qxAudioOut; silence while audio is stopped.
// Whether any of them sounds.
EMSCRIPTEN_KEEPALIVE int qx_web_audio_render(int count) {
  const auto samples = qx::RenderWebAudio(count);
  if (samples.empty()) return 0;
  qx_js_audio_out(samples.data(), static_cast<int>(samples.size()));
  return std::any_of(samples.begin(), samples.end(), [](float v) { return v != 0; }) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void qx_web_audio_sleep() {
  qx::SleepWebAudio();
}

}  // extern "C"
