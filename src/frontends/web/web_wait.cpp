#include <quorvantix/frontends/web/web_wait.h>

#include <emscripten.h>

#include <ctime>

namespace {

// The page's side (web/page.js): wakes the program with the first input event or the timer.
EM_JS(void, qx_js_wait_for_events, (int ms),
      { Asyncify.handleSleep(function(wakeUp) { Module.qxWaitForEvents(ms, wakeUp); }); });

}  // namespace

namespace qx::web {

void WaitForEvents(int ms) {
  qx_js_wait_for_events(ms);
}

}  // namespace qx::web

// The real clock's sleeps (a Delay's last stretch, the modelled cost of port accesses) go to the
// browser too: the C library would spin on the page's thread and freeze it.
extern "C" int nanosleep(const timespec* req, timespec* rem) {
  if (rem) *rem = timespec{};
  const long long ns = static_cast<long long>(req->tv_sec) * 1'000'000'000 + req->tv_nsec;
  emscripten_sleep(static_cast<unsigned>((ns + 999'999) / 1'000'000));
  return 0;
}
