// What the run dialog tests share: the program's host and run data, the
// scripted plug-in reading the host's run clock, and event pumping (the
// recording devices, project and score dialog are those of the session
// tests).
#pragma once

#include "core/model/ExpModelTask.h"
#include "core/rundata/TaskRunData.h"
#include "engine/host/ui/TaskHost.h"
#include "engine/library/TaskLibrary.h"
#include "engine/rundlg/tests/RunSessionFakes.h"
#include "engine/rundlg/ui/DlgRun.h"

namespace qel {

namespace test {

// The program's one host and run data (made after wx is up).
CTaskHost& Host();
CTaskRunData& RunData();

// A plug-in file of the program folder loaded on the program's host by the
// program's loader, and `task` bound to it with its model defaults; false
// when it does not load.
bool LoadPluginTask(CTaskLibrary& library, CExpModelTask& task, const char* path);
// The program's run dialog for `task` (its words set) on the program's
// host and run data, the score dialog being `scores`; destroyed by the caller.
CDlgRun* MakeRunDialog(CExpModelTask& task, IScoreDialogFactory& scores);

// Handles everything queued for the user-interface thread.
void Pump();

// The scripted plug-in of tests/support, reading the run clock of the
// program's host and publishing its trial list there at the prepare command.
PluginScript& TheScript();
void ResetScript();

}  // namespace test

}  // namespace qel
