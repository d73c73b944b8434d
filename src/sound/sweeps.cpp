// Effects that step a tone through a range of pitches, a pause after each step.
#include <quorvantix/platform/console.h>
#include <quorvantix/sound/effects.h>
#include <quorvantix/sound/tone.h>

namespace qx {

void Screeches() {
  for (int f = 12000; f >= 1400; f -= 100) Tone(f, 6, 12);
}

void Screeches2() {
  for (int f = 12000; f >= 1400; f -= 100) Tone(f, 1, 17);
}

void Machinery1() {
  for (int f = 37; f <= 100; ++f) Tone(f, 3, 6);
}

void CrashAndBurn() {
  for (int i = 0; i < 5; ++i) {
    for (int f = 300; f <= 1800; f += 150) Tone(f, 6, 6);
  }
}

void InvadersSaucer() {
  for (int f = 500; f <= 1500; f += 200) Tone(f, 27, 6);
}

// Up and down again; the top pitch is held between the halves without a break.
void Siren1() {
  for (int f = 200; f < 1000; f += 10) Tone(f, 6, 6);
  Sound(1000);
  Delay(10);
  for (int f = 1000; f > 200; f -= 10) Tone(f, 6, 6);
}

void Siren2() {
  for (int f = 900; f <= 1000; ++f) Tone(f, 5, 6);
}

void Train() {
  for (int f = 1700; f >= 37; f -= 4) Tone(f, 1, 6);
}

void Phaser() {
  for (int f = 300; f <= 1800; f += 100) Tone(f, 6, 6);
}

}  // namespace qx
