// The editors' windows: the model editor holding every plug-in of the
// program folder and a task whose plug-in is missing, and every page of the
// task dialog for six different tasks (a two-key task with trial lists, a
// mouse task, a one-key task, a task with the plug-in's own page, a task
// with a timing of its own, an interruptible task that neither replaces
// trials nor gives dummies), with the norm curve of a Z variable.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/model/ExpModel.h"
#include "core/ui/AppImageLists.h"
#include "display/ui/DDDisplay.h"
#include "display/ui/WndDD.h"
#include "editors/TaskParHelp.h"
#include "editors/TimingRules.h"
#include "editors/ui/DlgModel.h"
#include "editors/ui/DlgTaskPar.h"
#include "editors/ui/DlgTaskParTrl.h"
#include "editors/ui/DlgTaskParVar.h"
#include "editors/ui/EditorServices.h"
#include "engine/library/TaskLibrary.h"
#include "engine/rundlg/tests/RunDlgTestSupport.h"
#include "scores/ui/ScoreNormGraph.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/gui/WxPump.h"

namespace qel {

using namespace test;

namespace {

// The editors' texts read from their manifest in the source folder (the
// gallery's own resources hold only the run's texts).
std::string EditorText(uint32_t id) {
  static const std::map<uint32_t, std::string> texts = [] {
    std::map<uint32_t, std::string> map;
    const std::string folder = QEL_SOURCE_DIR "/editors/resources/";
    std::ifstream manifest(folder + "texts.txt");
    std::string type, file;
    uint32_t textId = 0;
    for (std::string line; std::getline(manifest, line);) {
      std::istringstream in(line);
      if (line.empty() || line[0] == '#' || !(in >> type >> textId >> file) || type != "TEXT") continue;
      std::ifstream text(folder + file, std::ios::binary);
      map[textId] = std::string(std::istreambuf_iterator<char>(text), {});
    }
    return map;
  }();
  const auto it = texts.find(id);
  return it == texts.end() ? std::string() : it->second;
}

struct Plugins {
  Plugins() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(QEL_OUTPUT_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("Qel", 0) == 0 && entry.path().extension() == ".qet") paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
      auto library = std::make_unique<CTaskLibrary>();
      library->host = &Host();
      if (library->Load(path.c_str(), false)) libraries.push_back(std::move(library));
    }
    for (auto& l : libraries) services.libraries.push_back(l.get());
    services.runData = &RunData();
    services.host = &Host();
    services.texts = EditorText;
    services.normGraph = &ScoreNormGraph();
    // The lists show the program's icons, as in the program.
    smallImages.reset(CreateNodeImageList(kSmallIconSize));
    SetAppSmallImageList(smallImages.get());
  }
  ~Plugins() {
    SetAppSmallImageList(nullptr);
    for (auto& l : libraries) l->Unload();
  }
  CTaskLibrary* Find(const std::function<bool(const CTaskLibrary&)>& wanted) {
    for (auto& l : libraries) {
      if (wanted(*l)) return l.get();
    }
    return nullptr;
  }
  std::vector<std::unique_ptr<CTaskLibrary>> libraries;
  EditorServices services;
  std::unique_ptr<wxImageList> smallImages;
};

const char* const kTabNames[] = {"instruction", "general", "feedback", "timing", "trials", "variables", "parameters"};

TEST(EditorWindows, ModelEditorWithEveryPlugin) {
  Plugins plugins;
  ASSERT_GE(plugins.libraries.size(), 20u);
  CExpModel model;
  model.m_name = "Screening";
  model.m_loaded = 1;
  for (auto& l : plugins.libraries) {
    CExpModelTask task;
    task.SetFromModelTask(l->modelDefault);
    model.AddTask(task);
  }
  // A task whose plug-in is missing from the program folder.
  CExpModelTask missing;
  missing.TaskId = 97;
  missing.TaskIdStr = "QQ";
  missing.TaskName = "Retired task";
  missing.w.TaskVersion = 1;
  model.AddTask(missing);
  auto* dialog = new CDlgModel(nullptr, &model, true, plugins.services);
  dialog->SelectRow(2);
  ExpectDrawn(Snap(dialog, "model_editor"), "model editor");
  dialog->Tabs().SelectTab(kTabTiming);
  Pump(30);
  ExpectDrawn(Snap(dialog, "model_editor_timing"), "model editor timing");
  // The pages of a timed task of two parts, of a task with trial lists and of an interruptible one.
  for (const char* code : {"PU", "SAA", "MAA1"}) {
    for (int row = 0; row < model.GetTaskCount(); ++row) {
      if (model.GetTask(row)->TaskIdStr != code) continue;
      dialog->SelectRow(row);
      dialog->TaskList().EnsureVisible(row);
      for (const int tab : {kTabGeneral, kTabTrials, kTabVariables}) {
        dialog->Tabs().SelectTab(tab);
        Pump(30);
        const std::string name = std::string("model_editor_") + code + "_" + kTabNames[tab];
        ExpectDrawn(Snap(dialog, name), name);
      }
    }
  }
  // The task whose plug-in is missing: "*" before its number, not to be run.
  dialog->Tabs().SelectTab(kTabGeneral);
  dialog->SelectRow(model.GetTaskCount() - 1);
  dialog->TaskList().EnsureVisible(model.GetTaskCount() - 1);
  Pump(30);
  ExpectDrawn(Snap(dialog, "model_editor_missing_plugin"), "model editor, a plug-in missing");
  dialog->Destroy();
  Pump(30);
  wxTheApp->ProcessIdle();
}

TEST(EditorWindows, EveryPageOfTheTaskDialogForSixTasks) {
  Plugins plugins;
  CTaskLibrary* chosen[] = {
      plugins.Find(
          [](const CTaskLibrary& l) { return (l.defaultTaskFlags & 3) > 1 && ResponseTypeOf(l.defaultTaskType) == 2; }),
      plugins.Find([](const CTaskLibrary& l) { return ResponseTypeOf(l.defaultTaskType) == 0; }),
      plugins.Find([](const CTaskLibrary& l) {
        return ResponseTypeOf(l.defaultTaskType) == 1 && (l.defaultTaskFlags & 0x10000);
      }),
      plugins.Find([](const CTaskLibrary& l) { return l.page != nullptr; }),
      plugins.Find([](const CTaskLibrary& l) {
        return TimingApplies(l.defaultTaskType, l.defaultTaskFlags) && l.taskDescription &&
               l.taskDescription->presetCount > 0;
      }),
      // An interruptible task that neither replaces trials nor gives dummies.
      plugins.Find([](const CTaskLibrary& l) {
        const uint32_t continuation = l.modelDefault ? l.modelDefault->w.TaskIntrContinue : 0;
        return TimingApplies(l.defaultTaskType, l.defaultTaskFlags) && continuation != kContinueDummyTrials &&
               continuation != kContinueReplaceTrial;
      }),
  };
  int shown = 0;
  std::set<CTaskLibrary*> done;
  for (CTaskLibrary* library : chosen) {
    if (!library || !done.insert(library).second) continue;
    CExpModelTask task;
    task.SetFromModelTask(library->modelDefault);
    task.library = library;
    task.loaded = 1;
    const std::string code = task.TaskIdStr;
    auto* dialog = new CDlgTaskPar(nullptr, &task, "Screening", true, plugins.services);
    for (int tab = 0; tab < dialog->Tabs().GetTabCount(); ++tab) {
      dialog->Tabs().SelectTab(tab);
      if (tab == kTabTrials) {
        dialog->Tabs().Trials().SelectForPreview(0, 0);
      }
      Pump(30);
      const std::string name = "task_dialog_" + code + "_" + kTabNames[tab];
      ExpectDrawn(Snap(dialog, name), name);
      if (tab == kTabVariables) {
        // The norm curve of the first variable with a Z-score, in place of the list.
        for (int row = 0; row < task.GetScoreVariableCount(); ++row) {
          if (!task.HasZScore(row)) continue;
          dialog->Tabs().Variables().OpenGraph(row);
          Pump(30);
          ExpectDrawn(Snap(dialog, name + "_norm"), name + "_norm");
          dialog->Tabs().Variables().SetGraph(false);
          break;
        }
      }
    }
    dialog->Destroy();
    Pump(30);
    wxTheApp->ProcessIdle();
    ++shown;
  }
  EXPECT_GE(shown, 3);
}

// The model editor's pages as they show after a change of task: the
// Variables page after the norm graph of the task before, the Trials page
// after a trial of the task before was previewed; a plug-in's own page in
// a read-only view of a stored task; the display's properties over the
// Trials page's preview.
TEST(EditorWindows, PagesAfterAChangeOfTaskAndAReadOnlyPluginPage) {
  Plugins plugins;
  auto byCode = [&plugins](const char* code) {
    return plugins.Find(
        [code](const CTaskLibrary& l) { return l.modelDefault && std::string(l.modelDefault->TaskIdStr) == code; });
  };
  CTaskLibrary* withZ = plugins.Find([](const CTaskLibrary& l) {
    CExpModelTask task;
    task.SetFromModelTask(l.modelDefault);
    task.library = const_cast<CTaskLibrary*>(&l);
    for (int row = 0; row < task.GetScoreVariableCount(); ++row) {
      if (task.HasZScore(row)) return true;
    }
    return false;
  });
  CTaskLibrary* sustained = byCode("SAO2");
  CTaskLibrary* tapping = byCode("TP");
  ASSERT_TRUE(withZ && sustained && tapping);
  CExpModel model;
  model.m_name = "Screening";
  model.m_loaded = 1;
  for (CTaskLibrary* library : {withZ, sustained, tapping}) {
    CExpModelTask task;
    task.SetFromModelTask(library->modelDefault);
    model.AddTask(task);
  }
  auto* editor = new CDlgModel(nullptr, &model, true, plugins.services);
  editor->SelectRow(0);
  editor->Tabs().SelectTab(kTabVariables);
  Pump(30);
  for (int row = 0; row < model.GetTask(0)->GetScoreVariableCount(); ++row) {
    if (!model.GetTask(0)->HasZScore(row)) continue;
    editor->Tabs().Variables().OpenGraph(row);
    break;
  }
  Pump(30);
  editor->SelectRow(1);
  Pump(30);
  ExpectDrawn(Snap(editor, "model_editor_variables_after_graph"), "the Variables page after a norm graph");
  editor->Tabs().SelectTab(kTabTrials);
  editor->Tabs().Trials().SelectForPreview(CDlgTaskParTrl::kSourcePractice, 0);
  Pump(30);
  ExpectDrawn(Snap(editor, "model_editor_trials_preview"), "a trial previewed");
  editor->SelectRow(2);
  Pump(30);
  ExpectDrawn(Snap(editor, "model_editor_trials_after_change"), "the Trials page of the next task");
  // The display's "Properties", chosen on the preview's context menu.
  CWndDD* display = editor->Tabs().Trials().PreviewDisplay().GetWndDD();
  display->m_ptContext = editor->GetScreenRect().GetTopRight();
  wxCommandEvent choose(wxEVT_MENU, CWndDD::kIdProperties);
  display->GetWindow()->GetEventHandler()->ProcessEvent(choose);
  ASSERT_NE(display->GetPropertiesDialog(), nullptr);
  ExpectDrawn(Snap(display->GetPropertiesDialog(), "display_properties_preview"), "the preview's properties");
  display->CloseProperties();
  editor->Destroy();
  Pump(30);

  // A stored task viewed (not loaded): its page greyed, taking no input.
  CTaskLibrary* vss = byCode("VSS");
  ASSERT_NE(vss, nullptr);
  CExpModelTask task;
  task.SetFromModelTask(vss->modelDefault);
  task.library = vss;
  task.loaded = 0;
  auto* dialog = new CDlgTaskPar(nullptr, &task, "Screening", false, plugins.services);
  dialog->Tabs().SelectTab(kTabParameters);
  Pump(30);
  ExpectDrawn(Snap(dialog, "task_dialog_VSS_parameters_view"), "a plug-in's page in a read-only view");
  dialog->Destroy();
  Pump(30);
  wxTheApp->ProcessIdle();
}

// The task dialog's Help button shows the help of the page in view.
TEST(EditorWindows, TaskDialogHelp) {
  Plugins plugins;
  CTaskLibrary* tapping = plugins.Find(
      [](const CTaskLibrary& l) { return l.modelDefault && std::string(l.modelDefault->TaskIdStr) == "TP"; });
  ASSERT_NE(tapping, nullptr);
  CExpModelTask task;
  task.SetFromModelTask(tapping->modelDefault);
  task.library = tapping;
  task.loaded = 1;
  auto* dialog = new CDlgTaskPar(nullptr, &task, "Screening", true, plugins.services);
  dialog->Show();
  Pump(50);
  ExpectDrawn(SnapModal(kTaskParHelpTitle, "task_dialog_help",
                        [dialog] {
                          wxWindow* button = dialog->FindWindow(CDlgTaskPar::kIdHelp);
                          wxCommandEvent help(wxEVT_BUTTON, CDlgTaskPar::kIdHelp);
                          help.SetEventObject(button);
                          button->GetEventHandler()->ProcessEvent(help);
                        }),
              "task dialog help");
  dialog->Destroy();
  Pump(30);
  wxTheApp->ProcessIdle();
}

}  // namespace

}  // namespace qel
