// The task dialog and each page under the X server on real plug-ins: the
// tabs, the fields each page edits reaching the model task (tables of
// action -> word), the owners' OK following the task, closing questions.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "common/ui/QelNotify.h"
#include "core/model/ExpModel.h"
#include "core/rundata/TaskRunData.h"
#include "core/text/ImageIndex.h"
#include "core/ui/AppImageLists.h"
#include "core/ui/ListCtrlQel.h"
#include "editors/FeedbackRules.h"
#include "editors/GeneralPageRules.h"
#include "editors/ModelEditing.h"
#include "editors/TrialsRules.h"
#include "editors/tests/EditorFixture.h"
#include "editors/ui/DlgModel.h"
#include "editors/ui/DlgTaskPar.h"
#include "editors/ui/DlgTaskParFbk.h"
#include "editors/ui/DlgTaskParGen.h"
#include "editors/ui/DlgTaskParIns.h"
#include "editors/ui/DlgTaskParTim.h"
#include "editors/ui/DlgTaskParTrl.h"
#include "editors/ui/DlgTaskParVar.h"
#include "editors/ui/NormGraph.h"
#include "engine/host/ui/TaskHost.h"
#include "engine/rundlg/tests/RunDlgTestSupport.h"
#include "include/qel/TaskLibraryInterface.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/x11/XTestInput.h"
#include "tests/support/x11/XWindows.h"

namespace qel {

using namespace test;

namespace {

class TaskPages : public EditorFixture {
 protected:
  void TearDown() override {
    if (m_dialog) m_dialog->Destroy();
    EditorFixture::TearDown();
  }
  // The task dialog on a loaded, bound default task of the plug-in.
  CDlgTaskPar& Open(CTaskLibrary* library) {
    m_task = DefaultTask(*library);
    m_task.library = library;
    m_task.loaded = 1;
    m_dialog = new CDlgTaskPar(nullptr, &m_task, "Model", true, m_services);
    m_dialog->Show();
    Pump(30);
    return *m_dialog;
  }
  // The dialog Open made is gone.
  void Close() {
    m_dialog->Destroy();
    m_dialog = nullptr;
    Pump(10);
  }
  // The first plug-in with a variable that has a Z-score, and the row of
  // that variable; null when there is none.
  static CTaskLibrary* LibraryWithZVariable(int* zRow) {
    const std::vector<ZVariable> found = LibrariesWithZVariables();
    if (found.empty()) return nullptr;
    *zRow = found.front().row;
    return found.front().library;
  }
  CExpModelTask m_task;
  CDlgTaskPar* m_dialog = nullptr;
};

TEST_F(TaskPages, SixTabsOrSevenWithThePluginsOwnPage) {
  CTaskLibrary* withPage = nullptr;
  CTaskLibrary* withoutPage = nullptr;
  for (CTaskLibrary* library : ProgramLibraries()) {
    if (library->page && !withPage) withPage = library;
    if (!library->page && !withoutPage) withoutPage = library;
  }
  ASSERT_NE(withPage, nullptr);
  CDlgTaskPar& dlg = Open(withPage);
  EXPECT_EQ(dlg.Tabs().GetTabCount(), 7);
  EXPECT_EQ(dlg.Tabs().Notebook()->GetPageText(6), "Parameters");
  EXPECT_EQ(dlg.GetTitle(), wxString::FromUTF8(m_task.TaskName));
  dlg.Tabs().SelectTab(kTabParameters);
  Pump(30);
  ASSERT_NE(dlg.Tabs().PluginWindow(), nullptr) << "the plug-in's page inside the dialog";
  EXPECT_TRUE(dlg.Tabs().PluginWindow()->IsShownOnScreen());
  if (withoutPage) {
    m_dialog->Destroy();
    Pump(20);
    CDlgTaskPar& other = Open(withoutPage);
    EXPECT_EQ(other.Tabs().GetTabCount(), 6);
  }
}

TEST_F(TaskPages, InstructionShowsTheTaskAndThePartAndFollowsThePart) {
  CTaskLibrary* library = nullptr;
  for (CTaskLibrary* l : ProgramLibraries()) {
    if (l->partCount > 1 && !library) library = l;
  }
  ASSERT_NE(library, nullptr);
  CDlgTaskPar& dlg = Open(library);
  const std::string task = dlg.Tabs().Instruction().TaskText();
  const std::string part1 = dlg.Tabs().Instruction().PartText();
  EXPECT_EQ(task.rfind("{\\rtf", 0), 0u);
  EXPECT_GT(task.size(), 20u);
  EXPECT_EQ(dlg.PartCaption(), "Part 1 from " + std::to_string(library->partCount));
  ASSERT_TRUE(dlg.StepPart(-1));
  EXPECT_EQ(dlg.PartCaption(), "Part 2 from " + std::to_string(library->partCount));
  EXPECT_EQ(dlg.Tabs().Instruction().TaskText(), task) << "the task's instruction stays";
  EXPECT_EQ(dlg.Tabs().Instruction().PartText().rfind("{\\rtf", 0), 0u);
  (void)part1;
}

TEST_F(TaskPages, AnUnboundTaskShowsTheUnavailableText) {
  m_task.TaskIdStr = "ZZ";
  m_task.TaskName = "Gone";
  m_task.loaded = 1;
  m_dialog = new CDlgTaskPar(nullptr, &m_task, "", true, m_services);
  EXPECT_NE(m_dialog->Tabs().Instruction().TaskText().find("Task not available"), std::string::npos);
  EXPECT_EQ(m_dialog->PartCaption(), "");
  EXPECT_FALSE(m_dialog->FindWindow(CDlgTaskPar::kIdSignals)->IsEnabled());
}

// Works the first shown, enabled control of the window that takes input as
// the operator would (another value than it shows, a number in a field one
// more); false when there is none.
bool EditFirstControl(wxWindow* window) {
  for (wxWindow* child : window->GetChildren()) {
    if (!child->IsShownOnScreen() || !child->IsEnabled()) continue;
    if (auto* box = dynamic_cast<wxCheckBox*>(child)) {
      Tick(box, !box->GetValue());
    } else if (auto* radio = dynamic_cast<wxRadioButton*>(child); radio && !radio->GetValue()) {
      Choose(radio);
    } else if (auto* choice = dynamic_cast<wxChoice*>(child); choice && choice->GetCount() > 1) {
      const int other = (choice->GetSelection() + 1) % static_cast<int>(choice->GetCount());
      choice->SetSelection(other);
      SendControlEvent(choice, wxEVT_CHOICE, other);
    } else if (auto* slider = dynamic_cast<wxSlider*>(child)) {
      Slide(slider, slider->GetValue() == slider->GetMin() ? slider->GetMax() : slider->GetMin());
    } else if (auto* field = dynamic_cast<wxTextCtrl*>(child); field && field->IsEditable()) {
      // A number one more (a value the field takes), as keys would type it.
      long value = 0;
      field->SetValue(wxString::Format("%ld", field->GetValue().ToLong(&value) ? value + 1 : 1L));
    } else {
      if (EditFirstControl(child)) return true;
      continue;
    }
    return true;
  }
  return false;
}

// One edit on a page and the word it must leave in the task.
struct EditCase {
  const char* name;
  int tab;
  std::function<void(CDlgTaskParTab&)> edit;
  std::function<bool(const CExpModelTask&)> holds;
};

TEST_F(TaskPages, EachPageEditsItsFieldsAndOkFollows) {
  CTaskLibrary* library = LibraryWithFlags(0x10000 | 0x10, kResponseSingle);
  if (!library) library = LibraryWithFlags(0x10000 | 0x20);
  ASSERT_NE(library, nullptr) << "a plug-in with audio feedback and a timing";
  const EditCase cases[] = {
      {"space bar", kTabGeneral, [](CDlgTaskParTab& t) { t.General().SetSpaceBar(true); },
       [](const CExpModelTask& k) { return (k.w.TaskSSS & kSssKeyboardResponses) != 0; }},
      {"voice enabled", kTabGeneral, [](CDlgTaskParTab& t) { t.General().SetVoiceEnabled(true); },
       [](const CExpModelTask& k) { return (k.w.TaskSSS & kSssVoiceKeyOption) != 0; }},
      {"threshold", kTabGeneral, [](CDlgTaskParTab& t) { t.General().MoveThreshold(kScrollThumbPosition, 40); },
       [](const CExpModelTask& k) { return ((k.w.TaskSSS >> 16) & 0xFF) == 40; }},
      {"feedback audio", kTabFeedback, [](CDlgTaskParTab& t) { t.Feedback().ChooseOption("Audio"); },
       [](const CExpModelTask& k) { return FeedbackTypeOf(k.w.TaskFbk) == kFeedbackAudio; }},
      {"sound 4", kTabFeedback, [](CDlgTaskParTab& t) { t.Feedback().ChooseSound(3); },
       [](const CExpModelTask& k) { return FeedbackSoundOf(k.w.TaskFbk) == 3; }},
      {"signal low", kTabTiming, [](CDlgTaskParTab& t) { t.Timing().EditValue(TimingField::kSdLow, 321); },
       [](const CExpModelTask& k) { return k.w.TaskSDLow == 321; }},
      {"valid high", kTabTiming, [](CDlgTaskParTab& t) { t.Timing().EditValue(TimingField::kVrHigh, 2345); },
       [](const CExpModelTask& k) { return k.w.TaskVRHigh == 2345; }},
      {"interval high", kTabTiming, [](CDlgTaskParTab& t) { t.Timing().EditValue(TimingField::kIntHigh, 4321); },
       [](const CExpModelTask& k) { return k.w.TaskIntHigh == 4321; }},
      {"scale 150%", kTabTrials, [](CDlgTaskParTab& t) { t.Trials().MoveScale(kScrollThumbPosition, 20); },
       [](const CExpModelTask& k) { return (k.w.TaskSSS & kSssScaleMask) == 150; }},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    CDlgTaskPar& dlg = Open(library);
    EXPECT_FALSE(dlg.FindWindow(wxID_OK)->IsEnabled());
    dlg.Tabs().SelectTab(c.tab);
    Pump(10);
    ASSERT_EQ(dlg.Tabs().GetCurrentTab(), c.tab);
    c.edit(dlg.Tabs());
    EXPECT_TRUE(c.holds(m_task));
    EXPECT_TRUE(m_task.modified);
    EXPECT_TRUE(dlg.FindWindow(wxID_OK)->IsEnabled()) << "OK follows the task at once";
    m_prompts.SetAnswer(kAnswerNo);
    dlg.OnCancel();
    Close();
  }
}

// Whatever a page offers to type into, a key typed there is a change OK is
// offered for at once, on every page of the dialog (the others' controls
// take their value as they are worked, as EachPageEditsItsFieldsAndOkFollows
// shows).
TEST_F(TaskPages, AKeyTypedIntoAnyFieldOfAnyPageOffersOk) {
  CTaskLibrary* library = LibraryWithFlags(0x10000 | 0x20);
  ASSERT_NE(library, nullptr) << "a plug-in with a timing";
  int fields = 0;
  for (int tab = kTabInstruction; tab < kTabParameters; ++tab) {
    CDlgTaskPar& dlg = Open(library);
    dlg.Tabs().SelectTab(tab);
    Pump(10);
    std::vector<wxTextCtrl*> typeable;
    std::function<void(wxWindow*)> collect = [&](wxWindow* window) {
      for (wxWindow* child : window->GetChildren()) {
        auto* edit = dynamic_cast<wxTextCtrl*>(child);
        if (edit && edit->IsShown() && edit->IsEditable()) typeable.push_back(edit);
        collect(child);
      }
    };
    collect(dlg.Tabs().Notebook()->GetPage(static_cast<size_t>(tab)));
    for (wxTextCtrl* edit : typeable) {
      SCOPED_TRACE(std::to_string(tab) + " " + std::to_string(edit->GetId()));
      ++fields;
      edit->SetValue(edit->GetValue() + "0");  // the key's change event follows
      EXPECT_TRUE(dlg.FindWindow(wxID_OK)->IsEnabled());
      edit->SetValue(edit->GetValue().RemoveLast());
    }
    m_prompts.SetAnswer(kAnswerNo);
    dlg.OnCancel();
    Close();
  }
  EXPECT_GE(fields, 3) << "the Timing page's valid response and interval fields at least";
}

TEST_F(TaskPages, TimingPresetsAndTheCheckOnThePage) {
  CTaskLibrary* library = nullptr;
  for (CTaskLibrary* l : ProgramLibraries()) {
    if (l->taskDescription && l->taskDescription->presetCount >= 2 && (l->defaultTaskFlags & 0x70) &&
        ResponseTypeOf(l->defaultTaskType) != 0 && !library) {
      library = l;
    }
  }
  ASSERT_NE(library, nullptr) << "a plug-in with two timing presets";
  CDlgTaskPar& dlg = Open(library);
  dlg.Tabs().SelectTab(kTabTiming);
  Pump(20);
  CDlgTaskParTim& page = dlg.Tabs().Timing();
  EXPECT_TRUE(page.HasTiming());
  ASSERT_EQ(page.PresetCodes().size(), library->taskDescription->presetCount);
  const QelTimingPreset& second = library->taskDescription->presets[1];
  page.ChoosePreset(1);
  EXPECT_EQ(TimingWords::From(m_task.w).sdLow, second.words[QelTimingPreset::kSDLow]);
  EXPECT_EQ(m_task.w.TaskIntHigh, second.words[QelTimingPreset::kIntHigh]);
  EXPECT_EQ(page.SelectedPreset(), library->FindTimingPreset(&m_task));
  EXPECT_NE(page.Description().find("Signal duration"), std::string::npos);
  // A reversed response window: its message replaces the description and OK asks.
  page.EditValue(TimingField::kVrLow, static_cast<int32_t>(m_task.w.TaskVRHigh) + 50);
  EXPECT_TRUE(m_task.HasTimingError());
  EXPECT_NE(page.Description().find("Valid responses error"), std::string::npos);
  m_prompts.SetAnswer(kAnswerNo);
  dlg.OnOk();
  ASSERT_EQ(m_prompts.ShownTexts().size(), 1u);
  EXPECT_EQ(m_prompts.ShownTexts()[0],
            "Task \"" + m_task.TaskName + "\" has errors in parameters!\r\nApply changes in the task?");
  EXPECT_TRUE(dlg.IsShown());
}

// What is typed into a value field of the Timing page, key by key, is
// judged when the operator leaves the field or presses OK, never before:
// until then the field keeps the text as typed and the task its value (no
// prefix of what is typed is stored, no message box takes the keys). A
// whole number in range is then stored as typed (a valid response value
// may be negative: the window may open before the signal); anything else
// is refused with a message naming the field, and the field shows the
// value the task holds.
TEST_F(TaskPages, TimingFieldsHoldOnlyWholeNumbersInRange) {
  CTaskLibrary* library = nullptr;
  for (CTaskLibrary* l : ProgramLibraries()) {
    if (!library && TimingApplies(l->defaultTaskType, l->defaultTaskFlags)) library = l;
  }
  ASSERT_NE(library, nullptr) << "a plug-in with a timing";
  auto leave = [](wxTextCtrl* edit) {
    wxFocusEvent left(wxEVT_KILL_FOCUS, edit->GetId());
    left.SetEventObject(edit);
    edit->GetEventHandler()->ProcessEvent(left);
    Pump(10);  // a refusal's message follows the focus
  };
  struct Case {
    int id;
    const char* typed;
    bool stored;
    int32_t word;  // the word afterwards
  };
  const Case cases[] = {
      {CDlgTaskParTim::kIdIntLow, "1500", true, 1500},
      {CDlgTaskParTim::kIdIntLow, "0", true, 0},
      {CDlgTaskParTim::kIdIntLow, "2147483647", true, 2147483647},
      {CDlgTaskParTim::kIdIntLow, "1.500", false, 700},
      {CDlgTaskParTim::kIdIntLow, "99999999999", false, 700},
      {CDlgTaskParTim::kIdIntLow, "4294967296", false, 700},
      {CDlgTaskParTim::kIdIntLow, "2147483648", false, 700},
      {CDlgTaskParTim::kIdIntLow, "-1000", false, 700},
      {CDlgTaskParTim::kIdIntLow, " 5", false, 700},
      {CDlgTaskParTim::kIdIntLow, "5ms", false, 700},
      {CDlgTaskParTim::kIdVrHigh, "-1000", true, -1000},
      {CDlgTaskParTim::kIdVrLow, "-2147483648", true, -2147483647 - 1},
      {CDlgTaskParTim::kIdVrHigh, "-", false, 700},
      {CDlgTaskParTim::kIdVrHigh, "-2147483649", false, 700},
      {CDlgTaskParTim::kIdVrHigh, "1e3", false, 700},
      {CDlgTaskParTim::kIdVrHigh, "1234", true, 1234},
  };
  for (const bool byOk : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.id) + " \"" + c.typed + (byOk ? "\" and OK" : "\" and left"));
      CDlgTaskPar& dlg = Open(library);
      dlg.Tabs().SelectTab(kTabTiming);
      Pump(10);
      CDlgTaskParTim& page = dlg.Tabs().Timing();
      ASSERT_TRUE(page.HasTiming());
      const TimingField field = c.id == CDlgTaskParTim::kIdIntLow  ? TimingField::kIntLow
                                : c.id == CDlgTaskParTim::kIdVrLow ? TimingField::kVrLow
                                                                   : TimingField::kVrHigh;
      page.EditValue(field, 700);
      auto* edit = dynamic_cast<wxTextCtrl*>(page.FindWindow(c.id));
      ASSERT_NE(edit, nullptr);
      ASSERT_EQ(edit->GetValue(), "700");
      const size_t before = m_prompts.ShownTexts().size();
      const std::string typed = c.typed;
      for (size_t keys = 1; keys <= typed.size(); ++keys) {
        const std::string prefix = typed.substr(0, keys);
        edit->SetValue(wxString::FromUTF8(prefix));  // each key's change event follows
        Pump(2);
        // Each key stores what the field holds when that is a value; a text
        // on its way to one leaves the value the field started with.
        int32_t value = 0;
        const uint32_t expected =
            ParseTimingEntry(field, prefix, &value) == TimingEntry::kValue ? static_cast<uint32_t>(value) : 700u;
        ASSERT_EQ(TimingFieldWord(m_task.w, field), expected) << "after " << keys << " keys";
        ASSERT_EQ(edit->GetValue().utf8_string(), prefix) << "the field keeps what was typed";
        ASSERT_EQ(m_prompts.ShownTexts().size(), before) << "no message while typing";
      }
      if (byOk) {
        m_prompts.SetAnswer(kAnswerYes);  // a timing error's question, if any
        dlg.OnOk();
        Pump(10);
        EXPECT_EQ(m_dialog->IsShown(), !c.stored) << "a refused field keeps the dialog open";
      } else {
        leave(edit);
      }
      EXPECT_EQ(TimingFieldWord(m_task.w, field), static_cast<uint32_t>(c.word));
      EXPECT_EQ(edit->GetValue(), std::to_string(c.word)) << "the value shown is the value stored";
      std::vector<std::string> shown = m_prompts.ShownTexts();
      // (OK may ask about a timing error of the stored values.)
      if (byOk && c.stored && shown.size() > before && shown.back() == TaskErrorsQuestion(m_task.TaskName)) {
        shown.pop_back();
      }
      if (c.stored) {
        EXPECT_EQ(shown.size(), before);
      } else {
        ASSERT_EQ(shown.size(), before + 1);
        EXPECT_EQ(shown.back(), TimingEntryMessage(field));
        EXPECT_NE(shown.back().find(TimingFieldName(field)), std::string::npos);
      }
      m_prompts.SetAnswer(kAnswerNo);
      if (m_dialog->IsShown()) dlg.OnCancel();
      m_prompts.SetAnswer(kAnswerYes);
      Close();
    }
  }

  // A field emptied to be retyped keeps its value, and shows it when left.
  CDlgTaskPar& dlg = Open(library);
  dlg.Tabs().SelectTab(kTabTiming);
  Pump(10);
  CDlgTaskParTim& page = dlg.Tabs().Timing();
  page.EditValue(TimingField::kIntLow, 800);
  auto* edit = dynamic_cast<wxTextCtrl*>(page.FindWindow(CDlgTaskParTim::kIdIntLow));
  ASSERT_NE(edit, nullptr);
  const size_t before = m_prompts.ShownTexts().size();
  edit->SetValue("");
  Pump(5);
  EXPECT_EQ(m_task.w.TaskIntLow, 800u);
  EXPECT_EQ(edit->GetValue(), "");
  EXPECT_EQ(m_prompts.ShownTexts().size(), before);
  leave(edit);
  EXPECT_EQ(edit->GetValue(), "800");
  EXPECT_EQ(m_task.w.TaskIntLow, 800u);
  EXPECT_EQ(m_prompts.ShownTexts().size(), before);
}

// The description and the time line follow a Timing value as it is typed,
// key by key, before the field is left: a fault typed shows at once; what
// is no value yet leaves the task as it was, unmodified.
TEST_F(TaskPages, TheTimingDescriptionAndPictureFollowWhatIsTyped) {
  CTaskLibrary* library = nullptr;
  for (CTaskLibrary* l : ProgramLibraries()) {
    if (!library && TimingApplies(l->defaultTaskType, l->defaultTaskFlags) && l->modelDefault &&
        static_cast<int32_t>(l->modelDefault->w.TaskVRLow) >= 0 && l->modelDefault->w.TaskVRHigh >= 100) {
      library = l;
    }
  }
  ASSERT_NE(library, nullptr) << "a plug-in with a timing";
  CDlgTaskPar& dlg = Open(library);
  dlg.Tabs().SelectTab(kTabTiming);
  Pump(10);
  CDlgTaskParTim& page = dlg.Tabs().Timing();
  ASSERT_TRUE(page.HasTiming());
  auto* high = FindControl<wxTextCtrl>(&page, CDlgTaskParTim::kIdVrHigh);
  ASSERT_NE(high, nullptr);
  const uint32_t low = m_task.w.TaskVRLow;
  const std::string window = std::to_string(low) + "..";
  high->SetValue("");
  Pump(2);
  EXPECT_FALSE(m_task.modified) << "an emptied field stores nothing";
  EXPECT_FALSE(m_task.HasTimingError());
  const uint32_t typedValue = low + 4321;
  const std::string text = std::to_string(typedValue);
  high->SetValue(wxString::FromUTF8(text));
  Pump(2);
  EXPECT_EQ(m_task.w.TaskVRHigh, typedValue);
  EXPECT_TRUE(m_task.modified);
  EXPECT_NE(page.Description().find(window + text + " ms"), std::string::npos) << "the description follows";
  EXPECT_EQ(high->GetValue().utf8_string(), text);
  // A high value below the low one: the fault shows as it is typed.
  if (low > 0) {
    high->SetValue("0");
    Pump(2);
    EXPECT_TRUE(m_task.HasTimingError());
    EXPECT_NE(page.Description().find("Valid responses error"), std::string::npos);
  }
  high->SetValue(wxString::FromUTF8(text + "."));
  Pump(2);
  EXPECT_EQ(m_task.w.TaskVRHigh, library->modelDefault->w.TaskVRHigh) << "no value: the value it started with";
  EXPECT_FALSE(m_task.modified) << "back where the typing began";
  EXPECT_FALSE(m_task.HasTimingError());
  m_prompts.SetAnswer(kAnswerNo);
  dlg.OnCancel();
}

// What the operator types into a Timing field and then presses OK for,
// through the X server: the typed value counts as a change (OK is offered
// before the field is left), and at OK a value the field refuses is told in
// the message the field tells when it is left, once; the dialog stays open
// on the Timing page with the focus on that field, which shows the value
// the task holds. A good value is stored and OK closes the dialog.
TEST_F(TaskPages, ATimingValueTypedThenOkIsJudgedAsWhenItsFieldIsLeft) {
  CTaskLibrary* library = nullptr;
  for (CTaskLibrary* l : ProgramLibraries()) {
    if (!library && TimingApplies(l->defaultTaskType, l->defaultTaskFlags) && l->modelDefault &&
        static_cast<int32_t>(l->modelDefault->w.TaskVRHigh) > 2) {
      library = l;
    }
  }
  ASSERT_NE(library, nullptr) << "a plug-in with a timing";
  XTestInput keys;
  XWindows screen;
  ASSERT_TRUE(keys.Ok() && screen.Ok());
  struct Case {
    const char* name;
    bool goodValueFirst;  // a good value typed into "valid" low and left with Tab, then the case's text into the high
    bool refused;         // the case's text is refused (else it is half the high value, stored)
  };
  const Case cases[] = {
      {"a good value left with Tab, a wrong one in the next field, OK", true, true},
      {"a good first change still in its field, OK", false, false},
      {"a wrong first change still in its field, OK", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDlgTaskPar& dlg = Open(library);
    dlg.Tabs().SelectTab(kTabTiming);
    CDlgTaskParTim& page = dlg.Tabs().Timing();
    ASSERT_TRUE(page.HasTiming());
    const uint32_t high = m_task.w.TaskVRHigh;
    const std::string half = std::to_string(high / 2);
    auto* low = FindControl<wxTextCtrl>(&page, CDlgTaskParTim::kIdVrLow);
    auto* target =
        FindControl<wxTextCtrl>(&page, c.goodValueFirst ? CDlgTaskParTim::kIdVrHigh : CDlgTaskParTim::kIdVrLow);
    ASSERT_TRUE(low && target);
    const TimingField field = c.goodValueFirst ? TimingField::kVrHigh : TimingField::kVrLow;
    const uint32_t before = TimingFieldWord(m_task.w, field);
    std::optional<XTopWindow> shown;
    ASSERT_TRUE(PumpUntil([&] { return (shown = screen.Find(m_task.TaskName)).has_value(); }));
    screen.Focus(shown->id);
    auto click = [&](wxWindow* control) {
      const wxRect rect = control->GetScreenRect();
      keys.MoveTo(rect.x + rect.width / 2, rect.y + rect.height / 2);
      keys.Click(1);
      keys.Sync();
    };
    // The operator clicks into the field, selects what it holds and types.
    auto typeInto = [&](wxTextCtrl* edit, const std::string& text) {
      click(edit);
      ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edit; })) << "the field takes the keys";
      keys.KeyNamed("Control_L", true);
      keys.Type("a");
      keys.KeyNamed("Control_L", false);
      keys.Type(text);
      keys.Sync();
      ASSERT_TRUE(PumpUntil([&] { return edit->GetValue().utf8_string() == text; }));
    };
    if (c.goodValueFirst) {
      typeInto(low, half);
      keys.KeyNamed("Tab", true);
      keys.KeyNamed("Tab", false);
      keys.Sync();
      ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == target; })) << "Tab goes to the high value";
      ASSERT_EQ(m_task.w.TaskVRLow, high / 2) << "the value left is stored";
    }
    const std::string typed = c.refused ? "2.5" : half;
    typeInto(target, typed);
    wxWindow* ok = dlg.FindWindow(wxID_OK);
    EXPECT_TRUE(ok->IsEnabled()) << "what is typed is a change";
    const size_t told = m_prompts.ShownTexts().size();
    click(ok);
    if (c.refused) {
      ASSERT_TRUE(PumpUntil([&] { return m_prompts.ShownTexts().size() > told || !dlg.IsShown(); }));
      Pump(50);  // what the program had still to do after the click
      EXPECT_TRUE(dlg.IsShown()) << "the dialog stays open";
      ASSERT_EQ(m_prompts.ShownTexts().size(), told + 1) << "told once";
      EXPECT_EQ(m_prompts.ShownTexts().back(), TimingEntryMessage(field));
      EXPECT_EQ(dlg.Tabs().GetCurrentTab(), kTabTiming);
      EXPECT_EQ(wxWindow::FindFocus(), target) << "the focus on the refused field";
      EXPECT_EQ(target->GetValue().utf8_string(), std::to_string(before)) << "it shows the value the task holds";
      EXPECT_EQ(TimingFieldWord(m_task.w, field), before);
      if (c.goodValueFirst) {
        EXPECT_EQ(m_task.w.TaskVRLow, high / 2);
        EXPECT_TRUE(ok->IsEnabled()) << "the value stored before is a change";
      } else {
        EXPECT_FALSE(ok->IsEnabled()) << "nothing changed";
      }
    } else {
      EXPECT_TRUE(PumpUntil([&] { return !dlg.IsShown(); })) << "OK takes the typed value and closes";
      EXPECT_EQ(TimingFieldWord(m_task.w, field), high / 2);
      for (size_t i = told; i < m_prompts.ShownTexts().size(); ++i) {
        EXPECT_NE(m_prompts.ShownTexts()[i], TimingEntryMessage(field));
      }
    }
    m_prompts.SetAnswer(kAnswerNo);
    if (dlg.IsShown()) dlg.OnCancel();
    m_prompts.SetAnswer(kAnswerYes);
    Close();
  }
}

TEST_F(TaskPages, TrialsListsPreviewAndTrialCounts) {
  CTaskLibrary* library = nullptr;
  for (CTaskLibrary* l : ProgramLibraries()) {
    CExpModelTask prepared = DefaultTask(*l);  // the plug-in publishes its lists when a run is prepared
    prepared.library = l;
    prepared.PrepareRun(&RunData());
    if ((l->defaultTaskFlags & 3) > 1 && l->practiceTrialCount > 0 && l->taskDescription &&
        l->taskDescription->codeRowCount >= 2 && !library) {
      library = l;
    }
  }
  ASSERT_NE(library, nullptr) << "a plug-in with trial lists and allowed trial counts";
  CDlgTaskPar& dlg = Open(library);
  dlg.Tabs().SelectTab(kTabTrials);
  Pump(30);
  // The plug-in publishes its practice list once a run is prepared: the next refresh lists it.
  dlg.Tabs().UpdateControls(false);
  CDlgTaskParTrl& page = dlg.Tabs().Trials();
  // Each list holds its own codes: as many as the plug-in published for it.
  const uint32_t published[] = {library->practiceTrialCount, library->testTrialCount, library->secondListCount};
  for (int l = CDlgTaskParTrl::kSourcePractice; l <= CDlgTaskParTrl::kSourceDummy; ++l) {
    EXPECT_EQ(page.List(l).GetItemCount(), static_cast<int>(std::min<uint32_t>(published[l], kMaxTrialCodes)))
        << "list " << l;
  }
  EXPECT_GT(page.List(CDlgTaskParTrl::kSourcePractice).GetItemCount(), 0);
  // The lists hold what the plug-in published for the task (at most 2000 codes each).
  int source = -1;
  for (int l = CDlgTaskParTrl::kSourceTest; l >= CDlgTaskParTrl::kSourcePractice && source < 0; --l) {
    EXPECT_LE(page.List(l).GetItemCount(), kMaxTrialCodes);
    if (page.List(l).GetItemCount() > 0) source = l;
  }
  ASSERT_GE(source, 0) << "a list with codes";
  EXPECT_EQ(page.PreviewedCode(), nullptr) << "nothing selected: nothing previewed";
  page.SelectForPreview(source, 0);
  ASSERT_NE(page.PreviewedCode(), nullptr);
  EXPECT_EQ(std::string(page.PreviewedCode()), page.List(source).GetKey(0));
  // The run engine's current trial is the previewed row (the plug-in's preview may publish its own list).
  const uint32_t listed = static_cast<uint32_t>(page.List(source).GetItemCount());
  EXPECT_GT(Host().trialCount, 0u);
  EXPECT_EQ(Host().trialIndex, 0u);
  if (listed > 1) {
    page.SelectForPreview(source, 1);
    EXPECT_EQ(Host().trialIndex, 1u);
    // A refresh clears it and sets it again from the remembered row.
    Host().trialIndex = 0;
    page.UpdatePage();
    EXPECT_EQ(Host().trialIndex, 1u);
    page.SelectForPreview(source, 0);
    EXPECT_EQ(Host().trialIndex, 0u);
  }
  const char* previewed = page.PreviewedCode();
  page.SelectForPreview(source, 100000);  // out of range: the preview is kept
  EXPECT_EQ(page.PreviewedCode(), previewed);
  page.SelectForPreview(source, -1);
  EXPECT_EQ(page.PreviewedCode(), previewed);
  EXPECT_TRUE(page.HasPreviewDisplay());
  const uint32_t before = page.ShownTrials();
  page.StepTrials(1);
  page.StepTrials(-1);
  page.StepTrials(-1);
  const int part = m_task.currentPart;
  EXPECT_EQ(library->FindCodeRow(part, m_task.TaskPartTrials[part]) >= 0 || m_task.TaskPartTrials[part] == 0, true);
  EXPECT_TRUE(m_task.modified || before == 0);
}

TEST_F(TaskPages, VariablesListAndNormGraph) {
  int zRow = -1;
  CTaskLibrary* library = LibraryWithZVariable(&zRow);
  ASSERT_NE(library, nullptr) << "a plug-in with a Z variable";
  CDlgTaskPar& dlg = Open(library);
  dlg.Tabs().SelectTab(kTabVariables);
  Pump(20);
  CDlgTaskParVar& page = dlg.Tabs().Variables();
  EXPECT_EQ(page.List().GetItemCount(), static_cast<int>(library->scoreVariableCount));
  EXPECT_EQ(page.FindWindow(CDlgTaskParVar::kIdCount)->GetLabel(),
            wxString::Format("Variables: %d", static_cast<int>(library->scoreVariableCount)));
  page.OpenGraph(zRow);
  EXPECT_TRUE(page.IsGraphShown());
  EXPECT_FALSE(page.List().IsEnabled());
  page.SetGraph(false);
  EXPECT_FALSE(page.IsGraphShown());
  EXPECT_TRUE(page.List().IsEnabled());

  // Shown again, the page selects its row again, whatever the list held meanwhile.
  SendNotify(&page, CDlgTaskParVar::kCodeRowSelected, zRow);
  EXPECT_EQ(page.SelectedRow(), zRow);
  dlg.Tabs().SelectTab(kTabGeneral);
  Pump(10);
  page.List().SetItemState(zRow, 0, wxLIST_STATE_SELECTED);
  dlg.Tabs().SelectTab(kTabVariables);
  Pump(10);
  EXPECT_EQ(page.List().GetSelectedRow(), zRow);
}

TEST_F(TaskPages, TheUpdateRequestRefillsAPageAndItsOwnersButtons) {
  CDlgTaskPar& dlg = Open(ProgramLibraries().front());
  dlg.Tabs().SelectTab(kTabFeedback);
  Pump(10);
  EXPECT_FALSE(dlg.FindWindow(wxID_OK)->IsEnabled());
  // The task changed outside the page: the request brings the page and OK up to date.
  m_task.modified = 1;
  EXPECT_EQ(SendNotify(&dlg.Tabs().Feedback(), CDlgTaskParPage::kNotifyUpdatePage, 0), 0);
  EXPECT_TRUE(dlg.FindWindow(wxID_OK)->IsEnabled());
  m_prompts.SetAnswer(kAnswerNo);
  dlg.OnCancel();
}

TEST_F(TaskPages, FeedbackOffersWhatThePluginAllows) {
  CTaskLibrary* library = LibraryWithFlags(0x10000);
  ASSERT_NE(library, nullptr);
  CDlgTaskPar& dlg = Open(library);
  dlg.Tabs().SelectTab(kTabFeedback);
  Pump(10);
  CDlgTaskParFbk& page = dlg.Tabs().Feedback();
  std::vector<std::string> expected = {"None", "Audio"};
  if (library->defaultTaskFlags & 0x20000) expected.push_back("Visual");
  EXPECT_EQ(page.OfferedOptions(), expected);
  EXPECT_EQ(page.Description().rfind("{\\rtf", 0), 0u);
}

// "Trial replacement" shows for every bound, interruptible task; only the
// "After interruption" box with the task continuation follows the replace
// and dummy modes. Every plug-in of the program, as its defaults have it.
TEST_F(TaskPages, TrialReplacementShowsForEveryInterruptibleTask) {
  int replacementOutsideTheBox = 0;
  for (CTaskLibrary* library : ProgramLibraries()) {
    SCOPED_TRACE(library->modelDefault ? library->modelDefault->TaskIdStr : "?");
    CDlgTaskPar& dlg = Open(library);
    dlg.Tabs().SelectTab(kTabTrials);
    Pump(10);
    CDlgTaskParTrl& page = dlg.Tabs().Trials();
    const uint32_t continuation = m_task.w.TaskIntrContinue;
    const bool interruptible = ResponseTypeOf(m_task.w.TaskType) != 0 && (m_task.w.TaskFlags & 0x70) != 0;
    const bool after = (interruptible && continuation == kContinueReplaceTrial) || continuation == kContinueDummyTrials;
    auto shown = [&](int id) { return page.FindWindow(id) && page.FindWindow(id)->IsShownOnScreen(); };
    for (int id :
         {CDlgTaskParTrl::kIdReplacementLabel, CDlgTaskParTrl::kIdReplacement, CDlgTaskParTrl::kIdInterruptionLabel,
          CDlgTaskParTrl::kIdInterruptionLimit, CDlgTaskParTrl::kIdBeforeGroup}) {
      EXPECT_EQ(shown(id), interruptible) << id;
    }
    for (int id :
         {CDlgTaskParTrl::kIdAfterGroup, CDlgTaskParTrl::kIdContinuationLabel, CDlgTaskParTrl::kIdContinuation}) {
      EXPECT_EQ(shown(id), after) << id;
    }
    if (interruptible) {
      EXPECT_EQ(FindControl<wxTextCtrl>(&page, CDlgTaskParTrl::kIdReplacement)->GetValue().utf8_string(),
                ReplacementName(m_task.w.TaskIntrReplaceTrial));
    }
    if (interruptible && !after) ++replacementOutsideTheBox;
    Close();
  }
  EXPECT_GE(replacementOutsideTheBox, 1) << "a plug-in whose interruption neither replaces nor gives dummies";
}

// A plug-in without a table of allowed trial counts shows the trials its
// part runs, not 0; one with a table shows the counts of its rows.
TEST_F(TaskPages, TheTrialsOfAPartShowAlsoWithoutATableOfAllowedCounts) {
  int withoutTable = 0;
  for (CTaskLibrary* library : ProgramLibraries()) {
    SCOPED_TRACE(library->modelDefault ? library->modelDefault->TaskIdStr : "?");
    CDlgTaskPar& dlg = Open(library);
    dlg.Tabs().SelectTab(kTabTrials);
    Pump(10);
    CDlgTaskParTrl& page = dlg.Tabs().Trials();
    const int part = m_task.currentPart;
    uint32_t runs = m_task.GetCurrentPartTrials();
    if (runs == 0) runs = static_cast<uint32_t>(std::max(0, m_task.GetPartTableEntry(false, part + 1)));
    auto* trials = FindControl<wxTextCtrl>(&page, CDlgTaskParTrl::kIdTrials);
    ASSERT_NE(trials, nullptr);
    if (m_task.GetCodeRowCount() == 0) {
      EXPECT_EQ(trials->GetValue().utf8_string(), std::to_string(runs));
      EXPECT_EQ(trials->IsShownOnScreen(), runs > 0);
      EXPECT_FALSE(page.FindWindow(CDlgTaskParTrl::kIdTrialsSpin)->IsShown()) << "nothing to step through";
      if (runs > 0) ++withoutTable;
    } else if (m_task.FindCodeRow(part, runs) >= 0) {
      EXPECT_EQ(trials->GetValue().utf8_string(), std::to_string(runs));
    }
    Close();
  }
  EXPECT_GE(withoutTable, 1);
}

// The tool tips the pages give their captions and groups.
TEST_F(TaskPages, CaptionsAndGroupsHaveTheirToolTips) {
  CTaskLibrary* library = LibraryWithFlags(0x10);
  ASSERT_NE(library, nullptr);
  CDlgTaskPar& dlg = Open(library);
  struct Tip {
    int tab;
    int id;
    const char* text;
  } tips[] = {
      {kTabGeneral, CDlgTaskParGen::kIdTypeLabel, "Type of task"},
      {kTabGeneral, CDlgTaskParGen::kIdVersionLabel, "Task parallel version"},
      {kTabGeneral, CDlgTaskParGen::kIdTaskLabel, "Task identifications"},
      {kTabTrials, CDlgTaskParTrl::kIdTrialsGroup, "Actual number of trials for TEST assessment"},
      {kTabTrials, CDlgTaskParTrl::kIdTargetGroup, "Target character(s) in trial"},
      {kTabTiming, CDlgTaskParTim::kIdSdGroup, "Signal duration option"},
  };
  for (const Tip& t : tips) {
    dlg.Tabs().SelectTab(t.tab);
    Pump(5);
    wxWindow* page = dlg.Tabs().Notebook()->GetPage(static_cast<size_t>(t.tab));
    wxWindow* control = page->FindWindow(t.id);
    ASSERT_NE(control, nullptr) << t.id;
    EXPECT_EQ(control->GetToolTipText().utf8_string(), t.text) << t.id;
    // A group's tip shows over its caption too.
    if (dynamic_cast<wxStaticBox*>(control)) {
      GtkWidget* caption = gtk_frame_get_label_widget(GTK_FRAME(control->GetHandle()));
      ASSERT_NE(caption, nullptr) << t.id;
      gchar* tip = gtk_widget_get_tooltip_text(caption);
      EXPECT_STREQ(tip, t.text) << t.id;
      g_free(tip);
    }
  }
}

// The task dialog's window icon is the task's kind icon.
TEST_F(TaskPages, TheTaskDialogShowsTheTasksIcon) {
  auto pixels = [](const wxIcon& icon) {
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    const wxImage image = bitmap.ConvertToImage();
    return std::string(reinterpret_cast<const char*>(image.GetData()), image.GetWidth() * image.GetHeight() * 3);
  };
  const TaskLibraryList& libraries = ProgramLibraries();
  ASSERT_GE(libraries.size(), 2u);
  std::string first;
  for (size_t i = 0; i < 2; ++i) {
    CDlgTaskPar& dlg = Open(libraries[i]);
    ASSERT_TRUE(dlg.GetIcon().IsOk());
    EXPECT_EQ(pixels(dlg.GetIcon()), pixels(LoadKindIcon(static_cast<int>(m_task.TaskId))));
    if (i == 0) first = pixels(dlg.GetIcon());
    if (i == 1 && GetImageIndex(static_cast<int>(m_task.TaskId)) !=
                      GetImageIndex(static_cast<int>(libraries[0]->modelDefault->TaskId))) {
      EXPECT_NE(pixels(dlg.GetIcon()), first) << "each task its own";
    }
    Close();
  }
}

// A task without a timing shows an empty Timing page: no control and no
// text of the page is shown.
TEST_F(TaskPages, TheTimingPageOfATaskWithoutATimingIsEmpty) {
  CTaskLibrary* library = nullptr;
  for (CTaskLibrary* l : ProgramLibraries()) {
    if (!library && !TimingApplies(l->defaultTaskType, l->defaultTaskFlags)) library = l;
  }
  ASSERT_NE(library, nullptr) << "a plug-in without a timing";
  CDlgTaskPar& dlg = Open(library);
  dlg.Tabs().SelectTab(kTabTiming);
  Pump(10);
  CDlgTaskParTim& page = dlg.Tabs().Timing();
  EXPECT_FALSE(page.HasTiming());
  std::function<void(wxWindow*)> none = [&](wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
      EXPECT_FALSE(child->IsShownOnScreen()) << child->GetId() << " \"" << child->GetLabel() << "\"";
      none(child);
    }
  };
  none(&page);
}

// The Variables page draws the norm curve it is handed (the score dialog's)
// for the variable chosen, from 0 to 80 years in 8 divisions, the age range
// set back first; without one it draws nothing of its own.
TEST_F(TaskPages, TheVariablesPageDrawsTheNormCurveItIsHanded) {
  struct Graph : INormGraph {
    void ResetAgeRange() override { ++resets; }
    void DrawInWindow(const CExpModelTask& task, int zIndex, int divisions, wxWindow* target) override {
      wxPaintDC dc(target);
      draws.push_back({&task, zIndex, divisions, target});
    }
    struct Draw {
      const CExpModelTask* task;
      int zIndex, divisions;
      wxWindow* target;
    };
    int resets = 0;
    std::vector<Draw> draws;
  } graph;
  m_services.normGraph = &graph;
  int zRow = -1;
  CTaskLibrary* library = LibraryWithZVariable(&zRow);
  ASSERT_NE(library, nullptr) << "a plug-in with a Z variable";
  CDlgTaskPar& dlg = Open(library);
  dlg.Tabs().SelectTab(kTabVariables);
  Pump(20);
  CDlgTaskParVar& page = dlg.Tabs().Variables();
  EXPECT_TRUE(graph.draws.empty()) << "the list shows";
  page.OpenGraph(zRow);
  EXPECT_EQ(graph.resets, 1);
  wxWindow* target = page.FindWindow(CDlgTaskParVar::kIdGraph);
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->IsShownOnScreen());
  ASSERT_TRUE(PumpUntil([&] { return !graph.draws.empty(); })) << "the graph window paints the curve";
  EXPECT_EQ(graph.draws.back().task, &m_task);
  EXPECT_EQ(graph.draws.back().zIndex, zRow);
  EXPECT_EQ(graph.draws.back().divisions, 8);
  EXPECT_EQ(graph.draws.back().target, target);
  page.SetGraph(false);
  EXPECT_FALSE(target->IsShown());
  EXPECT_EQ(graph.resets, 1);
  page.SetGraph(true);
  EXPECT_EQ(graph.resets, 2) << "each time the graph is shown";
  m_services.normGraph = nullptr;
}

// A stored sound choice shows its radio checked; a choice outside the five
// sounds shows none (the radio checked before does not stay checked).
TEST_F(TaskPages, ASoundChoiceOutsideTheFiveChecksNoRadio) {
  CTaskLibrary* library = LibraryWithFlags(kTaskFlagAudioFeedback);
  ASSERT_NE(library, nullptr);
  CDlgTaskPar& dlg = Open(library);
  dlg.Tabs().SelectTab(kTabFeedback);
  Pump(10);
  CDlgTaskParFbk& page = dlg.Tabs().Feedback();
  auto checked = [&page] {
    std::vector<int> on;
    for (int k = 0; k < kFeedbackSoundCount; ++k) {
      auto* radio = FindControl<wxRadioButton>(&page, CDlgTaskParFbk::kSoundIds[k]);
      if (radio && radio->GetValue()) on.push_back(k);
    }
    return on;
  };
  for (const uint32_t choice : {2u, 7u, 4u, 5u, 0u, 0xFFFFu}) {
    SCOPED_TRACE(choice);
    m_task.w.TaskFbk = WithFeedbackSound(WithFeedbackOption(0, kFeedbackAudio), choice);
    page.UpdatePage();
    EXPECT_EQ(checked(), choice < 5 ? std::vector<int>{static_cast<int>(choice)} : std::vector<int>{});
    EXPECT_TRUE(FindControl<wxRadioButton>(&page, CDlgTaskParFbk::kSoundIds[0])->IsShownOnScreen());
  }
  EXPECT_FALSE(m_task.modified) << "showing a choice changes nothing";
}

// An edit on a plug-in's own "Parameters" page marks the task modified
// and offers OK at once, in the task dialog and in the model editor, for
// every plug-in with a page of its own: the first control of the page
// that takes input is worked as the operator works it.
TEST_F(TaskPages, AnEditOnAPluginsOwnPageOffersOkAtOnce) {
  int pages = 0;
  for (CTaskLibrary* library : ProgramLibraries()) {
    if (!library->page) continue;
    for (const bool editor : {false, true}) {
      const std::string name = std::string(library->modelDefault->TaskIdStr) + (editor ? ", model editor" : "");
      SCOPED_TRACE(name);
      CExpModel model;
      model.m_name = "Battery";
      model.m_loaded = 1;
      model.AddTask(DefaultTask(*library));
      model.SetModified(false, true);
      wxWindow* window = nullptr;
      CDlgTaskParTab* tabs = nullptr;
      CExpModelTask* task = nullptr;
      if (editor) {
        auto* dialog = new CDlgModel(nullptr, &model, true, m_services);
        window = dialog;
        tabs = &dialog->Tabs();
        task = model.GetTask(0);
      } else {
        window = &Open(library);
        tabs = &m_dialog->Tabs();
        task = &m_task;
      }
      window->Show();
      tabs->SelectTab(kTabParameters);
      Pump(10);
      wxWindow* ok = window->FindWindow(wxID_OK);
      ASSERT_NE(tabs->PluginWindow(), nullptr);
      EXPECT_FALSE(ok->IsEnabled());
      ASSERT_TRUE(EditFirstControl(tabs->PluginWindow())) << "a control that takes input";
      EXPECT_TRUE(task->modified);
      EXPECT_TRUE(ok->IsEnabled()) << "OK at once";
      m_prompts.SetAnswer(kAnswerNo);
      if (editor) {
        static_cast<CDlgModel*>(window)->OnCancel();
        window->Destroy();
      } else {
        m_dialog->OnCancel();
        Close();
      }
      Pump(10);
    }
    ++pages;
  }
  EXPECT_GE(pages, 8);
}

TEST_F(TaskPages, ClosingAnUnchangedTaskAsksNothing) {
  CDlgTaskPar& dlg = Open(ProgramLibraries()[0]);
  dlg.OnCancel();
  EXPECT_TRUE(m_prompts.ShownTexts().empty());
  EXPECT_EQ(dlg.GetReturnCode(), wxID_CANCEL);
}

}  // namespace

}  // namespace qel
