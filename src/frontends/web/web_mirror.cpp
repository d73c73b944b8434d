#include <quorvantix/frontends/web/web_mirror.h>

#include <emscripten.h>

#include <utility>

#include <quorvantix/frontends/screen_dump.h>

namespace qx {

namespace {

// The page's side (web/page.js). `dump` is null when the screen is as at the last key wait.
EM_JS(void, qx_js_mirror, (const char* dump, int key_wait),
      { Module.qxMirror(dump ? UTF8ToString(dump) : null, key_wait); });
EM_JS(void, qx_js_ended, (int exit_code), { Module.qxEnded(exit_code); });

}  // namespace

void WebMirror::Mirror(const Machine& m, int key_wait) {
  std::string dump = ScreenDump(m);
  const bool same = dump == mirrored_;
  if (!same) mirrored_ = std::move(dump);
  qx_js_mirror(same ? nullptr : mirrored_.c_str(), key_wait);
}

void WebMirror::KeyWait(Machine& m, int number) {
  Mirror(m, number);
}

void WebMirror::RunEnded(Machine& m, int exit_code) {
  Mirror(m, -1);
  qx_js_ended(exit_code);
}

}  // namespace qx
