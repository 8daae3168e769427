/*
 * Links model tasks to their loaded libraries by task id and copies each library's defaults onto
 * the task; BindModelTasks passes every index through BindModelTaskAt and BindModelTask down to
 * BindModelTaskTo.
 */
#include "engine/library/ModelTaskBinding.h"

#include "core/model/ExpModel.h"
#include "engine/library/TaskLibraries.h"
#include "include/qel/ExpModelTaskInterface.h"

namespace qel {

void BindModelTask(IExpModelTask* task) {
  if (!task) return;
  BindModelTaskTo(task, FindTaskLibrary(task->TaskIdStr.c_str()));
}

void BindModelTaskTo(IExpModelTask* task, CTaskLibrary* library) {
  if (!task) return;
  // The link is set even when null, so the task drops any earlier library, but its settings then
  // stay as they were.
  task->library = library;
  if (!library) return;
  // Only the response-type bits come from the library; the other TaskType bits are kept.
  task->w.TaskType = (task->w.TaskType & ~kResponseTypeMask) | ResponseTypeOf(library->defaultTaskType);
  task->w.TaskFlags = library->defaultTaskFlags;
  task->w.TaskIntrAfterTrials = library->defaultIntrAfterTrials;
  task->w.TaskIntrContinue = library->defaultIntrContinue;
  task->w.TaskIntrReplaceTrial = library->defaultIntrReplaceTrial;
}

void BindModelTaskAt(CExpModel* model, int i) {
  if (!model || i < 0 || i >= model->GetTaskCount()) return;
  if (CExpModelTask* task = model->GetTask(i)) BindModelTask(task);
}

void BindModelTasks(CExpModel* model) {
  if (!model) return;
  for (int i = 0; i < model->GetTaskCount(); ++i) BindModelTaskAt(model, i);
}

}  // namespace qel
