// The building block of most effects: one tone followed by a pause.
#pragma once

namespace qx {

/// Sound(hz), Delay(on_ms), NoSound, Delay(off_ms).
void Tone(unsigned hz, unsigned on_ms, unsigned off_ms);

}  // namespace qx
