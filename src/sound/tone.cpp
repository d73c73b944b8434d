/*
 * Sounds one pitch and silences the speaker before the closing pause.
 */
#include <quorvantix/sound/tone.h>

#include <quorvantix/platform/console.h>

namespace qx {

void Tone(unsigned hz, unsigned on_ms, unsigned off_ms) {
  Sound(hz);
  Delay(on_ms);
  NoSound();
  Delay(off_ms);
}

}  // namespace qx
