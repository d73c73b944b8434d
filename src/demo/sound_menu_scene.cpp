// SoundMenuScene: a windowed menu of the sound effects; Enter plays the one under the bar and
// the bar comes back on it, until "EXIT" is chosen. Also the menu's records, SoundMenuItems.
#include <string_view>

#include <quorvantix/demo/scenes.h>
#include <quorvantix/menus/windowed_menu.h>
#include <quorvantix/platform/console.h>
#include <quorvantix/screen/clearing.h>
#include <quorvantix/screen/colors.h>
#include <quorvantix/screen/cursor.h>
#include <quorvantix/screen/fast_write.h>
#include <quorvantix/sound/effects.h>
#include <quorvantix/windows/engine_globals.h>

namespace qx {

namespace {

struct SoundItem {
  std::string_view text;
  void (*play)();  // nullptr: the item leaves the scene
  int times;
};

constexpr std::array<SoundItem, kSoundMenuCount> kSoundItems{{
    {"   Bats #1    ", Screeches, 1},      {"    Birds     ", Birds, 3},
    {"    Clock     ", ClockSound, 3},     {" Machinery #1 ", Machinery1, 1},
    {"   Crickets   ", Chirps, 3},         {"   Doorbell   ", DoorBuzzer, 1},
    {"  Explosion   ", CrashAndBurn, 1},   {" Generator #1 ", Generator1, 1},
    {" Machinery #2 ", Machinery3, 1},     {"    Phaser    ", Phaser, 3},
    {"  Ring phone  ", PhoneRing, 1},      {"  Busy phone  ", DialBusyPhone, 1},
    {"Photon Torpedo", PhotonTorpedo, 3},  {"Random Sounds ", RandomSounds, 1},
    {"Invader Saucer", InvadersSaucer, 3}, {"   Siren #1   ", Siren1, 1},
    {" Leaky faucet ", DrippingSpigot, 4}, {"Train passing ", Train, 1},
    {"   Siren #2   ", Siren2, 1},         {"   Thinking   ", ElectronicSounds, 30},
    {"   Bats #2    ", Screeches2, 1},     {" Machinery 3  ", Machinery3, 1},
    {"    Click     ", Click, 1},          {"    Zoink     ", Zoink, 1},
    {" Wolf whistle ", WolfWhistle, 1},    {"    EXIT      ", nullptr, 0},
}};

// Each text after its length byte, one after another; the byte after the last text closes the
// last 15-byte record, whose final byte the menu does not show.
constexpr std::array<std::uint8_t, kSoundMenuItemsBytes> BuildSoundMenuItems() {
  std::array<std::uint8_t, kSoundMenuItemsBytes> bytes{};
  std::size_t at = 0;
  for (const SoundItem& item : kSoundItems) {
    if (item.text.size() != kSoundMenuTextLength) throw "every sound menu text has 14 characters";
    bytes[at++] = kSoundMenuTextLength;
    for (char c : item.text) bytes[at++] = static_cast<std::uint8_t>(c);
  }
  return bytes;
}

constexpr std::int16_t kExitItem = kSoundMenuCount;

}  // namespace

constinit std::array<std::uint8_t, kSoundMenuItemsBytes> SoundMenuItems = BuildSoundMenuItems();

std::array<std::uint8_t, kSoundMenuItemsBytes> StartSoundMenuItems() {
  return BuildSoundMenuItems();
}

void SoundMenuScene() {
  ClearScnHome();
  SetColorsN(11, 0);
  MoveCursor(1, 23);
  FastString("           Use arrow keys to move select bar, RETURN to hear sound,", kCursorNewLine);
  FastString("         and move to the \"EXIT\" heading, followed by RETURN, to exit.",
             kCursorNewLine);
  const std::span<std::uint8_t> records =
      std::span(SoundMenuItems).subspan(1, std::size_t{kSoundMenuCount} * kSoundMenuRecordSize);
  std::int16_t choice = 1;
  do {
    WindowedMenu(1, 12, 6, 15, 2, 0, 7, 14, 1, records, kSoundMenuRecordSize, kSoundMenuCount, 3,
                 kSoundMenuTextLength, 25, "QUORVANTIX Sounds", choice);
    // A menu that cannot be shown reads no key and keeps the choice: without this the scene
    // would play that sound for ever.
    if (WindowError != kErrNone) break;
    MenuRedraw = false;  // the next call finds the menu on the screen and only puts the bar back
    if (choice >= 1 && choice < kExitItem) {
      const SoundItem& item = kSoundItems[static_cast<std::size_t>(choice - 1)];
      for (int i = 0; i < item.times; ++i) item.play();
    }
    NoSound();
  } while (choice < kExitItem);
}

}  // namespace qx
