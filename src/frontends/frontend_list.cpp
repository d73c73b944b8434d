// The front ends of the native build: one line each, in the order --frontend lists them.
#include <array>

#include <quorvantix/frontends/frontend_entry.h>
#include <quorvantix/frontends/headless.h>
#include <quorvantix/frontends/sdl/sdl_audio.h>
#include <quorvantix/frontends/sdl/window_entry.h>
#include <quorvantix/frontends/terminal/terminal_entry.h>

namespace qx {

namespace {

// A real-time run is heard on the host's audio device, whichever of these shows it.
const auto kFrontends = std::to_array<FrontendRegistration>({
    {TerminalEntry, OpenSdlAudio},
    {WindowEntry, OpenSdlAudio},
    {HeadlessEntry, OpenSdlAudio},
});

}  // namespace

std::span<const FrontendRegistration> RegisteredFrontends() {
  return kFrontends;
}

}  // namespace qx
