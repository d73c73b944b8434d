// Live speaker sound through the SDL2 audio device, for runs on the real clock.
#pragma once

namespace qx {

class Machine;

// Plays the machine's speaker on the default audio device from now on, a little behind the
// clock (about 10 ms, plus what the device buffers). Does nothing and returns false, quietly,
// when there is no device or the clock is virtual (its time does not pass as real time does).
bool AttachLiveAudio(Machine& machine);

}  // namespace qx
