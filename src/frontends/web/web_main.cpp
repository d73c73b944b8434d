// quorvantix-web: the demonstration in a web page. The page's script passes the adapter and the
// rows from its address as command-line options, feeds the key events in through the functions
// below, and takes the picture, the text mirror and the sound from the front end.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "demo/command_line.h"
#include "demo/demo_program.h"
#include "frontends/web/web_audio.h"
#include "frontends/web/web_frontend.h"
#include "platform/machine.h"
#include "platform/runtime.h"

namespace {

EM_JS(void, qx_js_failed, (const char* message), { Module.qxFailed(UTF8ToString(message)); });

void Queue(const qx::WebKeyEvent& e) {
  if (qx::WebFrontend* f = qx::WebFrontend::Current()) f->Queue(e);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void qx_web_key_down(int usage, int layout_char, int mods, int locks) {
  Queue({qx::WebKeyEvent::Kind::kDown, static_cast<std::uint16_t>(usage),
         static_cast<char32_t>(layout_char), 0, static_cast<std::uint8_t>(mods),
         static_cast<std::uint8_t>(locks)});
}

EMSCRIPTEN_KEEPALIVE void qx_web_key_up(int usage) {
  Queue({qx::WebKeyEvent::Kind::kUp, static_cast<std::uint16_t>(usage)});
}

EMSCRIPTEN_KEEPALIVE void qx_web_text(int code_point, int mods) {
  Queue({qx::WebKeyEvent::Kind::kText, 0, 0, static_cast<char32_t>(code_point),
         static_cast<std::uint8_t>(mods)});
}

EMSCRIPTEN_KEEPALIVE void qx_web_invalidate() {
  if (qx::WebFrontend* f = qx::WebFrontend::Current()) f->Invalidate();
}

// Where the picture goes in an area of `w` x `h` device pixels: x, y, width, height.
EMSCRIPTEN_KEEPALIVE const int* qx_web_fit(int frame_w, int frame_h, int four_by_three, int w,
                                           int h) {
  static int place[4];
  qx::Frame f;
  f.width = static_cast<unsigned>(frame_w);
  f.height = static_cast<unsigned>(frame_h);
  f.four_by_three = four_by_three != 0;
  const qx::PictureRect r = qx::FitFrame(f, w, h);
  place[0] = r.x;
  place[1] = r.y;
  place[2] = r.w;
  place[3] = r.h;
  return place;
}

EMSCRIPTEN_KEEPALIVE void qx_web_audio_start(int sample_rate, int buffer_samples) {
  qx::StartWebAudio(sample_rate, buffer_samples);
}

EMSCRIPTEN_KEEPALIVE void qx_web_audio_stop() {
  qx::StopWebAudio();
}

// The next `count` samples as floats; nullptr while the audio is not started.
EMSCRIPTEN_KEEPALIVE const float* qx_web_audio_render(int count) {
  const auto samples = qx::RenderWebAudio(count);
  return samples.empty() ? nullptr : samples.data();
}

}  // extern "C"

int main(int argc, char** argv) {
  using namespace qx;
  const std::vector<std::string> args(argv + 1, argv + argc);
  ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) {
    qx_js_failed(parsed.error.c_str());
    return kExitBadCommandLine;
  }
  MachineConfig config = parsed.options.machine;
  config.virtual_clock = false;  // the demo's own pace, in real time
  Machine& machine = Machine::Boot(config, std::make_unique<WebFrontend>());
  AttachWebAudio(machine);
  return RunProgram(DemoProgram);
}
