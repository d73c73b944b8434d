// quorvantix-web: the demonstration in a web page. The page's script passes the adapter and the
// rows from its address as command-line options, feeds the key events in through the functions
// below, and takes the picture, the text mirror and the sound from the front end.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <quorvantix/demo/command_line.h>
#include <quorvantix/demo/demo_program.h>
#include <quorvantix/frontends/web/web_audio.h>
#include <quorvantix/frontends/web/web_frontend.h>
#include <quorvantix/frontends/web/web_gif_file.h>
#include <quorvantix/frontends/web/web_keys.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/program/program_main.h>

namespace {

// The page's side (web/page.js, display.js, sound.js).
EM_JS(void, qx_js_failed, (const char* message), { Module.qxFailed(UTF8ToString(message)); });
EM_JS(void, qx_js_place, (int x, int y, int w, int h), { Module.qxPlace(x, y, w, h); });
EM_JS(void, qx_js_gif, (const std::uint8_t* bytes, int size),
      { Module.qxGif = HEAPU8.slice(bytes, bytes + size); });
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

// The keys typed so far as a key script (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* qx_web_key_script() {
  qx::WebFrontend* f = qx::WebFrontend::Current();
  return f ? f->KeyScript().c_str() : "";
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

int main(int argc, char** argv) {
  using namespace qx;
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The page's options only: there are no files to read or write.
  ParsedCommandLine parsed = ParseOptions(args);
  if (!parsed.error.empty()) {
    qx_js_failed(parsed.error.c_str());
    return kExitBadCommandLine;
  }
  MachineConfig config = parsed.options.machine;
  // The demo's own pace, in real time, unless the page asks for the clock of headless runs
  // (?clock=virtual: tests and tools that play a whole run in seconds).
  config.virtual_clock = !parsed.options.real_time.value_or(true);
  Machine::Boot(config, std::make_unique<WebFrontend>());
  return RunProgram(DemoProgram);
}
