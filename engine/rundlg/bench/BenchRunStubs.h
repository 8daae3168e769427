// What the run benchmarks hand a run dialog in place of the program's
// project and score dialog: a project without stored trials that stores
// nothing, and a score dialog closed unseen.
#pragma once

#include <wx/defs.h>

#include <string>

#include "core/model/ExpModelTask.h"
#include "engine/rundlg/RunProject.h"
#include "engine/rundlg/ScoreDialog.h"

namespace qel::bench {

class EmptyProject final : public IRunProject {
 public:
  std::string GetPath() const override { return "bench"; }
  bool CanStoreRuns(std::string*) override { return true; }
  bool ReadResponses(const std::string&, const std::string&, CExpModelTask& task, uint32_t, int, int) override {
    task.trialCounts[task.currentPart] = 0;
    return true;
  }
  bool WriteResponses(const std::string&, const std::string&, CExpModelTask&, const CTaskRunData&, int,
                      const QelDateTime&, bool*, bool*) override {
    return false;
  }
};

class NoScores final : public IScoreDialogFactory {
 public:
  int RunScoreDialog(const ScoreDialogRequest&) override { return wxID_CANCEL; }
};

}  // namespace qel::bench
