// Live speaker sound through the SDL2 audio device, for runs on the real clock: how the terminal
// and window front ends (and a headless run in real time) are heard.
#pragma once

#include <memory>

#include <quorvantix/platform/clock.h>
#include <quorvantix/platform/speaker.h>

namespace qx {

// A sink that plays the speaker on the default audio device from now on, a little behind
// `clock` (about 10 ms, plus what the device buffers). Nullptr, quietly, when there is no device,
// when the clock is virtual (its time does not pass as real time does), or when the build has
// no SDL2. A Frontend::AudioOpener.
std::unique_ptr<SpeakerSink> OpenSdlAudio(const Clock& clock);

}  // namespace qx
