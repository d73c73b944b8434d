/*
 * Keeps one constant table pairing effect names with the functions that play them; the span, the
 * lookup and the joined name list all read it, so they agree on contents and order.
 */
#include <quorvantix/sound/effect_table.h>

#include <array>

#include <quorvantix/sound/effects.h>

namespace qx {

namespace {

// The size is fixed at 24: with fewer entries, the rest would have empty names and null functions.
constexpr std::array<SoundEffect, 24> kEffects{{
    {"Screeches", Screeches},
    {"Birds", Birds},
    {"ClockSound", ClockSound},
    {"Machinery1", Machinery1},
    {"Chirps", Chirps},
    {"DoorBuzzer", DoorBuzzer},
    {"CrashAndBurn", CrashAndBurn},
    {"Generator1", Generator1},
    {"Machinery3", Machinery3},
    {"Phaser", Phaser},
    {"PhoneRing", PhoneRing},
    {"DialBusyPhone", DialBusyPhone},
    {"PhotonTorpedo", PhotonTorpedo},
    {"RandomSounds", RandomSounds},
    {"InvadersSaucer", InvadersSaucer},
    {"Siren1", Siren1},
    {"DrippingSpigot", DrippingSpigot},
    {"Train", Train},
    {"Siren2", Siren2},
    {"ElectronicSounds", ElectronicSounds},
    {"Screeches2", Screeches2},
    {"Click", Click},
    {"Zoink", Zoink},
    {"WolfWhistle", WolfWhistle},
}};

}  // namespace

std::span<const SoundEffect> SoundEffects() {
  return kEffects;
}

// Matches the whole name, case included; the pointer refers to the static table, so callers never
// free it.
const SoundEffect* FindSoundEffect(std::string_view name) {
  for (const SoundEffect& e : kEffects) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

std::string SoundEffectNames() {
  std::string names;
  for (const SoundEffect& e : kEffects) {
    if (!names.empty()) names += ", ";
    names += e.name;
  }
  return names;
}

}  // namespace qx
