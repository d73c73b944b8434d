// What stands for the SDL2 front end and audio in a build without SDL2: the window is named on
// the command line but cannot be opened, and the speaker is not heard live.
#include <quorvantix/frontends/sdl/sdl_audio.h>
#include <quorvantix/frontends/sdl/window_entry.h>

namespace qx {

std::unique_ptr<Frontend> OpenWindowFrontend(const FrontendOptions&, std::string& error) {
  error = "the window front end is not part of this build (it needs SDL2: libsdl2-dev)";
  return nullptr;
}

std::unique_ptr<SpeakerSink> OpenSdlAudio(const Clock&) {
  return nullptr;
}

}  // namespace qx
