// The saver on several outputs and on outputs that change under it. As on
// X11 it follows the screen that RandR resizes: an output that grows or
// shrinks is covered whole again and the scene starts again at the new size,
// with the password off (layer surfaces) and on (the session lock's surfaces
// where the compositor offers it). The password prompt stands on the output
// that has the pointer.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/xvfb.h"
#include "tests/wayland/saver_on_wayland.h"
#include "tests/wayland/screenshot.h"
#include "tests/wayland/virtual_pointer.h"

namespace waylandtest {
namespace {

using x11test::WaitUntil;

struct Size {
  int width, height;
};

struct SizeChange {
  const char* name;
  Size from, to;
};

constexpr SizeChange kSizeChanges[] = {
    {"grows", {kWidth, kHeight}, {800, 600}},
    {"shrinks", {800, 600}, {kWidth, kHeight}},
};

// Drawn pixels beyond the top-left width x height of the picture: only a
// scene larger than that draws there.
int DrawnBeyond(const Screenshot& shot, Size size) {
  int drawn = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) drawn += (x >= size.width || y >= size.height) && shot.Drawn(x, y);
  }
  return drawn;
}

class OutputsOnWayland : public SaverOnWayland {
 protected:
  bool Resize(Size size) {
    // A headless output has no modes of its own: any size is taken as asked.
    return sway_->Message(
        {"output", "HEADLESS-1", "mode", std::to_string(size.width) + "x" + std::to_string(size.height)});
  }

  // Not a pixel of the desktop on the output at its new size, and (when it
  // grew) the scene drawing in the part it gained.
  bool CoveredWholeAt(const SizeChange& change) {
    return WaitUntil([&] {
      Screenshot shot(*sway_);
      bool grew = change.to.width > change.from.width;
      return shot.width() == change.to.width && shot.height() == change.to.height &&
             shot.BackgroundPixels() == 0 && shot.DrawnPixels() > 0 &&
             (!grew || DrawnBeyond(shot, change.from) > 0);
    });
  }

  void FollowsEachSizeChange(bool password) {
    for (const SizeChange& change : kSizeChanges) {
      SCOPED_TRACE(change.name);
      ASSERT_TRUE(Resize(change.from));
      auto saver = StartCovering();
      ASSERT_TRUE(Resize(change.to));
      EXPECT_TRUE(CoveredWholeAt(change)) << saver->errors();
      EXPECT_TRUE(KeepsAnimating());
      EXPECT_TRUE(saver->Running()) << saver->errors();
      End(*saver, password);
    }
  }

  // The password typed at the prompt that shows on promptOutput, or a key.
  void End(x11test::SaverProcess& saver, bool password, const std::string& promptOutput = "") {
    if (password) {
      ASSERT_TRUE(BringPrompt(promptOutput)) << saver.errors();
      ASSERT_TRUE(Keys({"pw", "-k", "Return"}));
    } else {
      ASSERT_TRUE(Keys({"-k", "space"}));
    }
    EXPECT_EQ(saver.WaitForExit(), 0) << saver.errors();
  }
};

TEST_F(OutputsOnWayland, AnOutputThatChangesSizeIsCoveredWholeAtItsNewSize) { FollowsEachSizeChange(false); }

TEST_F(OutputsOnWayland, AnOutputThatChangesSizeUnderTheLockIsCoveredWholeAtItsNewSize) {
  SwitchPasswordOn("pw");
  FollowsEachSizeChange(true);
}

// Under the session lock the compositor shows a colour of its own on an
// output without a lock surface, never the desktop; the saver gives a new
// output a lock surface of its own, and the prompt comes there when the
// pointer is there. With the inhibitor alone (sway 1.7) nothing promises
// what the new output shows before the saver's layer surface.
TEST_F(OutputsOnWayland, AnOutputAddedUnderTheLockIsCoveredToo) {
  SwitchPasswordOn("pw");
  auto saver = StartCovering();
  ASSERT_TRUE(sway_->Message({"create_output"}));
  bool desktopShown = false;
  EXPECT_TRUE(WaitUntil([&] {
    Screenshot shot(*sway_, "HEADLESS-2");
    desktopShown = desktopShown || shot.BackgroundPixels() > 0;
    return shot.width() > 0 && shot.BackgroundPixels() == 0 && shot.DrawnPixels() > 0;
  })) << saver->errors();
  EXPECT_FALSE(OffersSessionLock() && desktopShown) << "the new output showed the desktop";
  EXPECT_TRUE(KeepsAnimating("HEADLESS-2"));
  VirtualPointer pointer(*sway_, 2 * kWidth, kHeight);
  ASSERT_TRUE(pointer.ready());
  pointer.MoveTo(kWidth + 100, kHeight / 2);
  pointer.MoveTo(kWidth + 101, kHeight / 2);
  End(*saver, true, "HEADLESS-2");
}

// The output the pointer was on goes (sway 1.10 can take a headless output
// away, 1.7 cannot): the other stays covered and animating at the smaller
// layout, and the prompt comes on it.
TEST_F(OutputsOnWayland, AnOutputTakenAwayUnderTheLockLeavesTheOtherCoveredWithThePrompt) {
  ASSERT_TRUE(sway_->Message({"create_output"}));
  ASSERT_TRUE(sway_->Message({"create_output"}));
  if (!sway_->Message({"output", "HEADLESS-3", "unplug"}))
    GTEST_SKIP() << "this sway cannot unplug an output";
  SwitchPasswordOn("pw");
  auto saver = StartCovering();
  ASSERT_TRUE(Covered("HEADLESS-2"));
  VirtualPointer pointer(*sway_, 2 * kWidth, kHeight);
  ASSERT_TRUE(pointer.ready());
  pointer.MoveTo(kWidth + 100, kHeight / 2);
  pointer.MoveTo(kWidth + 101, kHeight / 2);
  ASSERT_TRUE(sway_->Message({"output", "HEADLESS-2", "unplug"}));
  EXPECT_TRUE(Covered("HEADLESS-1")) << saver->errors();
  EXPECT_TRUE(KeepsAnimating("HEADLESS-1"));
  EXPECT_TRUE(saver->Running()) << saver->errors();
  End(*saver, true, "HEADLESS-1");
}

// Two outputs side by side, each as wide as the prompt: a prompt in the
// middle of the layout would lie across the seam.
TEST_F(OutputsOnWayland, ThePromptStandsOnTheOutputThePointerMovedTo) {
  const struct {
    int fromX, toX;
    const char *with, *without;
  } moves[] = {
      {100, kWidth + 160, "HEADLESS-2", "HEADLESS-1"},
      {kWidth + 160, 100, "HEADLESS-1", "HEADLESS-2"},
  };
  ASSERT_TRUE(sway_->Message({"create_output"}));
  SwitchPasswordOn("pw");
  VirtualPointer pointer(*sway_, 2 * kWidth, kHeight);
  ASSERT_TRUE(pointer.ready());
  for (const auto& move : moves) {
    SCOPED_TRACE(move.with);
    pointer.MoveTo(move.fromX, kHeight / 2);
    auto saver = StartCovering();
    EXPECT_TRUE(Covered("HEADLESS-2"));
    pointer.MoveTo(move.fromX + 1,
                   kHeight / 2);  // sway 1.10 tells a new surface of the pointer at its next motion
    pointer.MoveTo(move.toX, kHeight / 2);
    ASSERT_TRUE(BringPrompt(move.with)) << saver->errors();
    EXPECT_FALSE(PromptShown(move.without));
    ASSERT_TRUE(Keys({"pw", "-k", "Return"}));
    EXPECT_EQ(saver->WaitForExit(), 0) << saver->errors();
  }
}

}  // namespace
}  // namespace waylandtest
