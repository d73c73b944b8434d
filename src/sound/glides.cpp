// Effects that glide from pitch to pitch without silence between the steps.
#include <quorvantix/platform/console.h>
#include <quorvantix/platform/pc.h>
#include <quorvantix/sound/effects.h>

namespace qx {

void WolfWhistle() {
  for (int f = 300; f < 1800; f += 4) {
    Sound(f);
    Delay(1);
  }
  NoSound();
  Delay(300);
  for (int f = 900; f < 1700; f += 4) {
    Sound(f);
    Delay(1);
  }
  for (int f = 1600; f > 450; f -= 4) {
    Sound(f);
    Delay(f < 600 ? 3 : 2);
  }
  Delay(20);
  NoSound();
}

// Programs the timer itself and sweeps its divisor down as fast as the ports allow: the pitch
// rises from 291 Hz to far above hearing, and the length of the sweep is the time the port
// accesses take.
void Zoink() {
  PortOut(kTimerControl, 0xB6);  // channel 2, low then high byte, square wave
  for (unsigned d = 4096; d >= 6; --d) {
    PortOut(kTimerChannel2, static_cast<std::uint8_t>(d & 0xFF));
    PortOut(kTimerChannel2, static_cast<std::uint8_t>(d >> 8));
    PortOut(kSpeakerGate, PortIn(kSpeakerGate) | 0x03);
    // The original's empty loop turn here costs nothing beside the port accesses.
  }
  PortOut(kSpeakerGate, PortIn(kSpeakerGate) & 0xFC);
}

}  // namespace qx
