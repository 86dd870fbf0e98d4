/*
 * Moves a scene on with StepScene and checks the picture, colour, vertices, palette and scene end
 * after it. Picture tests copy sceneState before the step, because a step draws from the positions
 * it finds, then redraw the same shapes with DrawExpectedStep and compare the two pictures. Motion
 * tests place vertices by hand and follow them step by step. All of them work on the shared
 * sceneState, sceneDC and virtual tick count, so the area and settings are chosen before
 * RestartScene, and hand-made changes to the state come after it.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "tests/unit/scene_fixture.h"

using namespace win;

namespace {

// Draws with the scene's own context what one step should draw from the
// positions in `before`: one fill, or the four quadrant copies, with a pen in
// the fill colour or the black pen.
void DrawExpectedStep(const SceneState& before, std::uint16_t color) {
  // Copy 0 is the shape itself, copy 1 is flipped in x, copy 2 in both axes and copy 3 in y.
  constexpr bool kFlipX[4] = {false, true, true, false};
  constexpr bool kFlipY[4] = {false, false, true, true};
  const HGDIOBJ pen =
      before.drawMode == 0 ? CreatePen(PS_SOLID, 1, PALETTEINDEX(color)) : GetStockObject(BLACK_PEN);
  const HGDIOBJ oldPen = SelectObject(sceneDC, pen);
  const HGDIOBJ oldBrush = SelectObject(sceneDC, CreateSolidBrush(PALETTEINDEX(color)));
  for (int copy = 0; copy < (before.mirrored ? 4 : 1); ++copy) {
    POINT copied[kMaxVertices];
    for (int i = 0; i < before.vertexCount; ++i) {
      // Mirroring subtracts from the full Width, not from Width - 1: in an area 40 wide, x = 3
      // goes to 37 and x = 0 to 40, one past the last column.
      const POINT p = before.points[i];
      copied[i] = {kFlipX[copy] ? saverSettings.Width - p.x : p.x,
                   kFlipY[copy] ? saverSettings.Height - p.y : p.y};
    }
    Polygon(sceneDC, copied, before.vertexCount);
  }
  // Selecting the old brush hands back the one made above, which can be deleted only once it is
  // out of the context. The pen follows the same order, but the stock black pen is not ours to
  // delete.
  DeleteObject(SelectObject(sceneDC, oldBrush));
  const HGDIOBJ used = SelectObject(sceneDC, oldPen);
  if (before.drawMode == 0) DeleteObject(used);
}

class SceneStepTypeTest : public SceneTest, public ::testing::WithParamInterface<int> {
 protected:
  // Steps once and checks the picture against the expected drawing of the
  // same step on the picture as it was.
  void ExpectStepDraws(std::uint16_t color) {
    // The state and picture must be saved before the step changes both. Putting the old picture
    // back lets the expected shape land on everything earlier steps drew, so the whole picture can
    // be compared.
    const SceneState before = sceneState;
    const std::vector<std::uint8_t> picture = Picture();
    StepScene();
    const std::vector<std::uint8_t> drawn = Picture();
    SetPicture(picture);
    DrawExpectedStep(before, color);
    EXPECT_EQ(drawn, Picture()) << "colour " << color;
  }
};

TEST_P(SceneStepTypeTest, StepFillsWithTheNextColourAndTheTypesEdgesAndCopies) {
  UseArea(40, 30);
  UseSettings(5, 18, 3, GetParam());
  RestartScene();
  // A restarted scene stands at colour 1 and a step moves the colour on before it draws, so the
  // first step fills with 2.
  for (std::uint16_t color = 2; color <= 5; ++color) ExpectStepDraws(color);
  EXPECT_FALSE(AllBlack());
}

TEST_P(SceneStepTypeTest, ThousandStepsLeakNoObjects) {
  UseArea(32, 24);
  UseSettings(7, 18, 4, GetParam());
  RestartScene();
  const std::uint32_t firstEnd = sceneState.sceneEnd;
  // Counted after the restart, so that the objects a running scene keeps are part of the baseline.
  const int objects = gdi::LiveObjectCount();
  // 1000 steps of 150 ticks make 150000, past one scene length of 100000 but short of two.
  for (int step = 0; step < 1000; ++step) {
    emu::AdvanceTicks(150);  // palette advances, regenerations and one scene restart
    StepScene();
  }
  EXPECT_NE(sceneState.sceneEnd, firstEnd);
  EXPECT_EQ(gdi::LiveObjectCount(), objects);
}

INSTANTIATE_TEST_SUITE_P(Types, SceneStepTypeTest, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "Type" + std::to_string(info.param); });

TEST_F(SceneTest, MirroredCopiesOfColumnZeroLieOnColumnWidth) {
  constexpr int kWidth = 20, kHeight = 16;
  // The screen is one column and one row larger than the area, so that column 20 and row 16 exist
  // in the picture and can be checked.
  UseArea(kWidth, kHeight, kWidth + 1, kHeight + 1);
  UseSettings(3, 18, 2, 2);
  RestartScene();
  // Set before the copy is taken, so that the step and the expected drawing both use it. Its
  // mirrored copy has x = 20 - 0 = 20, while the area ends at column 19.
  sceneState.points[0] = {0, 0};
  const SceneState before = sceneState;
  StepScene();
  const std::vector<std::uint8_t> drawn = Picture();
  SetPicture(std::vector<std::uint8_t>(drawn.size(), 0));
  DrawExpectedStep(before, 2);
  EXPECT_EQ(drawn, Picture());
  // Rows are kWidth + 1 = 21 bytes long, so column 20 of row 2 is byte 2 * 21 + 20 = 62.
  for (int y = 0; y <= kHeight; ++y) EXPECT_EQ(drawn[y * (kWidth + 1) + kWidth], 0) << "outside, row " << y;
  for (int x = 0; x <= kWidth; ++x)
    EXPECT_EQ(drawn[kHeight * (kWidth + 1) + x], 0) << "outside, column " << x;
}

TEST_F(SceneTest, ColourRunsUpFromTwoAndPingPongsBetweenTheEnds) {
  UseSettings(100, 18, 4, 2);
  RestartScene();
  std::vector<int> expected;
  // Each end is seen once per turn: 234 is followed by 233, and 0 by 1. That makes 233 + 234 + 2 =
  // 469 steps.
  for (int c = 2; c <= 234; ++c) expected.push_back(c);
  for (int c = 233; c >= 0; --c) expected.push_back(c);
  expected.push_back(1);
  expected.push_back(2);
  std::vector<int> seen;
  for (std::size_t step = 0; step < expected.size(); ++step) {
    StepScene();
    seen.push_back(sceneState.colorIndex);
  }
  EXPECT_EQ(seen, expected);
}

TEST_F(SceneTest, NoVerticesLeaveTheAreaBlackWhileThePaletteAnimates) {
  UseSettings(100, 18, 4, 3);
  RestartScene();
  const std::uint64_t colours = gdi::PaletteGeneration();
  // 100 steps of 20 ticks are only 2000, far from a scene end, so a fresh scene cannot be what
  // leaves the area black.
  for (int step = 0; step < 100; ++step) {
    emu::AdvanceTicks(20);
    StepScene();
  }
  EXPECT_TRUE(AllBlack());
  EXPECT_NE(gdi::PaletteGeneration(), colours);
}

TEST_F(SceneTest, VerticesBounceWithTheLimitItself) {
  constexpr int kWidth = 30, kHeight = 20;
  UseArea(kWidth, kHeight);
  UseSettings(2, 18, 1, 0);
  RestartScene();
  sceneState.points[1] = {kWidth - 1, 0};
  sceneState.velocities[1] = {+1, -1};
  sceneState.points[0] = {0, kHeight - 1};
  sceneState.velocities[0] = {-1, +1};
  struct Expected {
    POINT a;
    Velocity va;
    POINT b;
    Velocity vb;
  };
  // Both 0 and the full width or height are allowed positions. A move past them is not made; it
  // only turns the velocity, which costs one step. Point 1 goes from x = 29 to 30, stays at 30
  // while dx turns to -1 because 31 is too far, and then returns to 29.
  const Expected steps[] = {
      {{kWidth, 0}, {+1, +1}, {0, kHeight}, {+1, +1}},
      {{kWidth, 1}, {-1, +1}, {1, kHeight}, {+1, -1}},
      {{kWidth - 1, 2}, {-1, +1}, {2, kHeight - 1}, {+1, -1}},
  };
  for (const Expected& e : steps) {
    StepScene();
    EXPECT_EQ(sceneState.points[1].x, e.a.x);
    EXPECT_EQ(sceneState.points[1].y, e.a.y);
    EXPECT_EQ(sceneState.velocities[1].dx, e.va.dx);
    EXPECT_EQ(sceneState.velocities[1].dy, e.va.dy);
    EXPECT_EQ(sceneState.points[0].x, e.b.x);
    EXPECT_EQ(sceneState.points[0].y, e.b.y);
    EXPECT_EQ(sceneState.velocities[0].dx, e.vb.dx);
    EXPECT_EQ(sceneState.velocities[0].dy, e.vb.dy);
  }
}

TEST_F(SceneTest, SpeedBeyondATinyAreaFreezesEveryCoordinate) {
  UseArea(10, 8);
  UseSettings(3, 18, 30, 2);
  RestartScene();
  const SceneState start = sceneState;
  for (int step = 1; step <= 6; ++step) {
    StepScene();
    // A move longer than the area is refused in either direction, so each step only turns the
    // velocities: negated after odd steps, as at the start after even ones.
    const int sign = step % 2 == 0 ? 1 : -1;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(sceneState.points[i].x, start.points[i].x);
      EXPECT_EQ(sceneState.points[i].y, start.points[i].y);
      EXPECT_EQ(sceneState.velocities[i].dx, sign * start.velocities[i].dx);
      EXPECT_EQ(sceneState.velocities[i].dy, sign * start.velocities[i].dy);
    }
  }
}

// Five steps as one timer message runs them, the end passing before the third;
// also with a scene end beyond the tick count's wrap.
class SceneEndTest : public SceneTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(SceneEndTest, TheStepAfterTheEndStartsANewScene) {
  const std::uint32_t start = GetParam();
  emu::SetTicks(start);
  RestartScene();
  const std::uint32_t end = start + 100000;
  ASSERT_EQ(sceneState.sceneEnd, end);
  // With the late start the end has wrapped to a number below the current tick, so comparing the
  // two as plain unsigned numbers would end the scene here at once.
  emu::AdvanceTicks(1);
  StepScene();
  EXPECT_EQ(sceneState.sceneEnd, end);
  emu::SetTicks(end);
  StepScene();
  StepScene();
  EXPECT_EQ(sceneState.sceneEnd, end) << "the end itself has not passed";
  EXPECT_FALSE(AllBlack());
  emu::AdvanceTicks(1);
  StepScene();
  EXPECT_TRUE(AllBlack());
  // The new scene counts its 100000 ticks from the step that began it, not from the old end. That
  // step leaves the area black and the colour at 1; drawing resumes with the next one.
  EXPECT_EQ(sceneState.sceneEnd, end + 1 + 100000);
  EXPECT_EQ(sceneState.colorIndex, 1);
  StepScene();
  StepScene();
  EXPECT_EQ(sceneState.colorIndex, 3);
  EXPECT_FALSE(AllBlack());
}

// The second start is 4294927295; adding 100000 wraps at 2^32 and gives an end of 59999.
INSTANTIATE_TEST_SUITE_P(StartTicks, SceneEndTest, ::testing::Values(5000u, 0xFFFFFFFFu - 40000u),
                         [](const auto& info) { return "At" + std::to_string(info.param); });

}  // namespace
