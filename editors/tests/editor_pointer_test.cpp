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
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <string>

#include "core/model/ExpModel.h"
#include "editors/tests/EditorPointer.h"
#include "editors/ui/DlgModel.h"
#include "editors/ui/DlgTaskPar.h"
#include "editors/ui/DlgTaskParTrl.h"
#include "tests/support/gui/WxPump.h"

namespace qel {

using namespace test;

namespace {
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
