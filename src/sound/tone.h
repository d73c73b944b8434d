// The building block of most effects: one tone followed by a pause.
#pragma once

#include <quorvantix/export.h>

namespace QUORVANTIX_API qx {

/// Sound(hz), Delay(on_ms), NoSound, Delay(off_ms).
void Tone(unsigned hz, unsigned on_ms, unsigned off_ms);

}  // namespace qx
