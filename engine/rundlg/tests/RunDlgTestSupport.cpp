/*
 * Holds what all run dialog tests share: a host and run data created once on first use and never
 * deleted, helpers that bind a task to a loaded plug-in or build a dialog on them, and one
 * scripted plug-in kept active.
 */
#include "engine/rundlg/tests/RunDlgTestSupport.h"

#include <wx/app.h>

#include <memory>

namespace qel {

namespace test {

CTaskHost& Host() {
  static CTaskHost* host = new CTaskHost;  // lives as long as the program, as in the program
  return *host;
}

CTaskRunData& RunData() {
  static CTaskRunData* data = new CTaskRunData;
  return *data;
}

bool LoadPluginTask(CTaskLibrary& library, CExpModelTask& task, const char* path) {
  library.host = &Host();
  if (!library.Load(path, true)) return false;
  task.SetFromModelTask(library.modelDefault);
  task.library = &library;
  return true;
}

CDlgRun* MakeRunDialog(CExpModelTask& task, IScoreDialogFactory& scores) {
  RunData().SetTask(&task);
  auto* dialog = new CDlgRun(nullptr, Host(), RunData());
  dialog->SetScoreDialogs(&scores);
  dialog->SetTask(&task);
  dialog->SetTitle(true);
  return dialog;
}

void Pump() {
  // Three passes, so that events queued while earlier ones were handled are handled too.
  for (int i = 0; i < 3; ++i) wxTheApp->ProcessPendingEvents();
}

namespace {

std::unique_ptr<PluginScript> g_script;

}  // namespace

PluginScript& TheScript() {
  if (!g_script) ResetScript();
  return *g_script;
}

void ResetScript() {
  auto script = std::make_unique<PluginScript>();
  script->clock = [] { return Host().GetRunTimeMs(); };
  script->host = &Host();
  // The new script is activated before g_script takes it, so the previous script is freed only
  // after the plug-in layer no longer points at it.
  SetActivePluginScript(script.get());
  g_script = std::move(script);
}

}  // namespace test

}  // namespace qel
