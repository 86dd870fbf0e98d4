// A scene drawing into an in-memory surface under a virtual clock, with the
// settings set directly in memory.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "palette/palette_state.h"
#include "platform/emu/testing.h"
#include "platform/gdi/device.h"
#include "platform/win32.h"
#include "random/random.h"
#include "scene/scene.h"
#include "settings/settings_store.h"

class SceneTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kStartTick = 5000;

  void SetUp() override {
    gdi::ResetDevice();
    emu::UseVirtualClock(kStartTick);
    UseArea(64, 48);
    UseSettings(3, 18, 4, 2);  // the file defaults
    Effect = 4;
    Tweak = 3;
    Shifted = 0;
    sceneState = {};
    paletteReady = 0;
    SeedRandom(1234);
  }

  void TearDown() override {
    if (paletteReady != 0 && sceneState.scenePalette != nullptr) DestroyPaletteState(sceneState.scenePalette);
    paletteReady = 0;
    sceneState = {};
    gdi::DeleteSurfaceDC(sceneDC);
    sceneDC = nullptr;
    emu::UseRealClock();
  }

  // A drawing area of width x height; the surface may be larger than the
  // area so that a test can see what the area's clip keeps out.
  void UseArea(int width, int height, int surfaceWidth = -1, int surfaceHeight = -1) {
    if (sceneDC != nullptr) gdi::DeleteSurfaceDC(sceneDC);
    gdi::ResizeSurface(surface, std::max(width, surfaceWidth), std::max(height, surfaceHeight));
    sceneDC = gdi::CreateSurfaceDC(&surface, win::POINT{0, 0}, win::RECT{0, 0, width, height});
    saverSettings.Width = width;
    saverSettings.Height = height;
  }

  static void UseSettings(std::int32_t vertices, std::int32_t change, std::int32_t speed, std::int32_t type) {
    saverSettings.Vertices = vertices;
    saverSettings.Change = change;
    saverSettings.Speed = speed;
    saverSettings.Type = type;
  }

  bool AllBlack() {
    return std::ranges::all_of(gdi::Pixels(surface), [](std::uint8_t p) { return p == 0; });
  }
  std::vector<std::uint8_t> Picture() {
    const std::span<const std::uint8_t> pixels = gdi::Pixels(surface);
    return {pixels.begin(), pixels.end()};
  }
  void SetPicture(const std::vector<std::uint8_t>& picture) {
    std::ranges::copy(picture, gdi::DrawPixels(surface).begin());
  }

  gdi::Surface surface;
};
