// A window kept whole on a 1024x768 screen with a window manager's title
// bar above it: the windows that ran past the bottom edge, and windows that
// already fit.
#include <gtest/gtest.h>

#include "common/WholeOnScreen.h"

namespace qel {
namespace {

TEST(WholeOnScreen, AWindowAndItsTitleBarLieOnTheScreen) {
  const ScreenRect screen{0, 0, 1024, 768};
  struct Case {
    const char* window;
    ScreenRect placed;
    ScreenRect kept;
  } cases[] = {
      {"print-score-table window", {56, 77, 912, 706}, {56, 62, 912, 706}},
      {"quality check", {146, 142, 732, 642}, {146, 126, 732, 642}},
      {"main window at the screen's size", {0, 0, 1024, 768}, {0, kTitleBarRoom, 1024, 768 - kTitleBarRoom}},
      {"a dialog that fits stays", {100, 200, 400, 300}, {100, 200, 400, 300}},
      {"off the left and top", {-50, -10, 400, 300}, {0, kTitleBarRoom, 400, 300}},
      {"off the right", {900, 100, 400, 300}, {624, 100, 400, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    const ScreenRect kept = WholeOnScreen(c.placed, screen);
    EXPECT_EQ(kept.x, c.kept.x);
    EXPECT_EQ(kept.y, c.kept.y);
    EXPECT_EQ(kept.width, c.kept.width);
    EXPECT_EQ(kept.height, c.kept.height);
    EXPECT_GE(kept.y - kTitleBarRoom, screen.y) << "the title bar is on the screen";
    EXPECT_LE(kept.y + kept.height, screen.y + screen.height) << "the bottom edge is on the screen";
  }
  // A work area below a panel keeps the room from its own top.
  const ScreenRect below = WholeOnScreen({0, 0, 300, 200}, {0, 40, 1024, 728});
  EXPECT_EQ(below.y, 40 + kTitleBarRoom);
}

}  // namespace
}  // namespace qel
