// The device keeps what is drawn and resolves it when the surface is read.
// The reference is the same surface drawing every call at once: the saver's
// own scene runs on both, from the same seed, and the pictures must agree
// after every timer message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "palette/palette_state.h"
#include "platform/emu/testing.h"
#include "platform/gdi/device.h"
#include "platform/gdi/vector_ways_testing.h"
#include "platform/win32.h"
#include "random/random.h"
#include "scene/scene.h"
#include "settings/settings_store.h"

namespace {

using win::POINT;
using win::RECT;

constexpr int kStepsPerMessage = 5;
constexpr std::uint8_t kUntouched = 250;  // a static colour the scene never draws with

struct Case {
  std::string name;
  std::int32_t type;
  std::int32_t vertices;
  int surfaceWidth, surfaceHeight;
  POINT origin;  // where the scene's area lies on the surface
  RECT clip;     // the scene's DC draws only here (surface coordinates)
  int areaWidth, areaHeight;
  int messages;
  int restartAt;        // the message whose first step ends the scene; -1: none
  bool neighbourDraws;  // another DC draws around the area between messages
  std::int32_t speed = 4;
};

std::vector<std::uint8_t> Picture(gdi::Surface& surface) {
  const std::span<const std::uint8_t> pixels = gdi::Pixels(surface);
  return {pixels.begin(), pixels.end()};
}

// What a parent window or a dialog beside the saver draws on the same
// surface: a rectangle and a triangle of their own, different each time.
void DrawNeighbour(win::HDC dc, int round) {
  win::HGDIOBJ old =
      win::SelectObject(dc, win::GetStockObject(round % 2 ? win::WHITE_BRUSH : win::BLACK_BRUSH));
  win::PatBlt(dc, round * 7 % 50, 0, 30, 200, win::PATCOPY);
  const POINT triangle[] = {{0, round * 5 % 90}, {160, 20}, {round * 11 % 150, 149}};
  win::Polygon(dc, triangle, 3);
  win::SelectObject(dc, old);
}

// The scene's run on a surface that keeps its drawing or draws at once: the
// picture after every timer message, and the pixels written for each.
struct SceneRun {
  std::vector<std::vector<std::uint8_t>> pictures;
  std::vector<std::uint64_t> written;
};

// blank: the surface is made untouched again before every message, so that
// a picture shows what that message covered.
SceneRun RunScene(const Case& c, bool keep, bool blank = false) {
  gdi::ResetDevice();
  emu::UseVirtualClock(7000);
  gdi::Surface surface;
  gdi::ResizeSurface(surface, c.surfaceWidth, c.surfaceHeight);
  gdi::KeepDrawing(surface, keep);
  std::ranges::fill(gdi::DrawPixels(surface), kUntouched);
  const win::HDC neighbour = gdi::CreateSurfaceDC(&surface, {0, 0}, {0, 0, c.surfaceWidth, c.surfaceHeight});
  sceneDC = gdi::CreateSurfaceDC(&surface, c.origin, c.clip);
  saverSettings = {c.areaWidth, c.areaHeight, c.vertices, 18, c.speed, c.type};
  Effect = 4, Tweak = 3, Shifted = 0;
  sceneState = {};
  paletteReady = 0;
  SeedRandom(99);
  RestartScene();
  gdi::ResolveSurface(surface);  // the black of the start shown
  SceneRun run;
  for (int message = 0; message < c.messages; ++message) {
    if (c.neighbourDraws) DrawNeighbour(neighbour, message);
    if (message == c.restartAt) sceneState.sceneEnd = win::GetTickCount() - 1;
    if (blank) std::ranges::fill(gdi::DrawPixels(surface), kUntouched);
    const std::uint64_t before = gdi::PixelsWritten(surface);
    for (int step = 0; step < kStepsPerMessage; ++step) StepScene();
    run.pictures.push_back(Picture(surface));
    run.written.push_back(gdi::PixelsWritten(surface) - before);
    emu::AdvanceTicks(message % 2 ? 15 : 16);  // 64 messages a second
  }
  DestroyPaletteState(sceneState.scenePalette);
  paletteReady = 0;
  gdi::DeleteSurfaceDC(sceneDC);
  gdi::DeleteSurfaceDC(neighbour);
  sceneDC = nullptr;
  return run;
}

// Runs body(way) with each vector way this processor has, then goes back
// to the one chosen.
template <class Body>
void WithEachVectorWay(Body body) {
  const gdi::VectorWay chosen = gdi::ChosenVectorWay();
  for (const gdi::VectorWay way : gdi::VectorWaysHere()) {
    gdi::UseVectorWay(way);
    body(int(way));
  }
  gdi::UseVectorWay(chosen);
}

class KeptDrawing : public ::testing::TestWithParam<Case> {};

TEST_P(KeptDrawing, ResolvesToThePictureOfDrawingEachCallAtOnce) {
  const Case& c = GetParam();
  const SceneRun direct = RunScene(c, false);
  WithEachVectorWay([&](int way) {
    const SceneRun kept = RunScene(c, true);
    ASSERT_EQ(kept.pictures.size(), direct.pictures.size());
    for (std::size_t m = 0; m < kept.pictures.size(); ++m) {
      const std::vector<std::uint8_t>& want = direct.pictures[m];
      const std::vector<std::uint8_t>& got = kept.pictures[m];
      std::size_t wrong = 0, first = 0;
      for (std::size_t i = 0; i < want.size(); ++i)
        if (want[i] != got[i] && wrong++ == 0) first = i;
      ASSERT_EQ(wrong, 0u) << "vector way " << way << ", after timer message " << m << ", first at "
                           << first % c.surfaceWidth << "," << first / c.surfaceWidth;
    }
  });
  EXPECT_GT(std::ranges::count_if(direct.pictures.back(), [](std::uint8_t p) { return p != kUntouched; }), 0);
}

const RECT kWhole = {0, 0, 200, 150};

INSTANTIATE_TEST_SUITE_P(
    Scenes, KeptDrawing,
    ::testing::Values(
        Case{"Type0", 0, 5, 200, 150, {0, 0}, kWhole, 200, 150, 60, -1, false},
        Case{"Type1BlackEdges", 1, 7, 200, 150, {0, 0}, kWhole, 200, 150, 60, -1, false},
        Case{"Type2Mirrored", 2, 3, 200, 150, {0, 0}, kWhole, 200, 150, 60, -1, false},
        Case{"Type3MirroredBlackEdges", 3, 4, 200, 150, {0, 0}, kWhole, 200, 150, 60, -1, false},
        Case{"Type4Random", 4, 30, 200, 150, {0, 0}, kWhole, 200, 150, 60, -1, false},
        Case{"NinetyNineSelfIntersectingMirrored", 2, 99, 200, 150, {0, 0}, kWhole, 200, 150, 40, -1, false},
        Case{"RestartInTheMiddleOfATimerMessage", 2, 6, 200, 150, {0, 0}, kWhole, 200, 150, 30, 12, false},
        // The area is larger than its clip, which cuts every side.
        Case{"Clipped", 3, 9, 200, 150, {-20, -15}, {10, 8, 190, 140}, 240, 180, 40, -1, false},
        // A preview child over part of the surface, its parent drawing around it.
        Case{"PreviewChild", 2, 5, 200, 150, {40, 30}, {40, 30, 192, 144}, 152, 114, 40, 20, true},
        // Wider than a 64-bit word of bits several times, rows of many runs.
        Case{"WideNinetyNine", 4, 99, 700, 90, {0, 0}, {0, 0, 700, 90}, 700, 90, 20, -1, true},
        // The dialog's heaviest settings, 99 vertices at Speed 30, with every Type.
        Case{"HeaviestType0", 0, 99, 480, 270, {0, 0}, {0, 0, 480, 270}, 480, 270, 30, -1, false, 30},
        Case{"HeaviestType1", 1, 99, 480, 270, {0, 0}, {0, 0, 480, 270}, 480, 270, 30, -1, false, 30},
        Case{"HeaviestType2", 2, 99, 480, 270, {0, 0}, {0, 0, 480, 270}, 480, 270, 30, -1, false, 30},
        Case{"HeaviestType3", 3, 99, 480, 270, {0, 0}, {0, 0, 480, 270}, 480, 270, 30, -1, false, 30},
        Case{"HeaviestType4", 4, 99, 480, 270, {0, 0}, {0, 0, 480, 270}, 480, 270, 30, -1, false, 30}),
    [](const auto& info) { return info.param.name; });

// Every pixel at most once between two reads: for each timer message of the
// defaults (twenty overlapping triangles and their outlines) the pixels
// written are exactly the pixels that the message's calls cover together.
// Drawn at once, the same calls write several times as many.
TEST(KeptDrawingWrites, EachPixelOnceForAllTheDrawingSinceTheLastRead) {
  const Case c{"Defaults", 2, 3, 320, 240, {0, 0}, {0, 0, 320, 240}, 320, 240, 12, -1, false};
  const SceneRun kept = RunScene(c, true), direct = RunScene(c, false), covered = RunScene(c, false, true);
  for (std::size_t m = 0; m < kept.written.size(); ++m) {
    const auto union_ = std::uint64_t(
        std::ranges::count_if(covered.pictures[m], [](std::uint8_t p) { return p != kUntouched; }));
    EXPECT_EQ(kept.written[m], union_) << "message " << m;
    EXPECT_GT(direct.written[m], 2 * union_) << "message " << m;
  }
}

// A comb from column `left`, upright at both ends: its rows 10 to 39 are
// crossed by two edges a tooth, its teeth 12 columns apart (a row's pixels
// span several words).
std::vector<POINT> Comb(int left, int teeth) {
  std::vector<POINT> comb{{left, 10}};
  for (int k = 0; k < teeth; ++k)
    comb.push_back({left + 6 + 12 * k, 40}), comb.push_back({left + 12 + 12 * k, 10});
  const int right = left + 12 * teeth + 6;
  comb.push_back({right, 10}), comb.push_back({right, 50}), comb.push_back({left, 50});
  return comb;
}

constexpr int kCombWidth = 200, kCombHeight = 60;

// A white comb (with its outline or not), then a black rectangle over it,
// then maybe a narrower black comb inside it, the picture read at the end.
std::vector<std::uint8_t> CombUnder(bool keep, bool outline, RECT cover, bool combAfter) {
  gdi::ResetDevice();
  gdi::Surface surface;
  gdi::ResizeSurface(surface, kCombWidth, kCombHeight);
  gdi::KeepDrawing(surface, keep);
  std::ranges::fill(gdi::DrawPixels(surface), kUntouched);
  const win::HDC dc = gdi::CreateSurfaceDC(&surface, {0, 0}, {0, 0, kCombWidth, kCombHeight});
  win::SelectObject(dc, win::GetStockObject(outline ? win::WHITE_PEN : win::NULL_PEN));
  win::SelectObject(dc, win::GetStockObject(win::WHITE_BRUSH));
  const std::vector<POINT> comb = Comb(10, 12), inside = Comb(13, 11);
  win::Polygon(dc, comb.data(), int(comb.size()));
  win::SelectObject(dc, win::GetStockObject(win::BLACK_BRUSH));
  win::PatBlt(dc, cover.left, cover.top, cover.right - cover.left, cover.bottom - cover.top, win::PATCOPY);
  win::SelectObject(dc, win::GetStockObject(win::NULL_PEN));
  if (combAfter) win::Polygon(dc, inside.data(), int(inside.size()));
  gdi::DeleteSurfaceDC(dc);
  return Picture(surface);
}

// Rows that many edges cross under later drawing that covers all of their
// pixels, or all but their first or their last column: resolved, the same
// picture as drawn at once. The later comb puts the rows in bits first.
TEST(KeptDrawingUnderLaterCalls, ManyEdgedRowsCoveredWholeOrNearly) {
  for (const bool outline : {false, true}) {
    // The comb's own columns: [left, right).
    const std::vector<std::uint8_t> alone = CombUnder(false, outline, {0, 0, 0, 0}, false);
    int left = kCombWidth, right = 0;
    for (std::size_t i = 0; i < alone.size(); ++i) {
      if (alone[i] == kUntouched) continue;
      left = std::min(left, int(i) % kCombWidth), right = std::max(right, int(i) % kCombWidth + 1);
    }
    ASSERT_LT(left, right);
    const RECT whole{0, 0, kCombWidth, kCombHeight}, firstOpen{left + 1, 0, kCombWidth, kCombHeight},
        lastOpen{0, 0, right - 1, kCombHeight};
    for (const RECT& cover : {whole, firstOpen, lastOpen}) {
      for (const bool combAfter : {false, true}) {
        std::vector<std::uint8_t> kept;
        WithEachVectorWay([&](int way) {
          kept = CombUnder(true, outline, cover, combAfter);
          EXPECT_EQ(kept, CombUnder(false, outline, cover, combAfter))
              << "vector way " << way << ", outline " << outline << ", cover " << cover.left << ".."
              << cover.right << ", comb after " << combAfter;
        });
        const bool white = std::ranges::count(kept, std::uint8_t(255)) > 0;
        EXPECT_EQ(white, cover.left != whole.left || cover.right != whole.right)
            << "outline " << outline << ", comb after " << combAfter;
      }
    }
  }
}

// Drawing that nobody reads is resolved once it holds a few thousand calls,
// so that a surface keeps no more than that: the picture is still the same.
TEST(KeptDrawingWrites, ALongRunWithoutAReadKeepsItsPicture) {
  std::vector<std::uint8_t> pictures[2];
  for (bool keep : {true, false}) {
    gdi::ResetDevice();
    gdi::Surface surface;
    gdi::ResizeSurface(surface, 64, 48);
    gdi::KeepDrawing(surface, keep);
    const win::HDC dc = gdi::CreateSurfaceDC(&surface, {0, 0}, {0, 0, 64, 48});
    const win::HGDIOBJ brushes[] = {win::GetStockObject(win::WHITE_BRUSH),
                                    win::GetStockObject(win::BLACK_BRUSH)};
    for (int i = 0; i < 10000; ++i) {
      win::SelectObject(dc, brushes[i % 2]);
      const POINT triangle[] = {{i % 61, i % 47}, {(i * 7) % 64, 3}, {5, (i * 11) % 48}};
      win::Polygon(dc, triangle, 3);
    }
    gdi::DeleteSurfaceDC(dc);
    pictures[keep ? 0 : 1] = Picture(surface);
  }
  EXPECT_EQ(pictures[0], pictures[1]);
}

}  // namespace
