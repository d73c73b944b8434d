// The scenes of the demonstration, in the order they play, and the pieces of the opening
// scenes that tests look at.
#pragma once

#include <array>
#include <cstdint>

#include <quorvantix/demo/colour_and_move_scene.h>
#include <quorvantix/demo/graphics_scene.h>
#include <quorvantix/windows/window_image.h>

namespace qx {

void TitleScene();
void FlyingWindowScene();
void BouncingWindowScene();
void FeaturePagesScene();
void SoundTeaserScene();
void PushPopScene();
void FieldEntryScene();
void BoxGridScene();
void SoundMenuScene();
void SflScene();
void FeatureBoxesScene();

using Scene = void (*)();
inline constexpr std::array<Scene, 13> kSceneSequence{
    TitleScene,   FlyingWindowScene,  BouncingWindowScene, FeaturePagesScene, SoundTeaserScene,
    PushPopScene, GraphicsScene,      FieldEntryScene,     BoxGridScene,      SoundMenuScene,
    SflScene,     ColourAndMoveScene, FeatureBoxesScene,
};

// The sound menu's records: 26 texts of 14 characters, each after its length byte, and one
// spare byte that completes the last 15-byte record. The menu is given the bytes from the first
// text character on.
inline constexpr int kSoundMenuCount = 26;
inline constexpr int kSoundMenuTextLength = 14;
inline constexpr int kSoundMenuRecordSize = kSoundMenuTextLength + 1;
inline constexpr std::size_t kSoundMenuItemsBytes = kSoundMenuCount * kSoundMenuRecordSize + 1;
extern std::array<std::uint8_t, kSoundMenuItemsBytes> SoundMenuItems;
// The records as the program starts with them.
std::array<std::uint8_t, kSoundMenuItemsBytes> StartSoundMenuItems();

using ColourTable = std::array<std::uint8_t, 16>;
void RecolourWindow(WindowImage* image, ColourTable fore, ColourTable back);

struct TrailRect {
  std::int16_t x1, y1, x2, y2;
};
inline constexpr int kFlyTrailSize = 38;
extern std::array<TrailRect, kFlyTrailSize + 2> FlyTrail;  // entries 1..38
extern std::int16_t FlyCount, FlyCol, FlyRow;
void FlyStep(std::int16_t colour, std::int16_t& count, std::int16_t col, std::int16_t row,
             WindowImage*& image);
void SpinLogoOnce();

}  // namespace qx
