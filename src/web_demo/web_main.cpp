// quorvantix-web: the demonstration in a web page. The page's script passes the adapter and the
// rows from its address as command-line options, and the keys of a shareable link from its
// fragment (web_link.h), feeds the key and pointer events in through the front end's calls
// (web_page_calls.cpp), and takes the picture, the text mirror and the sound from the front end.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include <quorvantix/demo/command_line.h>
#include <quorvantix/demo/demo_program.h>
#include <quorvantix/frontends/web/web_audio.h>
#include <quorvantix/frontends/web/web_frontend.h>
#include <quorvantix/frontends/web/web_link.h>
#include <quorvantix/platform/machine.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/program/program_main.h>

namespace {

// The page's side (web/page.js).
EM_JS(void, qx_js_failed, (const char* message), { Module.qxFailed(UTF8ToString(message)); });
EM_JS(void, qx_js_link_failed, (const char* message),
      { Module.qxLinkFailed(UTF8ToString(message)); });
EM_JS(void, qx_js_link_typed, (), { Module.qxLinkTyped(); });

}  // namespace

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
  const bool real_time = parsed.options.real_time.value_or(true);
  config.virtual_clock = !real_time;
  auto frontend = std::make_unique<WebFrontend>();
  if (std::optional<KeyScriptResult> link = web::PageLink()) {
    if (link->error) {
      qx_js_link_failed(link->error->Describe().c_str());
      return kExitBadCommandLine;
    }
    // The link's keys are typed on the clock of headless runs, up to the screen they lead to,
    // with the seeds of the run they were typed in; then the run is the person's.
    config.virtual_clock = true;
    config.randomize_seeds = std::move(link->randomize_seeds);
    frontend->Replay(std::move(link->keys), [real_time] {
      if (real_time) Machine::Current().clock().ContinueInRealTime();
      qx_js_link_typed();
    });
  }
  Machine::Boot(config, std::move(frontend));
  return RunProgram(DemoProgram);
}
