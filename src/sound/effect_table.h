// The effects by name, in the order of the demo's sound menu (Machinery3, which the menu
// offers twice, is listed once), for callers that choose an effect at run time.
#pragma once

#include <quorvantix/export.h>

#include <span>
#include <string>
#include <string_view>

namespace QUORVANTIX_API qx {

struct SoundEffect {
  std::string_view name;  ///< as in the code, e.g. "ClockSound"
  void (*play)();
};

std::span<const SoundEffect> SoundEffects();
/// nullptr for a name that is not an effect's.
const SoundEffect* FindSoundEffect(std::string_view name);
/// "Screeches, Birds, ..." for messages.
std::string SoundEffectNames();

}  // namespace qx
