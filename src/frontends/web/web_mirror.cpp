#include <quorvantix/frontends/web/web_mirror.h>

#include <emscripten.h>

#include <utility>

#include <quorvantix/frontends/screen_dump.h>

namespace qx {

namespace {

// The page's side (web/mirror.js, page.js). `dump` is null when the screen is as at the last
// key wait.
EM_JS(void, qx_js_mirror, (const char* dump, int key_wait),
      { Module.qxMirror(dump ? UTF8ToString(dump) : null, key_wait); });
EM_JS(void, qx_js_ended, (int exit_code), { Module.qxEnded(exit_code); });

}  // namespace

void WebMirror::Mirror(const RunView& run, int key_wait) {
  std::string dump = ScreenDump(run);
  const bool same = dump == mirrored_;
  if (!same) mirrored_ = std::move(dump);
  qx_js_mirror(same ? nullptr : mirrored_.c_str(), key_wait);
}

void WebMirror::KeyWait(const RunView& run, int number) {
  Mirror(run, number);
}

void WebMirror::RunEnded(const RunView& run, int exit_code) {
  Mirror(run, -1);
  qx_js_ended(exit_code);
}

}  // namespace qx
