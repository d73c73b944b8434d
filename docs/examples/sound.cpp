// Sound: the PC-speaker effects, and the console's own Sound, Delay and NoSound.
#include "example.h"
#include "platform/console.h"
#include "screen/clearing.h"
#include "screen/colors.h"
#include "screen/cursor.h"
#include "screen/fast_write.h"
#include "screen/keys.h"
#include "screen/video_state.h"
#include "sound/effects.h"

void Example() {
  qx::InitScreenServices();
  qx::CursorOff();
  qx::SetColorsN(11, 0);
  qx::ClearScn();
  qx::FastWrite("The clock, then a phone, then 440 Hz for half a second.", 11, 0,
                qx::kCursorNewLine);
  qx::ClockSound();
  qx::PhoneRing();
  qx::Sound(440);
  qx::Delay(500);
  qx::NoSound();
  qx::FastWrite("Press a key.", 11, 0, qx::kCursorNewLine);
  qx::PauseKb();
}
