#include "app/ui/ProgramScoreDialogs.h"

#include <memory>

#include "core/startup/AppStartup.h"
#include "project/DocProject.h"
#include "project/QelProject.h"
#include "scores/ProjectScoreStore.h"
#include "scores/ui/DlgScore.h"

namespace qel {

int CProgramScoreDialogs::RunScoreDialog(const ScoreDialogRequest& request) {
  CScoreDialogFactory dialogs;
  ScoreUser user;
  user.id = GetCurrentUserId();
  user.firstName = GetCurrentUserFirstName();
  user.surname = GetCurrentUserSurname();
  user.cfrMode = kCfrMode;
  dialogs.SetUser(user);
  // The scores of the project the run stores into, in either format: without
  // it the dialog knows no project and offers no saving.
  IDocProject* doc = m_project ? m_project : GetProgramProject();
  CQelProject* project = doc && doc->IsOpen() && request.project && request.project == doc->GetRunProject()
                             ? doc->GetProjectObject()
                             : nullptr;
  std::unique_ptr<CProjectScoreStore> store;
  if (project) {
    store = std::make_unique<CProjectScoreStore>(*project);
    dialogs.SetStore(store.get());
  }
  return dialogs.RunScoreDialog(request);
}

}  // namespace qel
