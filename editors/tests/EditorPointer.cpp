/*
 * Drives the task editor dialogs with real pointer input through m_input and watches the pointer
 * through m_screen. Each up-down and slider is then checked against the value the task stores.
 * Before input, Settle pumps until no events are pending and the control is placed, then waits for
 * a painted frame. After input, Answers waits for a callback queued behind the input to run.
 * WalkEveryPage selects each tab, clicks every shown up-down to both ends plus one click, and
 * drags every shown slider past both ends. It reads the stored value through StoredPosition, and
 * m_walked counts the walks done.
 */
#include "editors/tests/EditorPointer.h"

#include <gtest/gtest.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/toplevel.h>

#include <algorithm>

#include "editors/GeneralPageRules.h"
#include "editors/TrialsRules.h"
#include "editors/ui/DlgTaskParGen.h"
#include "editors/ui/DlgTaskParTrl.h"
#include "include/qel/TaskLibraryInterface.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/gui/WxXWindow.h"

// Last: the toolkit's headers (the knob of a slider).
#include <gtk/gtk.h>

namespace qel {

namespace test {

namespace {

// A drag goes this far past the end of a slider's track, in this many moves.
constexpr int kPastTheEnd = 40;
// Move k of 8 lands at knob + (last - knob) * k / 8, so the last move ends exactly at the far
// point.
constexpr int kDragSteps = 8;

}  // namespace

// Looks only at direct children, not at controls nested deeper.
wxWindow* OwnControl(wxWindow* dialog, int id) {
  for (wxWindow* child : dialog->GetChildren()) {
    if (child->GetId() == id) return child;
  }
  return nullptr;
}

void EditorPointer::SetUp() {
  EditorFixture::SetUp();
  ASSERT_TRUE(m_input.Ok() && m_screen.Ok());
}

void EditorPointer::TearDown() {
  // The window is destroyed before the base TearDown pumps events, so the destruction is processed
  // within this test.
  if (m_window) m_window->Destroy();
  EditorFixture::TearDown();
}

bool EditorPointer::Answers() {
  // Pending events are drained first; the callback queued afterwards runs only once the window's
  // loop has got past all the input before it. False when either wait times out.
  if (!PumpUntil([] { return !EventsPending(); })) return false;
  bool answered = false;
  m_window->CallAfter([&answered] { answered = true; });
  return PumpUntil([&] { return answered; });
}

void EditorPointer::PointAt(wxWindow* control, const wxPoint& at) {
  Settle(control);
  const unsigned long window = XWindowOf(control);
  // Pointer input needs the control's own X window; 0 stops the test.
  ASSERT_NE(window, 0u);
  m_screen.Focus(window);
  const wxPoint point = control->ClientToScreen(at);
  m_input.MoveTo(point.x, point.y);
  m_input.Sync();
  // The move counts only once the screen reports the pointer inside that window.
  ASSERT_TRUE(PumpUntil([&] { return m_screen.PointerIn(window); }));
}

void EditorPointer::ClickAt(wxWindow* control, const wxPoint& at, unsigned button) {
  PointAt(control, at);
  m_input.Click(button);
  m_input.Sync();
}

void EditorPointer::Click(wxWindow* control, unsigned button) {
  const wxSize size = control->GetClientSize();
  // Clicks the centre of the client area.
  ClickAt(control, wxPoint(size.x / 2, size.y / 2), button);
}

void EditorPointer::Settle(wxWindow* control) {
  ASSERT_TRUE(PumpUntil([&] { return !EventsPending() && ShownWherePlaced(control); }));
  WaitForFrame(control);
}

void EditorPointer::WaitForFrame(wxWindow* control) {
  GtkWidget* top = gtk_widget_get_toplevel(control->GetHandle());
  GdkFrameClock* clock = top ? gtk_widget_get_frame_clock(top) : nullptr;
  ASSERT_NE(clock, nullptr);
  bool painted = false;
  const gulong handler =
      g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](bool* flag) { *flag = true; }), &painted);
  gtk_widget_queue_draw(top);
  EXPECT_TRUE(PumpUntil([&] { return painted; })) << "a frame of the window";
  // Without the disconnect, a later frame would write through the pointer to this function's
  // finished local.
  g_signal_handler_disconnect(clock, handler);
}

void EditorPointer::ClickArrow(wxSpinButton* upDown, int step) { ClickAt(upDown, SpinArrowPoint(upDown, step > 0)); }

void EditorPointer::WalkUpDown(wxSpinButton* upDown, const std::function<int()>& stored, const std::string& name) {
  SCOPED_TRACE(name);
  const int range = upDown->GetMax() - upDown->GetMin();
  for (const int step : {1, -1}) {
    // Up to range + 2 clicks per direction: enough to reach the end from anywhere and click once
    // more. With min 1 and max 3, that is 4 clicks.
    for (int click = 0; click <= range + 1; ++click) {
      const int before = upDown->GetValue();
      ClickArrow(upDown, step);
      ASSERT_TRUE(Answers()) << "the dialog answers after a click on " << (step > 0 ? "up" : "down");
      // A click at an end must leave the value where it is.
      const int expected = std::clamp(before + step, upDown->GetMin(), upDown->GetMax());
      ASSERT_EQ(upDown->GetValue(), expected) << "click " << click << (step > 0 ? " up" : " down");
      ASSERT_EQ(stored(), expected) << "the task holds the step, click " << click;
      if (expected == before) break;  // the end, clicked once more
    }
    ++m_walked;
  }
}

void EditorPointer::WalkSlider(wxSlider* slider, const std::function<int()>& stored, const std::string& name) {
  SCOPED_TRACE(name);
  const bool vertical = slider->HasFlag(wxSL_VERTICAL);
  std::vector<int> ends;
  for (const int beyond : {-1, 1}) {
    // The knob's place is read after each settle, because the first drag moves it.
    Settle(slider);  // (the knob's place is known once the slider is laid out)
    GtkWidget* widget = slider->GetHandle();
    ASSERT_TRUE(GTK_IS_RANGE(widget));
    int start = 0, end = 0;
    // Gives the knob's start and end along the track in widget pixels; their midpoint is where the
    // drag grabs it.
    gtk_range_get_slider_range(GTK_RANGE(widget), &start, &end);
    const wxSize size = slider->GetClientSize();
    const int along = (start + end) / 2;
    const wxPoint knob = vertical ? wxPoint(size.x / 2, along) : wxPoint(along, size.y / 2);
    // The far point lies 40 pixels before the track's start, or 40 past its full length.
    const int past = beyond < 0 ? -kPastTheEnd : (vertical ? size.y : size.x) + kPastTheEnd;
    const wxPoint last = vertical ? wxPoint(knob.x, past) : wxPoint(past, knob.y);
    PointAt(slider, knob);
    m_input.Button(kLeftButton, true);
    m_input.Sync();
    for (int step = 1; step <= kDragSteps; ++step) {
      const wxPoint at = slider->ClientToScreen(knob + (last - knob) * step / kDragSteps);
      m_input.MoveTo(at.x, at.y);
      m_input.Sync();
      ASSERT_TRUE(Answers()) << "the dialog answers while the knob moves";
    }
    m_input.Button(kLeftButton, false);
    m_input.Sync();
    ASSERT_TRUE(Answers()) << "the dialog answers after the knob is let go";
    ends.push_back(slider->GetValue());
    EXPECT_EQ(stored(), slider->GetValue()) << "the task holds the slider's position";
  }
  // The two ends must be the minimum and maximum in either order, so a slider that runs upside
  // down also passes.
  EXPECT_EQ(std::min(ends[0], ends[1]), slider->GetMin());
  EXPECT_EQ(std::max(ends[0], ends[1]), slider->GetMax());
  ++m_walked;
}

void EditorPointer::WalkEveryPage(CDlgTaskParTab& tabs, wxSpinButton* partUpDown,
                                  const std::function<CExpModelTask*()>& task) {
  const std::string code = task()->TaskIdStr;
  for (int tab = 0; tab < tabs.GetTabCount(); ++tab) {
    tabs.SelectTab(tab);
    ASSERT_TRUE(Answers());
    wxWindow* page = tabs.Notebook()->GetPage(static_cast<size_t>(tab));
    const std::string where = code + " " + tabs.Notebook()->GetPageText(static_cast<size_t>(tab)).utf8_string();
    // With voice enabled, the threshold slider takes input.
    if (tab == kTabGeneral && tabs.General().FindWindow(CDlgTaskParGen::kIdVoiceEnabled)->IsShownOnScreen()) {
      tabs.General().SetVoiceEnabled(true);  // the threshold slider takes input
    }
    for (wxSpinButton* upDown : ShownControls<wxSpinButton>(page)) {
      WalkUpDown(upDown, StoredPosition(tabs, tab, upDown, task),
                 where + " up-down " + std::to_string(upDown->GetId()));
    }
    for (wxSlider* slider : ShownControls<wxSlider>(page)) {
      WalkSlider(slider, StoredPosition(tabs, tab, slider, task), where + " slider " + std::to_string(slider->GetId()));
    }
    // The part changes on the Trials page too (the page refreshes itself for each part).
    if (tab == kTabTrials && partUpDown->IsShownOnScreen()) {
      WalkUpDown(
          partUpDown, [task] { return task()->currentPart + 1; }, where + ", the part");
    }
  }
}

// Returns a reader of the task's stored value, expressed in the control's own units, so it can be
// compared with the control's position.
std::function<int()> EditorPointer::StoredPosition(CDlgTaskParTab& tabs, int tab, wxWindow* control,
                                                   const std::function<CExpModelTask*()>& task) {
  const int id = control->GetId();
  if (tab == kTabGeneral && id == CDlgTaskParGen::kIdVersionSpin) {
    return [task] { return static_cast<int>(task()->w.TaskVersion); };
  }
  if (tab == kTabGeneral && id == CDlgTaskParGen::kIdThreshold) {
    // The threshold is stored in bits 16..23 of TaskSSS.
    return [task] { return static_cast<int>((task()->w.TaskSSS >> 16) & 0xFF); };
  }
  if (tab == kTabTrials && id == CDlgTaskParTrl::kIdTrialsSpin) {
    return [task] {
      // The stored count is the row's (none stored yet: the base count shown).
      const CExpModelTask& t = *task();
      const int row = CurrentTrialsRow(t, nullptr);
      const uint32_t stored = t.TaskPartTrials[t.currentPart];
      const QelTaskDescription* rows = t.GetTaskDescription();
      // Stored trials of 0 mean the base count is shown and are accepted. Trials that differ from
      // the row's count give -1, which never equals an up-down position.
      if (row < 0 || (stored != 0 && stored != rows->codeRows[row][t.currentPart])) return -1;
      // The up-down counts rows from 1.
      return row + 1;
    };
  }
  if (tab == kTabTrials && id == CDlgTaskParTrl::kIdScale) {
    // The stored percent becomes a step and then a slider position, as the page shows it.
    return [task] { return ScaleToSlider(static_cast<int>(task()->w.TaskSSS & kSssScaleMask) / kScalePercentPerStep); };
  }
  if (tab == kTabParameters) {
    return [task, control] {
      IQelTaskPage* page = task()->GetPluginObject();
      if (!page) return -1;
      // The plug-in page refreshes from the task, so the control's value afterwards is what the
      // task holds.
      page->Refresh();
      if (auto* upDown = dynamic_cast<wxSpinButton*>(control)) return upDown->GetValue();
      return static_cast<wxSlider*>(control)->GetValue();
    };
  }
  // A control without a known reader fails the test, and its reader always gives -1.
  ADD_FAILURE() << "an up-down or slider the test does not know: " << id << " on tab " << tab;
  (void)tabs;
  return [] { return -1; };
}

}  // namespace test

}  // namespace qel
