// SoundTeaserScene: four of the sound effects with their captions; no key wait.
#include <quorvantix/demo/scenes.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/sound/effects.h>

namespace qx {

// Each caption is written before its effect is called, so the text is already up when the sound
// begins; the short effects are repeated in loops.
void SoundTeaserScene() {
  SetColorsN(15, 0);
  ClearScn();
  MoveCursor(25, 9);
  Write("QUORVANTIX also has SOUNDS!!");
  Delay(1000);
  MoveCursor(30, 12);
  Write("Like a doorbuzzer...");
  DoorBuzzer();
  MoveCursor(34, 14);
  Write("a Phaser...");
  for (int i = 0; i < 4; ++i) Phaser();
  Delay(500);
  MoveCursor(29, 16);
  Write("a ringing telephone...");
  PhoneRing();
  MoveCursor(31, 18);
  Write("Photon torpedoes...");
  for (int i = 0; i < 3; ++i) PhotonTorpedo();
  MoveCursor(30, 24);
  ReverseOn();
  Write("AND OVER 20 OTHERS!");
  // Reverse video is ended before the closing sounds, so it covers this one line and does not
  // carry over to later text.
  ReverseOff();
  for (int i = 0; i < 60; ++i) ElectronicSounds();
}

}  // namespace qx
