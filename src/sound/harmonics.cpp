// Effects that play a pitch followed by lower pitches derived from it (integer divisions).
#include <quorvantix/platform/console.h>
#include <quorvantix/sound/effects.h>
#include <quorvantix/sound/tone.h>

namespace qx {

void Generator1() {
  for (int b = 37; b <= 38; ++b) {
    for (int i = 0; i < 21; ++i) {
      Tone(b, 6, 6);
      Tone(2 * b, 6, 6);
      Tone(3 * b, 6, 6);
    }
  }
}

// Three pitches in a row without silence, then straight on to the next step.
void Machinery3() {
  for (int n = 400; n >= 100; n -= 10) {
    Sound(n);
    Delay(10);
    Sound(n / 2 + 37);
    Delay(10);
    Sound(n / 3 + 37);
    Delay(10);
    NoSound();
  }
}

// The last step ends with a tone far above hearing.
void PhotonTorpedo() {
  for (int n = 4000; n >= 100; n -= 150) {
    Tone(n, 2, 6);
    Tone(n / 2 + 37, 2, 6);
    Tone(n / 3 + 37, 2, 6);
    if (n < 200) Tone(30000, 6, 6);
  }
}

}  // namespace qx
