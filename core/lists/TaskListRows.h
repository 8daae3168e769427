// The rows of the tasks of one experiment model, as the Models page and the
// model editor show them: key the short code; one row per task slot that
// holds a task. A task whose plug-in is not loaded is marked "*" before its
// number, with "-" parts and "<TASK NOT AVAILABLE>" for its variables.
#pragma once

#include <vector>

#include "core/lists/ListRows.h"

namespace qel {

class CExpModel;

const std::vector<CListColumn>& TaskListColumns();
CListRows BuildTaskRows(const CExpModel* model);

}  // namespace qel
