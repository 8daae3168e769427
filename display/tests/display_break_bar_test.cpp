// The break bar as the X server shows it over the testee's screen, in a test
// program of its own so that its first bar is the first window of the
// process that a window manager frames. Under a window manager (openbox),
// then on the bare screen, the first bar and a later one each open whole
// at the top of the screen and centred on it; Help unfolds the break text
// below the buttons, the whole bar still on the screen and centred, and a
// second Help folds it back. The buttons are clicked where the X server
// shows them. Behind the bar the testee's screen shows the task's break
// screen (its redraw installed before the bar opens) from the bar's opening
// on, and Help changes nothing there.
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/html/htmlwin.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "display/tests/GuiTestSupport.h"
#include "display/ui/DDDisplay.h"
#include "display/ui/DlgDDBreak.h"
#include "display/ui/ScreenResources.h"
#include "display/ui/WndDD.h"
#include "tests/support/gui/WxLayout.h"
#include "tests/support/gui/WxXWindow.h"
#include "tests/support/x11/XWindowManager.h"
#include "tests/support/x11/XWindows.h"

namespace qel {

namespace display::test {

namespace {

using qel::test::ExpectWhole;
using qel::test::ShownWherePlaced;
using qel::test::XTopWindow;
using qel::test::XWindowManager;
using qel::test::XWindows;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kLimitMs = 20000;
constexpr const char* kTitle = "Trial 1 from 40: User Break!";
// A break text of a run: the task's name, then what Stop and Continue do.
constexpr const char* kBreakText =
    "Flanker\n\nStop ends the task at this trial; the run is not stored.\n\n"
    "Continue goes on with the task where it was interrupted.";

std::string Describe(const std::optional<XTopWindow>& seen) {
  if (!seen) return "not on the screen";
  std::ostringstream text;
  text << seen->width << "x" << seen->height << " at " << seen->x << "," << seen->y << " in a frame "
       << seen->frameWidth << "x" << seen->frameHeight << " at " << seen->frameX << "," << seen->frameY;
  return text.str();
}

// The testee's screen as a task draws it: a trial's stimulus (a white
// square on its background), then at a break its break screen (the square
// in another colour), drawn into the back buffer whenever the display is
// redrawn during the break (the restore callback a run installs before the
// bar opens).
constexpr COLORREF kTaskBackground = QelRGB(96, 96, 96);
constexpr COLORREF kStimulusSquare = QelRGB(255, 255, 255);
constexpr COLORREF kBreakSquare = QelRGB(0, 160, 220);
constexpr uint32_t kShownBackground = 0x606060u;
constexpr uint32_t kShownBreakSquare = 0x00A0DCu;
constexpr int kSquareSide = 200;

struct TaskScreen {
  CDDDisplay* display = nullptr;
  int redraws = 0;
};

bool DrawTaskScreen(CDDDisplay& display, COLORREF square) {
  if (!display.SurfaceClear(kSurfaceBack, kTaskBackground)) return false;
  CDC* dc = display.SurfaceGetDC(kSurfaceBack);
  if (!dc) return false;
  dc->FillSolidRect((kScreenWidth - kSquareSide) / 2, (kScreenHeight - kSquareSide) / 2, kSquareSide, kSquareSide,
                    square);
  return display.SurfaceReleaseDC(kSurfaceBack, dc);
}

bool RedrawBreakScreen(void* context) {
  auto* screen = static_cast<TaskScreen*>(context);
  ++screen->redraws;
  return DrawTaskScreen(*screen->display, kBreakSquare);
}

// What the X server shows of the testee's screen around the bar: the
// break screen's background left of, right of and below the bar (where the
// unfolded bar lay too), and its square; "" when all is the break screen's.
std::string BreakScreenShown(const XTopWindow& bar) {
  XScreenShot shot;
  if (!shot.IsOk()) return "the screen could not be read";
  struct Point {
    const char* where;
    int x, y;
    uint32_t colour;
  };
  const int below = bar.frameY + bar.frameHeight + 10;
  const Point points[] = {
      {"left of the bar", bar.frameX / 2, 10, kShownBackground},
      {"right of the bar", (bar.frameX + bar.frameWidth + kScreenWidth) / 2, 10, kShownBackground},
      {"below the bar's middle", kScreenWidth / 2, below, kShownBackground},
      {"below the bar's left end", bar.frameX + 10, below, kShownBackground},
      {"where the unfolded text lay", kScreenWidth / 2, 200, kShownBackground},
      {"at the bottom", kScreenWidth / 2, kScreenHeight - 10, kShownBackground},
      {"the break screen's square", kScreenWidth / 2, kScreenHeight / 2, kShownBreakSquare},
  };
  std::string wrong;
  for (const Point& p : points) {
    if (p.y < below && p.y >= bar.frameY && p.x >= bar.frameX && p.x < bar.frameX + bar.frameWidth) continue;
    const uint32_t seen = shot.At(p.x, p.y);
    if (seen == p.colour) continue;
    char text[96];
    std::snprintf(text, sizeof text, "%s (%d,%d) shows %06X, not %06X; ", p.where, p.x, p.y, seen, p.colour);
    wrong += text;
  }
  return wrong;
}

class BreakBar {
 public:
  explicit BreakBar(CDDDisplay& display) : m_display(display) {}

  CDlgDDBreak& Dialog() { return m_display.GetWndDD()->GetBreakDialog(); }
  wxDialog* Window() { return Dialog().GetWindow(); }
  wxWindow* Text() { return Window() ? Window()->FindWindow(CDlgDDBreak::kIdText) : nullptr; }

  // The bar as the X server shows it once it has taken the size the
  // program laid it out at (framed, when a window manager runs).
  std::optional<XTopWindow> Settled(bool framed) {
    std::optional<XTopWindow> seen;
    qel::test::PumpUntil(
        [&] {
          seen = m_x.Find(kTitle);
          return seen && Window() && (!framed || seen->frameY < seen->y) &&
                 wxSize(seen->width, seen->height) == Window()->GetClientSize() && Laid();
        },
        kLimitMs);
    return seen;
  }

  // A real click on one of the bar's buttons, where the X server shows it.
  void Click(int id, const XTopWindow& seen) {
    wxWindow* button = Window()->FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    const wxRect rect = button->GetRect();  // in the bar's client area
    XTestInput pointer;
    pointer.MoveTo(seen.x + rect.x + rect.width / 2, seen.y + rect.y + rect.height / 2);
    pointer.Click(1);
    pointer.Sync();
  }

  // Every check of a bar on the screen: whole, at the top of the testee's
  // screen and centred on it, its contents shown whole in the area the X
  // server gives it, the text shown while unfolded only.
  void ExpectWholeAndCentred(const std::optional<XTopWindow>& seen, bool unfolded, const std::string& what) {
    SCOPED_TRACE(what + ": " + Describe(seen));
    ASSERT_TRUE(seen.has_value());
    EXPECT_GE(seen->frameX, 0);
    EXPECT_EQ(seen->frameY, 0) << "at the top of the screen";
    EXPECT_LE(seen->frameX + seen->frameWidth, kScreenWidth);
    EXPECT_LE(seen->frameY + seen->frameHeight, kScreenHeight);
    // Centred to the pixel: the frame's borders are known only once the
    // window manager has framed the bar.
    const int left = seen->frameX;
    const int right = kScreenWidth - seen->frameX - seen->frameWidth;
    EXPECT_LE(std::abs(left - right), 2) << "centred: " << left << " px to the left, " << right << " to the right";
    // What the bar's layout needs, and the toolkit's layout within it.
    const wxSize needed = Window()->GetSizer()->GetMinSize();
    EXPECT_GE(seen->width, needed.x) << "the buttons and the text need " << needed.x << "x" << needed.y;
    EXPECT_GE(seen->height, needed.y) << "the buttons and the text need " << needed.x << "x" << needed.y;
    ExpectWhole(Window(), what);
    for (const int id :
         {static_cast<int>(wxID_CANCEL), static_cast<int>(wxID_OK), CDlgDDBreak::kIdHelp, CDlgDDBreak::kIdShow}) {
      wxWindow* button = Window()->FindWindow(id);
      EXPECT_TRUE(ShownWherePlaced(button)) << id;
      EXPECT_EQ(button->GetSize().y, button->GetBestSize().y) << "button " << id << " not squeezed";
    }
    EXPECT_EQ(Dialog().IsExpanded(), unfolded);
    EXPECT_EQ(Text()->IsShown(), unfolded);
    if (unfolded) {
      EXPECT_TRUE(ShownWherePlaced(Text()));
      const wxRect text = Text()->GetRect();
      EXPECT_LE(text.GetBottom() + 1, seen->height) << "the text lies within the bar";
      EXPECT_GE(text.height, Text()->GetBestSize().y) << "the text at its full height";
      EXPECT_NE(static_cast<wxHtmlWindow*>(Text())->ToText().Find("Continue goes on"), wxNOT_FOUND);
    }
  }

  // The testee's screen around the bar shows the task's break screen, once
  // the bar has settled.
  void ExpectBreakScreen(bool managed, const std::string& what) {
    std::string wrong;
    qel::test::PumpUntil(
        [&] {
          const std::optional<XTopWindow> seen = Settled(managed);
          wrong = seen ? BreakScreenShown(*seen) : "the bar is not on the screen";
          return wrong.empty();
        },
        kLimitMs);
    EXPECT_EQ(wrong, "") << what;
  }

  // Opens a bar over a trial's stimulus as a run does (the task's redraw of
  // its break screen installed first), unfolds and folds its text with
  // Help, and continues. The testee's screen shows the break screen from
  // the bar's opening on, whatever Help does.
  void OpenHelpAndContinue(bool managed, const std::string& which) {
    TaskScreen task;
    task.display = &m_display;
    ASSERT_TRUE(DrawTaskScreen(m_display, kStimulusSquare));
    ASSERT_TRUE(m_display.Present(true));
    m_display.SetRestoreDisplay(RedrawBreakScreen, &task);
    m_display.BreakSetTitle(kTitle);
    ASSERT_EQ(m_display.SendMessageA(kDispCmdOpenBreak, 0), 1) << which;
    const std::optional<XTopWindow> folded = Settled(managed);
    ExpectWholeAndCentred(folded, false, which + " bar, opened");
    ASSERT_TRUE(folded.has_value());
    ExpectBreakScreen(managed, which + " bar, opened");

    Click(CDlgDDBreak::kIdHelp, *folded);
    ASSERT_TRUE(qel::test::PumpUntil([&] { return Dialog().IsExpanded(); }, kLimitMs)) << which << ": Help";
    std::optional<XTopWindow> unfolded = Settled(managed);
    ExpectWholeAndCentred(unfolded, true, which + " bar, Help");
    ASSERT_TRUE(unfolded.has_value());
    EXPECT_GT(unfolded->height, folded->height) << which << ": the bar grows to show the text";
    ExpectBreakScreen(managed, which + " bar, Help");

    Click(CDlgDDBreak::kIdHelp, *unfolded);
    ASSERT_TRUE(qel::test::PumpUntil([&] { return !Dialog().IsExpanded(); }, kLimitMs)) << which << ": Help again";
    const std::optional<XTopWindow> again = Settled(managed);
    ExpectWholeAndCentred(again, false, which + " bar, Help again");
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->height, folded->height) << which << ": folded back";
    ExpectBreakScreen(managed, which + " bar, Help again");
    EXPECT_GE(task.redraws, 3) << which << ": the task redraws its break screen whenever the bar is laid out";
    m_display.SetRestoreDisplay(nullptr, nullptr);

    Click(wxID_CANCEL, *again);
    EXPECT_TRUE(qel::test::PumpUntil([&] { return !m_x.Find(kTitle).has_value(); }, kLimitMs))
        << which << ": Continue closes the bar";
    EXPECT_EQ(m_display.BreakGetState(), kBreakContinue);
  }

 private:
  // The toolkit has laid the bar's controls out where the program placed them.
  bool Laid() {
    wxWindow* help = Window()->FindWindow(CDlgDDBreak::kIdHelp);
    return help && ShownWherePlaced(help) && (!Text()->IsShown() || ShownWherePlaced(Text()));
  }

  CDDDisplay& m_display;
  XWindows m_x;
};

TEST(BreakBarOnTheScreen, EveryBarOpensWholeAndCentredAndHelpUnfoldsAndFoldsTheText) {
  for (const bool managed : {true, false}) {
    SCOPED_TRACE(managed ? "under a window manager" : "on the bare screen");
    std::optional<XWindowManager> manager;
    if (managed) {
      manager.emplace();
      ASSERT_TRUE(manager->Running()) << manager->Error();
    }
    CDDDisplay display;
    ASSERT_TRUE(display.DisplayEnum());
    ASSERT_TRUE(display.CreateFullScreen(0, 0));
    display.SetInstResource(QelScreenResources());
    display.m_breakText = kBreakText;
    BreakBar bar(display);
    bar.OpenHelpAndContinue(managed, managed ? "first" : "bare screen, first");
    bar.OpenHelpAndContinue(managed, managed ? "later" : "bare screen, later");
    display.Free();
    qel::test::Pump(50);
  }
}

// The testee's Escape asks for a break; it never answers one. Under a
// window manager the bar takes the keyboard's focus as it opens, so the
// keys pressed then reach it: a second Escape, and the repeats of an
// Escape held down. Before, each answered the bar "Continue": the bar the
// Escape had opened went at once, and a run asked for one break after
// another while the key was held. The bar stays open, its state "on the
// screen", until a button answers it.
TEST(BreakBarOnTheScreen, EscapeOnTheOpenBarLeavesItOpen) {
  XWindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Error();
  CDDDisplay display;
  ASSERT_TRUE(display.DisplayEnum());
  ASSERT_TRUE(display.CreateFullScreen(0, 0));
  display.SetInstResource(QelScreenResources());
  display.m_breakText = kBreakText;
  display.BreakSetTitle(kTitle);
  BreakBar bar(display);
  ASSERT_EQ(display.SendMessageA(kDispCmdOpenBreak, 0), 1);
  const std::optional<XTopWindow> seen = bar.Settled(true);
  ASSERT_TRUE(seen.has_value());
  ASSERT_TRUE(qel::test::PumpUntil(
      [&] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && bar.Window() && wxGetTopLevelParent(focus) == bar.Window();
      },
      kLimitMs))
      << "the bar has the keyboard's focus";

  XTestInput keys;
  const struct {
    const char* what;
    int heldMs;
  } presses[] = {{"a quick Escape", 80}, {"an Escape held past the key's repeat", 1500}};
  for (const auto& press : presses) {
    keys.KeyNamed("Escape", true);
    keys.Sync();
    qel::test::Pump(press.heldMs);
    keys.KeyNamed("Escape", false);
    keys.Sync();
    qel::test::Pump(100);
    EXPECT_TRUE(bar.Dialog().IsOpen()) << press.what;
    EXPECT_EQ(display.BreakGetState(), kBreakOnScreen) << press.what;
    EXPECT_TRUE(XWindows().Find(kTitle).has_value()) << press.what << ": on the screen";
  }
  // Its button still answers it.
  ASSERT_TRUE(bar.Dialog().IsOpen());
  bar.Click(wxID_CANCEL, *bar.Settled(true));
  EXPECT_TRUE(qel::test::PumpUntil([&] { return !bar.Dialog().IsOpen(); }, kLimitMs));
  EXPECT_EQ(display.BreakGetState(), kBreakContinue);
  display.Free();
  qel::test::Pump(50);
}

}  // namespace

}  // namespace display::test

}  // namespace qel
