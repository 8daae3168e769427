// The project object as the document, the main view and the pages use it:
// the working project's file, its open state and format. The project object
// implements it; the program installs a factory that makes one for the
// document. Without a factory the document has no project object and every
// command that needs one does nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace qel {

class CQelProject;
class CUserRecord;
class IAdminProject;
class IRunProject;

class IDocProject {
 public:
  virtual ~IDocProject() = default;

  virtual void SetPath(const std::string& path) = 0;
  virtual void SetPassword(const std::string& password) = 0;
  // The project file's path; empty when none.
  virtual std::string GetPath() const = 0;
  // The path's file title (no folder, no extension).
  virtual std::string GetName() const = 0;
  // True when a project path is set.
  virtual bool IsOpen() const = 0;
  // True when a path is set, the last open succeeded and the project keeps
  // the 21 CFR rules.
  virtual bool IsOpenCfr() const = 0;
  // The format's version number (4 or more: the CFR format).
  virtual int GetVersionNumber() const = 0;
  // The last open's result: 0 success, 2 file not found, 5 password needed.
  virtual int GetLastOpenResult() const = 0;
  // The same project as a run and the administration dialogs see it; null
  // when this project object offers no such view.
  virtual IRunProject* GetRunProject() { return nullptr; }
  virtual IAdminProject* GetAdminProject() { return nullptr; }
  // The project object itself, whose files the score dialog of a run reads;
  // null when this project object has none.
  virtual CQelProject* GetProjectObject() { return nullptr; }
  // Whether the Id is one of the open project's users (false without any).
  virtual bool IsProjectUser(const std::string& /*id*/) const { return false; }
  // Adds the user to the project's users, the change recorded as writerId's;
  // false for a plain project or without project users.
  virtual bool AddProjectUser(const CUserRecord& /*user*/, const std::string& /*writerId*/) { return false; }
};

// Modes of the project dialog.
enum ProjectDialogMode : int {
  kProjectProperties = 0,
  kProjectUsersList = 1,
  kProjectOpenBrowse = 2,
  kProjectOpenPath = 3,
  kProjectCreate = 4,
  kProjectCompact = 5,
  kProjectPassword = 6,
  kProjectConvert = 7,
};
// The project dialog on the project object in a mode; true when confirmed.
// The program installs it; without one nothing runs and the answer is false.
// In the two open modes the dialog opens a file as the working project: the
// file at path (with no password), or, with an empty path, the one the
// project object names (with its password; chosen with "..." in the browse
// mode). It is opened into a new project object made aside, which takes the
// working one's place only once it opened: a failed or cancelled open leaves
// the working project as it was.
using ProjectDialogRunner = std::function<bool(IDocProject* project, int mode, const std::string& path)>;
void SetProjectDialogRunner(ProjectDialogRunner runner);
bool RunProjectDialog(IDocProject* project, int mode, const std::string& path = std::string());

// The user dialog's project form logging in a user of the project, with the
// offer to add that user to the workstation's list; true when confirmed,
// with the user's stored record and whether the addition was asked. The
// program installs it; without one nothing runs and the answer is false.
using ProjectUserLogin = std::function<bool(IDocProject* project, CUserRecord* user, bool* addToWorkstation)>;
void SetProjectUserLogin(ProjectUserLogin login);
bool RunProjectUserLogin(IDocProject* project, CUserRecord* user, bool* addToWorkstation);

using DocProjectFactory = std::function<std::unique_ptr<IDocProject>()>;
void SetDocProjectFactory(DocProjectFactory factory);
// A new project object; null without a factory.
std::unique_ptr<IDocProject> MakeDocProject();
// The program's one project object, made by the factory on first use (null
// without a factory); it outlives every document, so a new or opened model
// leaves the working project as it is. ResetProgramProject ends it.
IDocProject* GetProgramProject();
void ResetProgramProject();

}  // namespace qel
