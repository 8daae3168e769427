// Every page of the task dialog and of the model editor, for every plug-in
// of the program and for a task whose plug-in is missing, reads whole on
// the 1024x768 screen of the tests: the dialog lies on the screen, no
// control reaches beyond its page or group, each group box holds its
// caption, each label and read-only field its text, and each list's
// columns hold their texts within the list (the model editor's "Ver",
// "Parts" and "Vars" with "<TASK NOT AVAILABLE>", the Variables page's
// "Label").
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>

#include "core/model/ExpModel.h"
#include "core/ui/ListCtrlQel.h"
#include "editors/tests/EditorFixture.h"
#include "editors/ui/DlgModel.h"
#include "editors/ui/DlgTaskPar.h"
#include "tests/support/gui/WxLayout.h"
#include "tests/support/gui/WxPump.h"
#include "tests/support/gui/WxXWindow.h"

namespace qel {

using namespace test;

namespace {

// What the toolkit keeps of a control's width around its text: a field's
// inner margins, a group box's frame before and after its caption.
constexpr int kFieldMargins = 16;
constexpr int kCaptionMargins = 12;

// A failure for each shown group box that cuts its caption, each label
// and read-only field that cuts its text, and each report list whose
// columns cut theirs.
void ExpectTextsWhole(wxWindow* root, const std::string& name) {
  for (wxWindow* child : root->GetChildren()) {
    if (!child->IsShownOnScreen()) continue;
    const int width = child->GetSize().x;
    if (auto* box = dynamic_cast<wxStaticBox*>(child)) {
      EXPECT_GE(width, box->GetTextExtent(box->GetLabel()).x + kCaptionMargins)
          << name << ": the group box cuts its caption \"" << box->GetLabel() << "\"";
    } else if (auto* label = dynamic_cast<wxStaticText*>(child)) {
      EXPECT_GE(width, label->GetTextExtent(label->GetLabel()).x)
          << name << ": the label cuts its text \"" << label->GetLabel() << "\"";
    } else if (auto* field = dynamic_cast<wxTextCtrl*>(child); field && !field->IsMultiLine()) {
      EXPECT_GE(width, field->GetTextExtent(field->GetValue()).x + kFieldMargins)
          << name << ": the field " << field->GetId() << " cuts its text \"" << field->GetValue() << "\"";
    } else if (auto* button = dynamic_cast<wxButton*>(child)) {
      EXPECT_GE(width, button->GetTextExtent(button->GetLabel()).x) << name << ": \"" << button->GetLabel() << "\"";
    } else if (auto* list = dynamic_cast<wxListCtrl*>(child); list && list->InReportView()) {
      ExpectColumnsHoldTheirTexts(list, name);
      continue;
    }
    ExpectTextsWhole(child, name);
  }
}

// The dialog on the screen, whole, on each of its tabs.
void ExpectEveryTabWhole(wxTopLevelWindow* dialog, CDlgTaskParTab& tabs, const std::string& name) {
  const wxRect screen = wxDisplay(0u).GetClientArea();
  for (int tab = 0; tab < tabs.GetTabCount(); ++tab) {
    tabs.SelectTab(tab);
    wxWindow* page = tabs.Notebook()->GetPage(static_cast<size_t>(tab));
    ASSERT_TRUE(PumpUntil([&] { return !EventsPending() && ShownWherePlaced(page); }));
    const std::string where = name + ", " + tabs.Notebook()->GetPageText(static_cast<size_t>(tab)).utf8_string();
    EXPECT_TRUE(screen.Contains(dialog->GetScreenRect())) << where << ": the dialog lies off the screen";
    ExpectWhole(dialog, where);
    ExpectTextsWhole(dialog, where);
  }
}

// A task whose plug-in is not in the program folder.
CExpModelTask MissingTask() {
  CExpModelTask task;
  task.TaskId = 97;
  task.TaskIdStr = "QQ";
  task.TaskName = "Retired task";
  task.w.TaskVersion = 1;
  task.loaded = 1;
  return task;
}

class EditorLayout : public EditorFixture {
 protected:
  void TearDown() override {
    if (m_window) m_window->Destroy();
    EditorFixture::TearDown();
  }
  wxTopLevelWindow* m_window = nullptr;
};

TEST_F(EditorLayout, EveryPageOfTheTaskDialogReadsWhole) {
  std::vector<CExpModelTask> tasks;
  for (CTaskLibrary* library : ProgramLibraries()) {
    tasks.push_back(DefaultTask(*library));
    tasks.back().library = library;
    tasks.back().loaded = 1;
  }
  tasks.push_back(MissingTask());
  for (CExpModelTask& task : tasks) {
    auto* dialog = new CDlgTaskPar(nullptr, &task, "Model", true, m_services);
    m_window = dialog;
    dialog->Show();
    Pump(20);
    ExpectEveryTabWhole(dialog, dialog->Tabs(), "task dialog " + task.TaskIdStr);
    dialog->Destroy();
    m_window = nullptr;
    Pump(5);
  }
}

TEST_F(EditorLayout, EveryPageOfTheModelEditorReadsWholeForEveryTask) {
  CExpModel model;
  model.m_name = "Battery";
  model.m_loaded = 1;
  for (CTaskLibrary* library : ProgramLibraries()) model.AddTask(DefaultTask(*library));
  model.AddTask(MissingTask());
  auto* dialog = new CDlgModel(nullptr, &model, true, m_services);
  m_window = dialog;
  dialog->Show();
  Pump(20);
  // The task whose plug-in is missing reads "<TASK NOT AVAILABLE>" in its "Vars" column.
  const int missing = model.GetTaskCount() - 1;
  EXPECT_EQ(dialog->TaskList().GetItemText(missing, 5), "<TASK NOT AVAILABLE>");
  for (int row = 0; row < model.GetTaskCount(); ++row) {
    dialog->SelectRow(row);
    Pump(5);
    ExpectEveryTabWhole(dialog, dialog->Tabs(), "model editor " + model.GetTask(row)->TaskIdStr);
    if (HasFailure()) break;  // one task's faults are enough to read
  }
}

}  // namespace

}  // namespace qel
