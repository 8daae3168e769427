// The score dialog of the program's runs: the run dialog's owners (the
// program's own runs and the Assessments page's) hand it to their run
// dialogs, which bring it up as a run ends.
#pragma once

#include "engine/rundlg/ScoreDialog.h"

namespace qel {

class IDocProject;

// The score dialog as the logged-in user sees it, over the scores of the
// project object the runs are stored into: the program's
// (GetProgramProject()) unless another is given. A run stored elsewhere, or
// into a project that is not open, gets a dialog that knows no project and
// offers no saving.
class CProgramScoreDialogs final : public IScoreDialogFactory {
 public:
  explicit CProgramScoreDialogs(IDocProject* project = nullptr) : m_project(project) {}
  int RunScoreDialog(const ScoreDialogRequest& request) override;

 private:
  IDocProject* m_project;
};

}  // namespace qel
