// Every up-down and every slider of the task dialog and of the model
// editor, on every page of every plug-in of the program (the plug-ins' own
// "Parameters" pages included), worked with the pointer through the X
// server as the operator works them: each up-down clicked up to the end of
// its range and once more, then down to the other end and once more; each
// slider clicked at both ends. After every click the dialog answers, the
// control shows where the click took it, and the task holds the word that
// step gives (what the window shows when it reads the task again).
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/model/ExpModel.h"
#include "editors/GeneralPageRules.h"
#include "editors/TrialsRules.h"
#include "editors/tests/EditorFixture.h"
#include "editors/ui/DlgModel.h"
#include "editors/ui/DlgTaskPar.h"
#include "editors/ui/DlgTaskParGen.h"
#include "editors/ui/DlgTaskParTrl.h"
#include "include/qel/TaskLibraryInterface.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/gui/WxXWindow.h"
#include "tests/support/x11/XTestInput.h"
#include "tests/support/x11/XWindows.h"

// Last: the toolkit's headers (the knob of a slider).
#include <gtk/gtk.h>

namespace qel {

using namespace test;

namespace {

constexpr unsigned kLeftButton = 1;
// A drag goes this far past the end of a slider's track, in this many moves.
constexpr int kPastTheEnd = 40;
constexpr int kDragSteps = 8;

// The shown, enabled controls of a kind under a window, in window order.
template <typename T>
std::vector<T*> ShownControls(wxWindow* root) {
  std::vector<T*> found;
  std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
      if (auto* control = dynamic_cast<T*>(child); control && control->IsShownOnScreen() && control->IsEnabled()) {
        found.push_back(control);
      }
      walk(child);
    }
  };
  walk(root);
  return found;
}

// The dialog's own control with the id (not a page's of the same id).
wxWindow* OwnControl(wxWindow* dialog, int id) {
  for (wxWindow* child : dialog->GetChildren()) {
    if (child->GetId() == id) return child;
  }
  return nullptr;
}

class EditorPointer : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    ASSERT_TRUE(m_input.Ok() && m_screen.Ok());
  }
  void TearDown() override {
    if (m_window) m_window->Destroy();
    EditorFixture::TearDown();
  }

  // The dialog has handled everything that reached it and answers a call
  // made now.
  bool Answers() {
    if (!PumpUntil([] { return !EventsPending(); })) return false;
    bool answered = false;
    m_window->CallAfter([&answered] { answered = true; });
    return PumpUntil([&] { return answered; });
  }

  // The operator points at the control at a point of it (its own
  // coordinates): the pointer goes there once the control shows where it
  // is placed, and the dialog's window is the one under it.
  void PointAt(wxWindow* control, const wxPoint& at) {
    Settle(control);
    const unsigned long window = XWindowOf(control);
    ASSERT_NE(window, 0u);
    m_screen.Focus(window);
    const wxPoint point = control->ClientToScreen(at);
    m_input.MoveTo(point.x, point.y);
    m_input.Sync();
    ASSERT_TRUE(PumpUntil([&] { return m_screen.PointerIn(window); }));
  }
  void ClickAt(wxWindow* control, const wxPoint& at) {
    PointAt(control, at);
    m_input.Click(kLeftButton);
    m_input.Sync();
  }

  // The control shows where it is placed, laid out and drawn.
  void Settle(wxWindow* control) {
    ASSERT_TRUE(PumpUntil([&] { return !EventsPending() && ShownWherePlaced(control); }));
    WaitForFrame(control);
  }

  // The toolkit lays a window out and draws it in frames of its own clock,
  // after its events: a control just shown or moved takes clicks where it
  // shows once a whole frame has passed.
  void WaitForFrame(wxWindow* control) {
    GtkWidget* top = gtk_widget_get_toplevel(control->GetHandle());
    GdkFrameClock* clock = top ? gtk_widget_get_frame_clock(top) : nullptr;
    ASSERT_NE(clock, nullptr);
    bool painted = false;
    const gulong handler =
        g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](bool* flag) { *flag = true; }), &painted);
    gtk_widget_queue_draw(top);
    EXPECT_TRUE(PumpUntil([&] { return painted; })) << "a frame of the window";
    g_signal_handler_disconnect(clock, handler);
  }

  void ClickArrow(wxSpinButton* upDown, int step) { ClickAt(upDown, SpinArrowPoint(upDown, step > 0)); }

  // Clicks the up-down up to the top of its range and once more, then down
  // to the bottom and once more. Each click moves it one position (none at
  // an end), and `stored` (the task's word as the position the window shows
  // for it) follows.
  void WalkUpDown(wxSpinButton* upDown, const std::function<int()>& stored, const std::string& name) {
    SCOPED_TRACE(name);
    const int range = upDown->GetMax() - upDown->GetMin();
    for (const int step : {1, -1}) {
      for (int click = 0; click <= range + 1; ++click) {
        const int before = upDown->GetValue();
        ClickArrow(upDown, step);
        ASSERT_TRUE(Answers()) << "the dialog answers after a click on " << (step > 0 ? "up" : "down");
        const int expected = std::clamp(before + step, upDown->GetMin(), upDown->GetMax());
        ASSERT_EQ(upDown->GetValue(), expected) << "click " << click << (step > 0 ? " up" : " down");
        ASSERT_EQ(stored(), expected) << "the task holds the step, click " << click;
        if (expected == before) break;  // the end, clicked once more
      }
      ++m_walked;
    }
  }

  // Drags the slider's knob with the pointer beyond either end of its
  // track: it goes to the end, and `stored` (the task's word as the slider
  // position) follows.
  void WalkSlider(wxSlider* slider, const std::function<int()>& stored, const std::string& name) {
    SCOPED_TRACE(name);
    const bool vertical = slider->HasFlag(wxSL_VERTICAL);
    std::vector<int> ends;
    for (const int beyond : {-1, 1}) {
      Settle(slider);  // (the knob's place is known once the slider is laid out)
      GtkWidget* widget = slider->GetHandle();
      ASSERT_TRUE(GTK_IS_RANGE(widget));
      int start = 0, end = 0;
      gtk_range_get_slider_range(GTK_RANGE(widget), &start, &end);
      const wxSize size = slider->GetClientSize();
      const int along = (start + end) / 2;
      const wxPoint knob = vertical ? wxPoint(size.x / 2, along) : wxPoint(along, size.y / 2);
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
    EXPECT_EQ(std::min(ends[0], ends[1]), slider->GetMin());
    EXPECT_EQ(std::max(ends[0], ends[1]), slider->GetMax());
    ++m_walked;
  }

  // Works every up-down and slider of every page of the task, in the tab
  // container of either dialog, and the dialog's own part up-down.
  void WalkEveryPage(CDlgTaskParTab& tabs, wxSpinButton* partUpDown, const std::function<CExpModelTask*()>& task) {
    const std::string code = task()->TaskIdStr;
    for (int tab = 0; tab < tabs.GetTabCount(); ++tab) {
      tabs.SelectTab(tab);
      ASSERT_TRUE(Answers());
      wxWindow* page = tabs.Notebook()->GetPage(static_cast<size_t>(tab));
      const std::string where = code + " " + tabs.Notebook()->GetPageText(static_cast<size_t>(tab)).utf8_string();
      if (tab == kTabGeneral && tabs.General().FindWindow(CDlgTaskParGen::kIdVoiceEnabled)->IsShownOnScreen()) {
        tabs.General().SetVoiceEnabled(true);  // the threshold slider takes input
      }
      for (wxSpinButton* upDown : ShownControls<wxSpinButton>(page)) {
        WalkUpDown(upDown, StoredPosition(tabs, tab, upDown, task),
                   where + " up-down " + std::to_string(upDown->GetId()));
      }
      for (wxSlider* slider : ShownControls<wxSlider>(page)) {
        WalkSlider(slider, StoredPosition(tabs, tab, slider, task),
                   where + " slider " + std::to_string(slider->GetId()));
      }
      // The part changes on the Trials page too (the page refreshes itself for each part).
      if (tab == kTabTrials && partUpDown->IsShownOnScreen()) {
        WalkUpDown(
            partUpDown, [task] { return task()->currentPart + 1; }, where + ", the part");
      }
    }
  }

  // What the window shows for the task's word the control edits, read from
  // the task again: the editors' own words by their rules, a plug-in page's
  // by the page reading its words again.
  std::function<int()> StoredPosition(CDlgTaskParTab& tabs, int tab, wxWindow* control,
                                      const std::function<CExpModelTask*()>& task) {
    const int id = control->GetId();
    if (tab == kTabGeneral && id == CDlgTaskParGen::kIdVersionSpin) {
      return [task] { return static_cast<int>(task()->w.TaskVersion); };
    }
    if (tab == kTabGeneral && id == CDlgTaskParGen::kIdThreshold) {
      return [task] { return static_cast<int>((task()->w.TaskSSS >> 16) & 0xFF); };
    }
    if (tab == kTabTrials && id == CDlgTaskParTrl::kIdTrialsSpin) {
      return [task] {
        // The stored count is the row's (none stored yet: the base count shown).
        const CExpModelTask& t = *task();
        const int row = CurrentTrialsRow(t, nullptr);
        const uint32_t stored = t.TaskPartTrials[t.currentPart];
        const QelTaskDescription* rows = t.GetTaskDescription();
        if (row < 0 || (stored != 0 && stored != rows->codeRows[row][t.currentPart])) return -1;
        return row + 1;
      };
    }
    if (tab == kTabTrials && id == CDlgTaskParTrl::kIdScale) {
      return
          [task] { return ScaleToSlider(static_cast<int>(task()->w.TaskSSS & kSssScaleMask) / kScalePercentPerStep); };
    }
    if (tab == kTabParameters) {
      return [task, control] {
        IQelTaskPage* page = task()->GetPluginObject();
        if (!page) return -1;
        page->Refresh();
        if (auto* upDown = dynamic_cast<wxSpinButton*>(control)) return upDown->GetValue();
        return static_cast<wxSlider*>(control)->GetValue();
      };
    }
    ADD_FAILURE() << "an up-down or slider the test does not know: " << id << " on tab " << tab;
    (void)tabs;
    return [] { return -1; };
  }

  XTestInput m_input;
  XWindows m_screen;
  wxTopLevelWindow* m_window = nullptr;
  int m_walked = 0;
};

TEST_F(EditorPointer, EveryUpDownAndSliderOfTheTaskDialogForEveryPlugin) {
  int parts = 0;
  for (CTaskLibrary* library : ProgramLibraries()) {
    CExpModelTask task = DefaultTask(*library);
    task.library = library;
    task.loaded = 1;
    auto* dialog = new CDlgTaskPar(nullptr, &task, "Model", true, m_services);
    m_window = dialog;
    dialog->Show();
    const int before = m_walked;
    WalkEveryPage(dialog->Tabs(), dynamic_cast<wxSpinButton*>(OwnControl(dialog, CDlgTaskPar::kIdPartSpin)),
                  [&task] { return &task; });
    if (task.GetPartCount() > 1) ++parts;
    EXPECT_TRUE(task.modified || m_walked == before) << task.TaskIdStr;
    m_prompts.SetAnswer(kAnswerNo);
    dialog->OnCancel();
    m_window->Destroy();
    m_window = nullptr;
    Pump(10);
    if (HasFatalFailure()) return;
  }
  EXPECT_GE(parts, 3) << "tasks of several parts";
  EXPECT_GE(m_walked, 40);
}

TEST_F(EditorPointer, EveryUpDownAndSliderOfTheModelEditorForEveryPlugin) {
  CExpModel model;
  model.m_name = "Battery";
  model.m_loaded = 1;
  for (CTaskLibrary* library : ProgramLibraries()) model.AddTask(DefaultTask(*library));
  auto* dialog = new CDlgModel(nullptr, &model, true, m_services);
  m_window = dialog;
  dialog->Show();
  for (int row = 0; row < model.GetTaskCount(); ++row) {
    dialog->SelectRow(row);
    ASSERT_TRUE(Answers());
    WalkEveryPage(dialog->Tabs(), dynamic_cast<wxSpinButton*>(OwnControl(dialog, CDlgModel::kIdPartSpin)),
                  [&model] { return model.GetCurrentTask(); });
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(model.IsModified());
  EXPECT_GE(m_walked, 40);
  m_prompts.SetAnswer(kAnswerNo);
  dialog->OnCancel();
}

// The part button of either dialog names the part ("Part %d from %d"), read
// from the button itself (the Trials page's interruption field has the
// same id); the up arrow of the part up-down goes to the next part, the
// down arrow back, and the part name follows.
TEST_F(EditorPointer, ThePartButtonNamesThePartAndTheUpArrowGoesToTheNextPart) {
  int seen = 0;
  for (CTaskLibrary* library : ProgramLibraries()) {
    const int parts = static_cast<int>(library->partCount);
    if (parts < 2) continue;
    CExpModel model;
    model.m_name = "Battery";
    model.m_loaded = 1;
    model.AddTask(DefaultTask(*library));
    CExpModelTask task = DefaultTask(*library);
    task.library = library;
    task.loaded = 1;
    for (const bool editor : {false, true}) {
      SCOPED_TRACE(task.TaskIdStr + (editor ? " in the model editor" : " in the task dialog"));
      wxTopLevelWindow* dialog = nullptr;
      CExpModelTask* shown = &task;
      if (editor) {
        dialog = m_window = new CDlgModel(nullptr, &model, true, m_services);
        shown = model.GetTask(0);
      } else {
        dialog = m_window = new CDlgTaskPar(nullptr, &task, "Model", true, m_services);
      }
      dialog->Show();
      auto* button = dynamic_cast<wxButton*>(OwnControl(dialog, CDlgTaskPar::kIdPart));
      auto* name = dynamic_cast<wxTextCtrl*>(OwnControl(dialog, CDlgTaskPar::kIdPartName));
      auto* upDown = dynamic_cast<wxSpinButton*>(OwnControl(dialog, CDlgTaskPar::kIdPartSpin));
      ASSERT_TRUE(button && name && upDown);
      auto caption = [&](int part) { return "Part " + std::to_string(part) + " from " + std::to_string(parts); };
      EXPECT_EQ(button->GetLabel().utf8_string(), caption(1));
      // The Trials page shows meanwhile: its own field of that id keeps its number.
      CDlgTaskParTab& tabs =
          editor ? static_cast<CDlgModel*>(dialog)->Tabs() : static_cast<CDlgTaskPar*>(dialog)->Tabs();
      tabs.SelectTab(kTabTrials);
      ClickArrow(upDown, 1);
      ASSERT_TRUE(Answers());
      EXPECT_EQ(shown->currentPart, 1) << "the up arrow: the next part";
      EXPECT_EQ(button->GetLabel().utf8_string(), caption(2));
      EXPECT_EQ(name->GetValue().utf8_string(), shown->GetCurrentPartName());
      EXPECT_GT(button->GetSize().x, button->GetTextExtent(button->GetLabel()).x) << "the caption reads whole";
      ClickArrow(upDown, -1);
      ASSERT_TRUE(Answers());
      EXPECT_EQ(shown->currentPart, 0) << "the down arrow: the part before";
      EXPECT_EQ(button->GetLabel().utf8_string(), caption(1));
      m_window->Destroy();
      m_window = nullptr;
      Pump(10);
    }
    ++seen;
  }
  EXPECT_GE(seen, 3) << "FA4L, PU and the other tasks of several parts";
}

// A part without trials of its own shows its base count (SAA's 360): one
// click up stores the next allowed count (720), one more changes nothing.
TEST_F(EditorPointer, OneClickUpFromTheBaseCountShownStoresTheNextCount) {
  CTaskLibrary* library = ProgramLibrary("SAA");
  ASSERT_NE(library, nullptr);
  CExpModelTask task = DefaultTask(*library);
  task.library = library;
  task.loaded = 1;
  task.TaskPartTrials[0] = 0;  // a model that stores no count of its own
  auto* dialog = new CDlgTaskPar(nullptr, &task, "Model", true, m_services);
  m_window = dialog;
  dialog->Show();
  dialog->Tabs().SelectTab(kTabTrials);
  CDlgTaskParTrl& page = dialog->Tabs().Trials();
  auto* trials = dynamic_cast<wxTextCtrl*>(page.FindWindow(CDlgTaskParTrl::kIdTrials));
  auto* upDown = dynamic_cast<wxSpinButton*>(page.FindWindow(CDlgTaskParTrl::kIdTrialsSpin));
  ASSERT_TRUE(trials && upDown);
  EXPECT_EQ(trials->GetValue(), "360");
  ClickArrow(upDown, 1);
  ASSERT_TRUE(Answers());
  EXPECT_EQ(task.TaskPartTrials[0], 720u);
  EXPECT_EQ(trials->GetValue(), "720");
  EXPECT_TRUE(task.modified);
  EXPECT_TRUE(OwnControl(dialog, wxID_OK)->IsEnabled());
  ClickArrow(upDown, 1);
  ASSERT_TRUE(Answers());
  EXPECT_EQ(task.TaskPartTrials[0], 720u) << "the last allowed count";
  m_prompts.SetAnswer(kAnswerNo);
  dialog->OnCancel();
}

}  // namespace

}  // namespace qel
