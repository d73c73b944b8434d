// The keys a person types in a run, written as a key script that a headless run replays to the
// same screens: a key that came while the program waited for one with an empty buffer is a
// plain token (typed at the next such wait), any other key - typed while the program was busy,
// or after another key in the same moment - is typed ahead with +MS, its distance in the demo's
// clock from the key before it. Characters typed at successive waits are joined into one
// "quoted text". The mouse is recorded as the script's mouse steps, timed in the same way.
#pragma once

#include <optional>
#include <string>

#include <quorvantix/platform/clock.h>
#include <quorvantix/platform/keyboard.h>
#include <quorvantix/platform/mouse.h>

namespace qx {

// The script token that types `key`, or nothing when the script language has no word for it.
// A printable character gives its quoted text ("a", "\"").
std::optional<std::string> KeyToken(const KeyStroke& key, bool num_lock);

class KeyRecorder {
 public:
  // `key` reached the keyboard at clock time `now`; `at_key_wait`: the program was then
  // waiting for a key with an empty buffer and this is the first key of that wait.
  void Add(const KeyStroke& key, bool num_lock, Micros now, bool at_key_wait);
  // What the mouse did, likewise: a mouse step of the script (Press@C,R, Drag@C,R ...).
  void AddMouse(const MouseReport& report, Micros now, bool at_key_wait);
  // The script so far, complete (a text still being typed is closed).
  std::string Script() const;

 private:
  void CloseText();
  // When the replay gives the next input: nothing at the next wait, else this long after the
  // one before.
  std::optional<Micros> After(Micros now, bool at_key_wait);
  void Write(const std::string& token, std::optional<Micros> after);

  std::string script_ = "# Keys typed in a run, recorded as a key script.\n";
  std::string text_;    // characters typed at successive waits, not yet written
  Micros last_at_ = 0;  // when the replay types the last key (a script's +MS counts from there)
  int on_line_ = 0;     // tokens on the current line of the script
  std::uint8_t mouse_buttons_ = 0;  // as the last mouse step left them
};

}  // namespace qx
