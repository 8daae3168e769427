/*
 * Keeps the hooks the program installs (project factory, project dialog runner, user login) and
 * the one program project, each in a function-local static, so each exists from its first use. The
 * Run functions answer false when their hook or a needed pointer is missing.
 */
#include "project/DocProject.h"

namespace qel {

namespace {
DocProjectFactory& Factory() {
  static DocProjectFactory factory;
  return factory;
}
ProjectDialogRunner& Runner() {
  static ProjectDialogRunner runner;
  return runner;
}
}  // namespace

void SetProjectDialogRunner(ProjectDialogRunner runner) { Runner() = std::move(runner); }

namespace {
ProjectUserLogin& UserLogin() {
  static ProjectUserLogin login;
  return login;
}
}  // namespace

void SetProjectUserLogin(ProjectUserLogin login) { UserLogin() = std::move(login); }

bool RunProjectUserLogin(IDocProject* project, CUserRecord* user, bool* addToWorkstation) {
  // Cleared first, so the caller reads false whenever the login does not run or declines.
  if (addToWorkstation) *addToWorkstation = false;
  return project && user && UserLogin() && UserLogin()(project, user, addToWorkstation);
}

bool RunProjectDialog(IDocProject* project, int mode, const std::string& path) {
  return project && Runner() && Runner()(project, mode, path);
}

void SetDocProjectFactory(DocProjectFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<IDocProject> MakeDocProject() { return Factory() ? Factory()() : nullptr; }

namespace {
std::unique_ptr<IDocProject>& ProgramProject() {
  static std::unique_ptr<IDocProject> project;
  return project;
}
}  // namespace

IDocProject* GetProgramProject() {
  // A null project is remade on every call, so a factory installed after an early call is still
  // used.
  if (!ProgramProject()) ProgramProject() = MakeDocProject();
  return ProgramProject().get();
}

void ResetProgramProject() { ProgramProject().reset(); }

}  // namespace qel
