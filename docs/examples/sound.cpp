// Sound: the PC-speaker effects, and the console's own Sound, Delay and NoSound.
#include <quorvantix/platform/console.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/screen/keys.h>
#include <quorvantix/screen/video_state.h>
#include <quorvantix/sound/effects.h>
#include "example.h"

// Announces the sequence on a cleared screen, plays two ready-made effects one after the other,
// then times a plain tone by hand and waits for a key.
void Example() {
  qx::InitScreenServices();
  qx::CursorOff();
  qx::SetColorsN(11, 0);
  qx::ClearScn();
  qx::FastWrite("The clock, then a phone, then 440 Hz for half a second.", 11, 0,
                qx::kCursorNewLine);
  qx::ClockSound();
  qx::PhoneRing();
  // The tone has no length of its own and sounds until NoSound, so the delay between them sets it.
  qx::Sound(440);
  qx::Delay(500);
  qx::NoSound();
  qx::FastWrite("Press a key.", 11, 0, qx::kCursorNewLine);
  qx::PauseKb();
}
