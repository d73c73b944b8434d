// The 24 ready-made PC-speaker effects. Each plays to its end, cannot be interrupted, and
// returns with the speaker silent. All timing comes from Delay, except Zoink's, which comes
// from the time its own accesses to the timer and speaker ports take.
#pragma once

#include <quorvantix/export.h>

namespace QUORVANTIX_API qx {

/// Sweeps of short tones (sweeps.cpp).
void Screeches();
void Screeches2();
void Machinery1();
void CrashAndBurn();
void InvadersSaucer();
void Siren1();
void Siren2();
void Train();
void Phaser();

/// Bells, buzzers and phones (signals.cpp).
void Birds();
void ClockSound();
void Chirps();
void DoorBuzzer();
void PhoneRing();
void DialBusyPhone();
void DrippingSpigot();
void Click();

/// Tones with their lower harmonics (harmonics.cpp).
void Generator1();
void Machinery3();
void PhotonTorpedo();

/// Effects with random pitches or lengths (random_effects.cpp).
void RandomSounds();
void ElectronicSounds();

/// Glides without silence between steps (glides.cpp).
void WolfWhistle();
void Zoink();

}  // namespace qx
