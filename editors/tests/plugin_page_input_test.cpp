// The plug-ins' own "Parameters" pages worked with the pointer and the keys
// through the X server, for every plug-in of the program that has one: in a
// view of a stored task (not loaded: the Assessments page's View, the model
// picker, the tree) every control of the page is greyed or read-only and
// neither clicks nor keys change a word of the task; in an editing dialog,
// a value field left after input the page refuses or takes only in part
// (nothing, a number too large for it, no number) shows what the task holds.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/control.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/model/ExpModel.h"
#include "editors/tests/EditorPointer.h"
#include "editors/ui/DlgModel.h"
#include "editors/ui/DlgTaskPar.h"
#include "include/qel/TaskLibraryInterface.h"
#include "tests/support/gui/WxPump.h"

namespace qel {

using namespace test;

namespace {

using ParamWords = std::array<uint32_t, 32>;

ParamWords WordsOf(const CExpModelTask& task) {
  ParamWords words{};
  std::memcpy(words.data(), task.TaskParam, sizeof task.TaskParam);
  return words;
}

// Every control under the window, in window order.
std::vector<wxControl*> AllControls(wxWindow* root) {
  std::vector<wxControl*> found;
  std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
      if (auto* control = dynamic_cast<wxControl*>(child)) found.push_back(control);
      walk(child);
    }
  };
  walk(root);
  return found;
}

// A control the operator could work: a field that takes keys, a button to
// choose, a box to tick, a list to open, a knob to move, arrows to click.
bool TakesInput(wxControl* control) {
  if (auto* field = dynamic_cast<wxTextCtrl*>(control)) return field->IsEditable() && control->IsEnabled();
  return control->IsEnabled() && !dynamic_cast<wxStaticText*>(control) && !dynamic_cast<wxStaticBox*>(control);
}

std::string Named(wxControl* control) {
  return wxString(control->GetClassInfo()->GetClassName()).utf8_string() + " " + std::to_string(control->GetId()) +
         " \"" + control->GetLabel().utf8_string() + "\"";
}

class PluginPageInput : public EditorPointer {
 protected:
  // The operator clicks into the field, selects what it holds, types the
  // text in its place (nothing typed: the selection deleted) and leaves the
  // field with Tab.
  void TypeAndLeave(wxTextCtrl* field, const std::string& text) {
    Click(field);
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == field; })) << "the field takes the keys";
    m_input.KeyNamed("Control_L", true);
    m_input.Type("a");
    m_input.KeyNamed("Control_L", false);
    if (text.empty()) {
      m_input.KeyNamed("BackSpace", true);
      m_input.KeyNamed("BackSpace", false);
    } else {
      m_input.Type(text);
    }
    m_input.Sync();
    ASSERT_TRUE(Answers());
    m_input.KeyNamed("Tab", true);
    m_input.KeyNamed("Tab", false);
    m_input.Sync();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() != field; })) << "Tab leaves the field";
    ASSERT_TRUE(Answers());
  }

  // The plug-in's page in the dialog's "Parameters" tab, shown.
  wxWindow* ShowPluginPage(CDlgTaskParTab& tabs) {
    tabs.SelectTab(kTabParameters);
    EXPECT_TRUE(Answers());
    wxWindow* page = tabs.PluginWindow();
    EXPECT_NE(page, nullptr) << "the plug-in's page in the dialog";
    if (page) {
      EXPECT_TRUE(PumpUntil([page] { return page->IsShownOnScreen(); }));
    }
    return page;
  }

  // Every control of the page greyed or read-only; each control shown
  // clicked with the pointer, each field also typed into, and the task
  // keeps every word.
  void ExpectNoInputTaken(wxWindow* page, const CExpModelTask& task, const std::string& name) {
    SCOPED_TRACE(name);
    const ParamWords before = WordsOf(task);
    const std::vector<wxControl*> controls = AllControls(page);
    EXPECT_FALSE(controls.empty());
    for (wxControl* control : controls) {
      EXPECT_FALSE(TakesInput(control)) << Named(control) << " takes input in a read-only view";
    }
    for (wxControl* control : controls) {
      if (!control->IsShownOnScreen() || dynamic_cast<wxStaticText*>(control) || dynamic_cast<wxStaticBox*>(control)) {
        continue;
      }
      SCOPED_TRACE(Named(control));
      auto* field = dynamic_cast<wxTextCtrl*>(control);
      const wxString shown = field ? field->GetValue() : wxString();
      Click(control);
      if (field) {
        m_input.Type("12345");
        m_input.KeyNamed("BackSpace", true);
        m_input.KeyNamed("BackSpace", false);
        m_input.Type("x");
        m_input.Sync();
      }
      ASSERT_TRUE(Answers()) << "the dialog answers";
      if (field) {
        EXPECT_EQ(field->GetValue(), shown) << "the field shows what it showed";
      }
      EXPECT_TRUE(WordsOf(task) == before) << "the task keeps its words";
      EXPECT_FALSE(task.modified);
    }
  }
};

// The read-only view of every plug-in page, in the task dialog (the
// Assessments page's View) and in the model editor on a model that is not
// loaded (the model picker, the tree); the same page in an editing dialog
// afterwards takes input again.
TEST_F(PluginPageInput, AReadOnlyViewOfEveryPluginPageTakesNoInput) {
  int pages = 0;
  for (CTaskLibrary* library : ProgramLibraries()) {
    if (!library->page) continue;
    const std::string code = library->modelDefault->TaskIdStr;
    {
      CExpModelTask task = DefaultTask(*library);
      task.library = library;
      task.loaded = 0;
      auto* dialog = new CDlgTaskPar(nullptr, &task, "Model", false, m_services);
      m_window = dialog;
      dialog->Show();
      wxWindow* page = ShowPluginPage(dialog->Tabs());
      ASSERT_NE(page, nullptr);
      ExpectNoInputTaken(page, task, code + " in the task dialog");
      dialog->Destroy();
      m_window = nullptr;
      Pump(10);
    }
    {
      CExpModel model;
      model.m_name = "Battery";
      model.AddTask(DefaultTask(*library));
      model.SetLoaded(false, true);
      model.SetModified(false, true);
      auto* dialog = new CDlgModel(nullptr, &model, false, m_services);
      m_window = dialog;
      dialog->Show();
      wxWindow* page = ShowPluginPage(dialog->Tabs());
      ASSERT_NE(page, nullptr);
      ExpectNoInputTaken(page, *model.GetTask(0), code + " in the model editor");
      EXPECT_FALSE(model.IsModified());
      dialog->Destroy();
      m_window = nullptr;
      Pump(10);
    }
    {
      // The page object is the plug-in's: an editing dialog after the view takes input.
      CExpModelTask task = DefaultTask(*library);
      task.library = library;
      task.loaded = 1;
      auto* dialog = new CDlgTaskPar(nullptr, &task, "Model", true, m_services);
      m_window = dialog;
      dialog->Show();
      wxWindow* page = ShowPluginPage(dialog->Tabs());
      ASSERT_NE(page, nullptr);
      EXPECT_TRUE(page->IsEnabled()) << code;
      int taking = 0;
      for (wxControl* control : AllControls(page)) taking += TakesInput(control) && control->IsShownOnScreen();
      EXPECT_GT(taking, 0) << code << ": the page takes input when the task is edited";
      dialog->Destroy();
      m_window = nullptr;
      Pump(10);
    }
    ++pages;
    if (HasFatalFailure()) return;
  }
  EXPECT_GE(pages, 8);
}

// Every value field of every plug-in page, typed into with the keys and
// left with Tab: whatever the page made of what was typed, the field then
// shows the value the task holds, as the page shows it when it opens on
// the task (the next dialog opened on it). The texts run from nothing
// through both ends of a 32-bit word to numbers too large and texts that
// are no number.
TEST_F(PluginPageInput, AFieldLeftShowsTheValueTheTaskHolds) {
  const char* const typed[] = {"", "0", "4294967295", "99999999999", "abc", "1.5", "-5"};
  int fields = 0;
  for (CTaskLibrary* library : ProgramLibraries()) {
    if (!library->page) continue;
    const std::string code = library->modelDefault->TaskIdStr;
    CExpModelTask task = DefaultTask(*library);
    task.library = library;
    task.loaded = 1;
    // A dialog on the task, its plug-in page shown (one dialog at a time:
    // the plug-in has one page object).
    auto open = [&]() -> wxWindow* {
      auto* dialog = new CDlgTaskPar(nullptr, &task, "Model", true, m_services);
      m_window = dialog;
      dialog->Show();
      return ShowPluginPage(dialog->Tabs());
    };
    auto close = [&] {
      m_window->Destroy();
      m_window = nullptr;
      Pump(10);
    };
    std::vector<int> ids;
    wxWindow* page = open();
    ASSERT_NE(page, nullptr);
    for (wxTextCtrl* field : ShownControls<wxTextCtrl>(page)) {
      if (field->IsEditable()) ids.push_back(field->GetId());
    }
    close();
    for (const int id : ids) {
      ++fields;
      std::string left;  // what the field showed when it was left
      for (size_t c = 0; c <= std::size(typed); ++c) {
        page = open();
        ASSERT_NE(page, nullptr);
        auto* field = dynamic_cast<wxTextCtrl*>(page->FindWindow(id));
        ASSERT_NE(field, nullptr);
        if (c > 0) {
          SCOPED_TRACE(code + " field " + std::to_string(id) + " typed \"" + typed[c - 1] + "\"");
          EXPECT_EQ(left, field->GetValue().utf8_string()) << "the field left showed the value the task holds";
          EXPECT_FALSE(left.empty());
        }
        if (c < std::size(typed)) {
          SCOPED_TRACE(code + " field " + std::to_string(id) + " typing \"" + typed[c] + "\"");
          TypeAndLeave(field, typed[c]);
          left = field->GetValue().utf8_string();
        }
        close();
        if (HasFatalFailure()) return;
      }
    }
  }
  EXPECT_GE(fields, 10) << "VSS's two, the probe timings', GAC's and SAA's fields";
}

}  // namespace

}  // namespace qel
