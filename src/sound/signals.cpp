// Effects that imitate bells, buzzers, birds and telephones: fixed patterns of tones.
#include <quorvantix/platform/console.h>
#include <quorvantix/sound/effects.h>
#include <quorvantix/sound/tone.h>

namespace qx {

void Birds() {
  Tone(3500, 50, 25);
  Tone(3000, 50, 25);
  Tone(4000, 50, 25);
}

// One tick, one second long in all.
void ClockSound() {
  Tone(12500, 19, 981);
}

void Chirps() {
  for (int i = 0; i < 10; ++i) Tone(1800, 3, 6);
  Tone(2000, 2, 100);
}

void DoorBuzzer() {
  for (int i = 0; i < 20; ++i) {
    for (int f = 5700; f <= 16000; f += 1500) Tone(f, 1, 6);
  }
  Delay(1200);
}

void PhoneRing() {
  for (int i = 0; i < 30; ++i) {
    Tone(523, 27, 6);
    Tone(659, 27, 6);
  }
  Delay(1200);
}

// Four busy signals of 0.8 s, each with a 1.2 s pause.
void DialBusyPhone() {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 100; ++j) Tone(500, 2, 6);
    Delay(1200);
  }
  NoSound();
}

void DrippingSpigot() {
  Tone(1000, 9, 6);
  Tone(1100, 9, 6);
  Tone(1200, 9, 1700);
}

void Click() {
  Sound(2500);
  Delay(5);
  NoSound();
}

}  // namespace qx
