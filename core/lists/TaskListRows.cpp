/*
 * Builds the rows of a model's task list. The fixed column set is copied into the result first.
 * Then each task slot from 0 up to the model's clamped count adds one row, whose cells depend on
 * whether the task's plug-in library is loaded. The result field ends as the number of rows
 * produced.
 */
#include "core/lists/TaskListRows.h"

#include <string>

#include "core/model/ExpModel.h"
#include "core/model/ExpModelTask.h"
#include "core/text/ImageIndex.h"

namespace qel {

namespace {
constexpr const char* kTaskNotAvailable = "<TASK NOT AVAILABLE>";
constexpr const char* kDash = "-";
constexpr const char* kNotLoadedMark = "*";
}  // namespace

const std::vector<CListColumn>& TaskListColumns() {
  static const std::vector<CListColumn> kColumns = {{"No.", -40}, {"Id", 60},     {"Name", 100},
                                                    {"Ver", -60}, {"Parts", -60}, {"Vars", 200}};
  return kColumns;
}

CListRows BuildTaskRows(const CExpModel* model) {
  CListRows out;
  out.columns = TaskListColumns();
  if (!model) return out;
  for (int slot = 0; slot < model->GetTaskCount(); ++slot) {
    const CExpModelTask* task = model->GetTask(slot);
    if (!task) continue;
    const bool loaded = task->IsLibraryLoaded();
    // Rows are numbered from the rows already added, starting at 1.
    const int i = static_cast<int>(out.rows.size());
    CListRow row;
    row.key = task->TaskIdStr;
    row.image = GetImageIndex(static_cast<int>(task->TaskId));
    // An unloaded task in row 3 shows "*3" and "-" parts. The library is asked for its part and
    // variable counts only when it is loaded.
    row.cells = {(loaded ? "" : kNotLoadedMark) + std::to_string(i + 1),
                 row.key,
                 task->TaskName,
                 NumberText(task->w.TaskVersion),
                 loaded ? NumberText(static_cast<uint32_t>(task->GetPartCount())) : kDash,
                 loaded ? NumberText(static_cast<uint32_t>(task->GetScoreVariableCount())) : kTaskNotAvailable};
    out.rows.push_back(std::move(row));
  }
  out.result = static_cast<int>(out.rows.size());
  return out;
}

}  // namespace qel
