// The scenes of the demonstration, in the order they play, and the pieces of the opening
// scenes that tests look at.
#pragma once

#include <array>
#include <cstdint>

#include "demo/colour_and_move_scene.h"
#include "demo/graphics_scene.h"
#include "windows/window_image.h"

namespace qx {

void TitleScene();
void FlyingWindowScene();
void BouncingWindowScene();
void FeaturePagesScene();
void SoundTeaserScene();
void PushPopScene();
void BoxGridScene();
void SflScene();
void FeatureBoxesScene();

using Scene = void (*)();
// Scenes whose subsystems are not part of this build yet are left out of the sequence.
inline constexpr std::array<Scene, 11> kSceneSequence{
    TitleScene,       FlyingWindowScene,  BouncingWindowScene, FeaturePagesScene,
    SoundTeaserScene, PushPopScene,       GraphicsScene,       BoxGridScene,
    SflScene,         ColourAndMoveScene, FeatureBoxesScene,
};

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
