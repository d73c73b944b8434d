// Effects whose pitches or lengths come from the runtime's random generator.
#include <quorvantix/platform/console.h>
#include <quorvantix/platform/runtime.h>
#include <quorvantix/sound/effects.h>
#include <quorvantix/sound/tone.h>

namespace qx {

namespace {

// A random step of 10 to 99 Hz.
int RandomStep() {
  const int step = Random(100);
  return step < 10 ? 10 : step;
}

}  // namespace

// Up from 37 Hz with random tone lengths, then down from 1000 Hz with the last length drawn.
void RandomSounds() {
  int step = RandomStep();
  unsigned d = 0;
  for (int f = 37; f <= 1000; f += step) {
    d = Random(55);
    Tone(f, d, 6);
  }
  step = RandomStep();
  for (int f = 1000; f >= 37; f -= step) Tone(f, d, 6);
}

// One beep at a random pitch from 37 Hz up.
void ElectronicSounds() {
  Tone(Random(2000) + 37u, 27, 6);
}

}  // namespace qx
