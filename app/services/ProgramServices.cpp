/*
 * Provides the program's start-up services and its project object over the norms database, the
 * workstation users file and CQelProject. GetNormDatabase builds one database, on first use, over
 * a static table of loaded task norms; CStartupNorms opens it by path and, after a successful
 * hand-over of norm functions, holds the norms file as in use. The users service makes the folder
 * and file, opens them to every account, loads the list and holds it, and saves a user through a
 * retry-or-discard loop. CProgramProject forwards each call to its working CQelProject, which an
 * opened project object may replace.
 */
#include "app/services/ProgramServices.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "common/Prompt.h"
#include "core/model/ExpModelTask.h"
#include "db/DbException.h"
#include "db/acl/FileAccess.h"
#include "db/cfr/CfrRecordsets.h"
#include "db/norms/NormDatabase.h"
#include "engine/library/LoadedTaskNorms.h"
#include "engine/library/TaskLibraries.h"
#include "project/RunStoreRetry.h"
#include "project/users/WorkstationUsers.h"

namespace qel {

namespace {

// Used both as the message's first line and as its caption.
constexpr const char* kUsersCaption = "Users list";

// Any failure of stat counts as missing, not only a path that does not exist.
bool IsMissing(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) != 0;
}

void ShowAccessRefused(const std::string& path, const std::string& reason) {
  ShowPrompt(
      std::string(kUsersCaption) + "\n\"" + path + "\"\nis not open to every account of the workstation:\n" + reason,
      kUsersCaption, kPromptOk | kPromptIconWarning);
}

}  // namespace

// ---- norms -------------------------------------------------------------------------------

CNormDatabase& GetNormDatabase() {
  // Declared first, so it is built before the database made from it, and destroyed after it, since
  // statics go in reverse order.
  static CLoadedTaskNorms records;
  static CNormDatabase database(records);
  return database;
}

// The path is kept for the in-use hold taken in LoadAllZFunctions.
bool CStartupNorms::Open(const std::string& path) {
  m_path = path;
  m_database.SetPath(path.c_str(), "");
  return m_database.Open(true);
}

void CStartupNorms::LoadAllZFunctions() {
  // A negative count means the table could not be read: the norms file is then not held, and
  // GetHandedOver reports the negative value.
  m_handedOver = m_database.LoadAllZFunctions();
  if (m_handedOver >= 0) m_inUse.Hold(m_path, FileInUse::kNorms);
}

void CStartupNorms::Close() { m_database.Close(); }

// ---- workstation users -------------------------------------------------------------------

CWorkstationUsersService::CWorkstationUsersService(std::string path)
    : m_path(path.empty() ? GetUsersFilePath() : std::move(path)) {}

bool CWorkstationUsersService::Create(const std::string& path) {
  // A bare file name has an empty parent, so no folder is made and the file goes into the current
  // folder.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  if (!folder.empty() && IsMissing(folder)) {
    std::error_code ec;
    std::string reason;
    // A folder that cannot be made leaves the file uncreated; the load then fails and says so.
    if (std::filesystem::create_directories(folder, ec) && !SetFolderAccessForUsers(folder, true, &reason)) {
      // Reached only when the folder was just made, so an access refusal on a folder that already
      // existed is never shown.
      ShowAccessRefused(folder, reason);
    }
  }
  return CreateUsers(path, nullptr, false);
}

bool CWorkstationUsersService::SetFileAccessForUsers(const std::string& path) {
  std::string reason;
  // Qualified, this calls the free function of the same name and not this member, which would
  // recurse.
  if (qel::SetFileAccessForUsers(path, true, &reason)) return true;
  ShowAccessRefused(path, reason);
  return false;
}

bool CWorkstationUsersService::Load(const std::string& path) {
  if (!LoadUsers(path, &m_hasRegister, &m_users)) return false;
  // Held only after a successful load; a failed load holds nothing.
  m_inUse.Hold(path, FileInUse::kUsersList);
  return true;
}

bool CWorkstationUsersService::SaveUser(const CUserRecord& user, const std::string& actingUserId, bool add) {
  // Another workstation may be writing the shared list, or have put a copy
  // in its place: the operator is asked "Retry or Discard?".
  return StoreRunUntilStoredOrDiscarded(
             m_path,
             [&] {
               // Preset so that a failed save that reports no kind maps to kFailed.
               DbErrorKind failure = DbErrorKind::kOther;
               if (SaveUserToDatabase(m_path, user, add, actingUserId, std::string(), &failure)) {
                 return StoreOutcome::kStored;
               }
               if (failure == DbErrorKind::kBusy) return StoreOutcome::kBusy;
               // kReplaced maps to kReplaced; any other kind, kOther included, maps to kFailed.
               return failure == DbErrorKind::kReplaced ? StoreOutcome::kReplaced : StoreOutcome::kFailed;
             },
             StoredWork::kListedUser) == StoreResult::kStored;
}

// ---- the project object ------------------------------------------------------------------

CProgramProject::CProgramProject(ITaskRunData* runData) : m_runData(runData), m_project(NewProjectObject()) {}

// The constructor calls this for the first working project; m_tasks and m_runData are declared
// before m_project, so they are already initialised by then.
std::unique_ptr<CQelProject> CProgramProject::NewProjectObject() const {
  auto project = std::make_unique<CQelProject>(m_tasks);
  project->AttachRunData(m_runData);
  return project;
}

void CProgramProject::TakePlace(std::unique_ptr<CQelProject> opened) {
  // A null pointer leaves the working project in place.
  if (opened) m_project = std::move(opened);
}

CProgramProject::~CProgramProject() = default;

void CProgramProject::SetPath(const std::string& path) { m_project->SetPath(path.c_str()); }
void CProgramProject::SetPassword(const std::string& password) { m_project->SetPassword(password.c_str()); }
std::string CProgramProject::GetPath() const { return m_project->GetPath(); }
std::string CProgramProject::GetName() const { return m_project->GetName(); }
bool CProgramProject::IsOpen() const { return m_project->IsOpen(); }
bool CProgramProject::IsOpenCfr() const { return m_project->IsOpenCfr(); }
int CProgramProject::GetVersionNumber() const { return m_project->GetVersionNumber(); }
int CProgramProject::GetLastOpenResult() const { return m_project->GetOpenResult(); }

bool CProgramProject::ReadResponses(const std::string& testeeCode, const std::string& modelName, CExpModelTask& task,
                                    uint32_t assessment, int firstPart, int lastPart) {
  return m_project->ReadResponses(testeeCode, modelName, task, assessment, firstPart, lastPart);
}

bool CProgramProject::WriteResponses(const std::string& testeeCode, const std::string& modelName, CExpModelTask& task,
                                     const CTaskRunData& runData, int variableCount, const QelDateTime& runDate,
                                     bool* userAdded, bool* newVariablesRow) {
  // The rows of the stored variables are the task's own plug-in's.
  const ITaskLibrary* record = task.library ? task.library : FindTaskLibrary(task.TaskIdStr.c_str());
  // The library bound to the task comes first; the lookup by task id is used only when none is
  // bound.
  m_project->SetScoreVariableTable(record);
  return m_project->WriteResponses(testeeCode, modelName, task, runData, variableCount, runDate, userAdded,
                                   newVariablesRow);
}

bool CProgramProject::IsProjectUser(const std::string& id) const { return m_project->IsUser(id.c_str()); }

bool CProgramProject::AddProjectUser(const CUserRecord& user, const std::string& writerId) {
  return m_project->WriteProjectUser(user, writerId, false);
}

bool CProgramProject::ReadModel(const std::string& model, CExpModel* out) { return m_project->ReadModel(model, out); }

}  // namespace qel
