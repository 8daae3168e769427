#include "project/QelProject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <vector>

#include "common/AtomicFile.h"
#include "common/FileErrorText.h"
#include "common/Prompt.h"
#include "core/model/ExpModel.h"
#include "core/rundata/TaskRunData.h"
#include "core/users/LoggedUser.h"
#include "db/Dao.h"
#include "db/DbException.h"
#include "db/SqliteConnection.h"
#include "db/cfr/CfrTables.h"
#include "db/plain/PlainTables.h"
#include "project/RunStoreRetry.h"
#include "project/TesteeInfo.h"

namespace qel {

namespace {

constexpr char kCaption[] = "Qel";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A file with neither the header of an unprotected database nor the whole
// pages of a protected one, a database of another kind (a users list, a
// norms file), or one whose header is damaged.
void ShowNotAProject(const std::string& path, bool damaged = false) {
  ShowPrompt(WrongFileText(path, "project", damaged), kCaption, kPromptOk | kPromptIconStop);
}

// A project holds the header table of its format: the owner texts of a
// plain project, the project strings of an audited one.
bool HoldsAProject(CDbOdbcAccess& connection, bool* isCfr) {
  const bool cfr = connection.TableExists(CProjectDbCfr::GetMarkerTableName());
  if (isCfr) *isCfr = cfr;
  return cfr || connection.TableExists(kPlainTableOwner);
}

// False, told with showMessages, when the file at path opens as a database
// that holds no project (a users list, a norms file): nothing is made from
// it nor written into it. A file that does not open is left to the work
// itself, which tells why.
bool OpensAsAProject(const std::string& path, const std::string& password, bool showMessages) {
  CDbOdbcAccess connection;
  connection.SetPassword(password);
  bool project = true;
  try {
    if (!connection.Open(path, kDbOpenReadOnly)) return true;
    project = HoldsAProject(connection, nullptr);
    connection.Close();
  } catch (const DbException&) {
    return true;
  }
  if (!project && showMessages) ShowNotAProject(path);
  return project;
}

// False, told with showMessages, when the file at path is in use: made
// ("A new project") would take its place.
bool NotInUse(const std::string& path, const char* made, bool showMessages) {
  const FileInUse held = FindFileInUse(path);
  if (held == FileInUse::kNone) return true;
  if (showMessages) ShowPrompt(FileInUseRefusal(path, held, made), kCaption, kPromptOk | kPromptIconStop);
  return false;
}

// The names of the file at path in the file system (its hard links); 0
// when it cannot be told or it is no file (a folder counts its entries).
nlink_t NamesOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_nlink : 0;
}

// False, told with showMessages, when the project file at path has other
// names (hard links): a copy put in place under this name reaches this name
// alone, and the file under the others would go on as it is. what and
// refused say what the copy would do and that it is not done.
bool OneNameOnly(const std::string& path, const std::string& what, const std::string& refused, bool showMessages) {
  const nlink_t names = NamesOf(path);
  if (names <= 1) return true;
  if (showMessages) {
    ShowPrompt("Project " + Quoted(path) + "\nis one file with " + std::to_string(names) + " names (hard links).\n" +
                   what + "\n" + refused,
               kCaption, kPromptOk | kPromptIconStop);
  }
  return false;
}

// The living project objects: a file's new password reaches each of them.
// (Guarded: tests and tools keep project objects on threads of their own.)
struct LivingProjects {
  std::mutex lock;
  std::vector<CQelProject*> projects;
};
LivingProjects& Living() {
  static LivingProjects living;
  return living;
}

// The project file at path is protected by password now: every project
// object of that file (however its path is spelled) takes it.
void PassOnPassword(const std::string& path, const std::string& password) {
  LivingProjects& living = Living();
  std::lock_guard<std::mutex> guard(living.lock);
  for (CQelProject* project : living.projects) {
    if (IsSameFile(project->GetPath(), path)) project->SetPassword(password.c_str());
  }
}

}  // namespace

CQelProject::CQelProject(const ITaskAvailability& tasks)
    : CProjectData(tasks), m_plain(&m_connection), m_cfr(&m_connection) {
  m_plain.SetProject(this);
  m_cfr.SetProject(this);
  LivingProjects& living = Living();
  std::lock_guard<std::mutex> guard(living.lock);
  living.projects.push_back(this);
}

CQelProject::~CQelProject() {
  LivingProjects& living = Living();
  std::lock_guard<std::mutex> guard(living.lock);
  std::erase(living.projects, this);
}

void CQelProject::SetLoggedUser(const CUserRecord* user) {
  if (!user) {
    LogoutCurrentUser();
  } else if (user != &g_LoggedUser) {
    g_LoggedUser = *user;
  }
}
const CUserRecord* CQelProject::GetLoggedUser() { return &g_LoggedUser; }
bool CQelProject::IsUserLoggedIn() { return qel::IsUserLoggedIn(); }

// ---- static project operations ----------------------------------------------------

bool CQelProject::CreateProject(const std::string& path, const std::string& owner, const std::string& comment,
                                const char* password, bool withDefaultCode, bool showMessages) {
  if (path.empty() || !NotInUse(path, "A new project", showMessages)) return false;
  if (IsUserLoggedIn()) {
    return CProjectDbCfr::CreateProjectFile(path, g_LoggedUser, owner, comment, password, withDefaultCode, showMessages,
                                            true);
  }
  return CProjectDbPlain::CreateProjectFile(path, owner, comment, password, withDefaultCode, showMessages, true);
}

int CQelProject::OpenDatabase(const std::string& path, CDbOdbcAccess& connection, bool* isCfr, OpenMessages messages) {
  const bool showMessages = messages != OpenMessages::kNone;
  if (isCfr) *isCfr = false;
  if (path.empty()) return kNotOpened;
  try {
    if (!connection.Open(path, kDbOpenReadOnly)) return kNotOpened;
    if (!HoldsAProject(connection, isCfr)) {
      connection.Close();
      if (showMessages) ShowNotAProject(path);
      return kNotOpened;
    }
    return kOpened;
  } catch (const DbException& e) {
    const int code = ClassifyDBException(&e);
    if (e.Kind() == DbErrorKind::kNotADatabase || e.Kind() == DbErrorKind::kDamaged) {
      if (showMessages) ShowNotAProject(path, e.Kind() == DbErrorKind::kDamaged);
      return code;
    }
    if (code == kPasswordResult) {
      if (messages == OpenMessages::kAll) {
        const char* reason = connection.GetPassword().empty() ? kPasswordRequiredText : kInvalidPasswordText;
        ShowPrompt("Project " + Quoted(path) + "\r\n" + reason + "!", kCaption, kPromptOk | kPromptIconStop);
      }
      return code;
    }
    if (e.Kind() == DbErrorKind::kMissingFile) {
      if (showMessages) {
        ShowPrompt("Project " + Quoted(path) + "\r\n" + MissingFileText(path), kCaption, kPromptOk | kPromptIconStop);
      }
      return code;
    }
    return ReportDBException(&e, path, std::string(), showMessages);
  }
}

bool CQelProject::CanConvertToCfr(const std::string& path, CDbOdbcAccess& connection) {
  if (path.empty()) return false;
  bool isCfr = false;
  if (OpenDatabase(path, connection, &isCfr, OpenMessages::kAll) != kOpened) return false;
  if (isCfr) {
    ShowPrompt("Project\n" + Quoted(path) + "\nis already CFR project.", kCaption, kPromptOk | kPromptIconInfo);
    connection.Close();
    return false;
  }
  return true;
}

bool CQelProject::ConvertToCfr(const std::string& plainPath, const std::string& cfrPath, const char* plainPassword,
                               const char* cfrPassword, const ProgressReport& progress) {
  CDbOdbcAccess plain;
  plain.SetPassword(plainPassword ? plainPassword : "");
  if (plainPath.empty() || cfrPath.empty() || !IsUserLoggedIn()) return false;
  // The plain project is never changed: it is no place for its conversion.
  if (IsSameFile(plainPath, cfrPath)) {
    ShowPrompt("Project " + Quoted(plainPath) +
                   "\ncannot be converted into itself: the plain project is never changed.\n"
                   "Choose another file for the CFR compliant project.",
               kCaption, kPromptOk | kPromptIconStop);
    return false;
  }
  if (!NotInUse(cfrPath, "A converted project", true)) return false;
  if (!CanConvertToCfr(plainPath, plain)) return false;
  bool converted = false;
  {
    // The plain project's owner text and comment become the new header's.
    CProjectDbPlain source(&plain);
    source.SetPath(plainPath);
    source.SetPassword(plainPassword);
    if (source.Load(&plain, true, 1) == 0) {
      converted = CProjectDbCfr::ConvertFromPlain(&plain, cfrPath, g_LoggedUser, source.GetOwner(),
                                                  source.GetOwnerComment(), cfrPassword, QelDateTime(), progress);
    }
  }
  if (plain.IsOpen()) plain.Close();
  if (converted) {
    ShowPrompt("Project\n" + Quoted(plainPath) + "\nconverted into CFR compliant project\n" + Quoted(cfrPath) + "\n",
               kCaption, kPromptOk | kPromptIconInfo);
  }
  return converted;
}

namespace {

constexpr char kCompactCaption[] = "Project compacting";
constexpr char kPasswordCaption[] = "Setting password";

std::string Text(const char* text) { return text ? text : ""; }

// The key-column indexes of either format (a file has the tables of one).
std::vector<DaoTableIndex> KeyIndexes() {
  std::vector<DaoTableIndex> indexes = PlainKeyIndexes();
  for (DaoTableIndex& index : CfrKeyIndexes()) indexes.push_back(std::move(index));
  return indexes;
}

void ShowPasswordChanged(const std::string& path, const std::string& oldPassword, const std::string& newPassword) {
  if (oldPassword.empty() && newPassword.empty()) return;
  ShowPrompt("Password of project\n" + Quoted(path) + "\nsuccesfully changed.\n", kCaption,
             kPromptOk | kPromptIconInfo);
}

}  // namespace

bool CQelProject::CompactProject(const std::string& path, const std::string& newPath, const char* password,
                                 const char* newPassword, bool showMessages, const ProgressReport& progress) {
  if (path.empty() || newPath.empty()) return false;
  // Compacted in place, the file keeps its own rows.
  const bool inPlace = IsSameFile(path, newPath);
  if (!inPlace && !NotInUse(newPath, "A compacted project", showMessages)) return false;
  if (!OpensAsAProject(path, Text(password), showMessages)) return false;
  if (inPlace && !OneNameOnly(path,
                              "Compacted in place, only this name would reach the compacted project; "
                              "the other names would keep the old file.",
                              "The project is not compacted: compact it into another file, or remove the other "
                              "names first.",
                              showMessages)) {
    return false;
  }
  try {
    if (!CopyDaoDatabase(path, Text(password), newPath, Text(newPassword), progress, KeyIndexes())) return false;
  } catch (const DaoException& e) {
    if (e.Code() == kDaoErrorNotADatabase || e.Code() == kDaoErrorDamaged) {
      if (showMessages) ShowNotAProject(path, e.Code() == kDaoErrorDamaged);
    } else {
      // A full disk kept the compacted file from being written.
      ReportDaoException(&e, kCompactCaption, showMessages, e.NoRoomError() != 0 ? newPath : path,
                         Text(password).empty());
    }
    return false;
  }
  // Compacted in place under another key, the old key opens the file no more.
  if (inPlace) PassOnPassword(newPath, Text(newPassword));
  if (showMessages) {
    ShowPrompt("Project\n" + Quoted(path) + "\nsuccesfully compacted into project\n" + Quoted(newPath) + ".\n",
               kCaption, kPromptOk | kPromptIconInfo);
    ShowPasswordChanged(newPath, Text(password), Text(newPassword));
  }
  return true;
}

bool CQelProject::ChangeProjectPassword(const std::string& path, const char* oldPassword, const char* newPassword,
                                        bool showMessages) {
  if (path.empty()) return false;
  const FileInUse held = FindFileInUse(path);
  if (held != FileInUse::kNone && held != FileInUse::kProject) {
    if (showMessages) {
      ShowPrompt("File " + Quoted(path) + " is " + FileInUseName(held) + ", not a project.", kCaption,
                 kPromptOk | kPromptIconStop);
    }
    return false;
  }
  if (!OpensAsAProject(path, Text(oldPassword), showMessages)) return false;
  if (!OneNameOnly(path,
                   "A new password would reach this name only; under the other names the project would keep its "
                   "old password.",
                   "The password is not changed: remove the other names first.", showMessages)) {
    return false;
  }
  try {
    CopyDaoDatabase(path, Text(oldPassword), path, Text(newPassword));
  } catch (const DaoException& e) {
    if (e.Code() == kDaoErrorNotADatabase || e.Code() == kDaoErrorDamaged) {
      if (showMessages) ShowNotAProject(path, e.Code() == kDaoErrorDamaged);
    } else {
      ReportDaoException(&e, kPasswordCaption, showMessages, path, Text(oldPassword).empty());
    }
    return false;
  }
  // The old key opens the file no more.
  PassOnPassword(path, Text(newPassword));
  if (showMessages) ShowPasswordChanged(path, Text(oldPassword), Text(newPassword));
  return true;
}

// ---- open and state ----------------------------------------------------------------

void CQelProject::Connect(const std::string& path, OpenMessages messages) {
  AttachRunData(m_runData);
  m_openResult = kNotOpened;
  m_isCfr = false;
  m_opened = false;
  m_passwordRequired = false;
  m_path = path;
  m_plain.SetPath(path);
  m_cfr.SetPath(path);
  if (path.empty()) return;
  m_openResult = OpenDatabase(path, m_connection, &m_isCfr, messages);
  m_opened = m_openResult == kOpened;
  m_passwordRequired = m_openResult == kPasswordResult;
}

bool CQelProject::AddMissingKeyIndexes(const std::string& path) {
  static std::set<std::string> tried;
  if (path.empty() || tried.count(path) || ::access(path.c_str(), W_OK) != 0) return false;
  try {
    SqliteConnection connection;
    connection.Open(path, m_plain.GetPassword(), false);
    tried.insert(path);
    return AddMissingDaoIndexes(connection, KeyIndexes(), std::string(), kKeyIndexMaxMs) > 0;
  } catch (const DbException&) {
    return false;  // not now: the file is as it was
  }
}

namespace {

// Why a write of this account fails on the project file (isFolder false)
// or on its folder, where every write keeps its rollback journal, with the
// system's error number err.
std::string NotWritableReason(const std::string& folder, bool isFolder, int err) {
  if (err == EROFS) return "The project is on a medium that cannot be written (read-only).";
  if (isFolder) {
    const std::string where = "the project's folder " + Quoted(folder);
    const std::string journal = ", where every write keeps its journal beside the project.";
    if (err == EPERM) return "The system does not let " + where + " be changed" + journal;
    if (err == EACCES) return "This account may not write " + where + journal;
    return "The project's folder " + Quoted(folder) + " cannot be written: " + SystemErrorText(err) + ".";
  }
  if (err == EPERM) return "The system does not let the project file be changed.";
  if (err == EACCES) return "This account may not write the project file.";
  return "The project file cannot be written: " + SystemErrorText(err) + ".";
}

}  // namespace

bool CQelProject::CanStoreRuns(std::string* reason) {
  if (reason) reason->clear();
  const std::string path = GetPath();
  if (path.empty()) return true;  // no project: the run's start refuses it itself
  // The real file's folder: a write keeps its journal beside the file it opens.
  std::string real = path;
  if (char* resolved = ::realpath(path.c_str(), nullptr)) {
    real = resolved;
    std::free(resolved);
  }
  const std::string folder = std::filesystem::path(real).parent_path().string();
  bool atFolder = false;
  try {
    // The file opened as every write opens it; a first change inside a
    // transaction opens the journal beside it, in its folder. Rolled back,
    // the file is as it was.
    SqliteConnection connection;
    connection.Open(path, GetPassword(), false);
    atFolder = true;
    connection.Execute("BEGIN IMMEDIATE");
    connection.Execute("CREATE TABLE \"QelWriteProbe\" (\"Probe\" INTEGER)");
    connection.Execute("ROLLBACK");
    return true;
  } catch (const DbException& e) {
    // Only what says that this account cannot write is known now; a busy,
    // missing or re-protected file is told by the work that meets it.
    const std::string where = folder.empty() ? std::string(".") : folder;
    if (!atFolder) {
      if (e.Kind() != DbErrorKind::kNoPermission) return true;
      if (reason) *reason = NotWritableReason(where, false, e.SystemErrno() != 0 ? e.SystemErrno() : EACCES);
      return false;
    }
    // The engine does not keep why the journal could not be made (it tries
    // other ways after the first refusal): the folder itself is asked.
    if (e.Kind() == DbErrorKind::kBusy || e.Kind() == DbErrorKind::kReplaced) return true;
    if (::faccessat(AT_FDCWD, where.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return true;
    if (reason) *reason = NotWritableReason(where, true, errno);
    return false;
  }
}

bool CQelProject::Check(const std::string& path, bool showMessages) {
  Connect(path.empty() ? m_path : path, showMessages ? OpenMessages::kAll : OpenMessages::kNone);
  if (m_connection.IsOpen()) m_connection.Close();
  return m_openResult == kOpened;
}

bool CQelProject::Open(const std::string& path, OpenMessages messages, bool headerOnly,
                       const ProgressReport& progress) {
  Connect(path.empty() ? m_path : path, messages);
  if (m_opened) {
    Current().SetLoadProgress(progress);
    m_openResult = Current().Load(&m_connection, messages != OpenMessages::kNone, headerOnly ? 1 : 0);
    Current().SetLoadProgress({});
    // The cache now holds this file's rows, or none.
    if (m_openResult == kOpened) {
      m_inUse.Hold(m_path, FileInUse::kProject);
    } else {
      m_inUse.Release();
    }
  }
  if (m_connection.IsOpen()) m_connection.Close();
  return m_openResult == kOpened;
}

void CQelProject::SetPath(const char* path) {
  if (!path) return;
  m_path = path;
  m_plain.SetPath(path);
  m_cfr.SetPath(path);
}

void CQelProject::SetPassword(const char* password) {
  m_connection.SetPassword(password ? password : "");
  m_plain.SetPassword(password);
  m_cfr.SetPassword(password);
}

std::string CQelProject::GetPath() const { return Current().GetPath(); }

void CQelProject::AttachRunData(ITaskRunData* runData) {
  if (!runData) return;
  m_runData = runData;
  m_plain.AttachRunData(runData);
  m_cfr.AttachRunData(runData);
}

void CQelProject::SetScoreVariableTable(const ITaskLibrary* record) {
  if (!record) return;
  m_plain.SetVariableTable(record);
  m_cfr.SetVariableTable(record);
}

// ---- testees and testee codes ---------------------------------------------------------

int CQelProject::ReadTesteeHistory(const CTesteeFilter* filter, std::vector<TesteeRow>& rows) {
  rows.clear();
  if (!m_isCfr) return 0;
  return m_cfr.ReadTesteeHistory(filter, rows);
}

bool CQelProject::WriteTestee(const CTesteeInfo& record, const CUserRecord& user, bool* userAdded, bool modify,
                              bool keepHistory) {
  return StoreUntilStoredOrDiscarded(StoredWork::kTestee, [&] {
    if (userAdded) *userAdded = false;
    if (m_isCfr) return m_cfr.WriteTestee(record, user, userAdded, modify, keepHistory);
    return m_plain.WriteTestee(record, modify);
  });
}

bool CQelProject::ReadTestee(const std::string& name, CTesteeInfo* record) {
  return m_isCfr ? m_cfr.ReadTestee(name, record) : m_plain.ReadTestee(name, record);
}

bool CQelProject::WriteTesteeCode(const CTesteeCodeInfo& record, const CUserRecord& user, bool* userAdded,
                                  bool modify) {
  return StoreUntilStoredOrDiscarded(StoredWork::kTesteeCode, [&] {
    if (userAdded) *userAdded = false;
    if (m_isCfr) return m_cfr.WriteTesteeCode(record, user, userAdded, modify);
    return m_plain.WriteTesteeCode(record, modify);
  });
}

bool CQelProject::ReadTesteeCode(const std::string& code, CTesteeCodeInfo* record) {
  return m_isCfr ? m_cfr.ReadTesteeCode(code, record) : m_plain.ReadTesteeCode(code, record, false);
}

// ---- models and tasks ----------------------------------------------------------------

bool CQelProject::WriteModel(const CExpModel* model, const CUserRecord& user, bool* userAdded) {
  return StoreUntilStoredOrDiscarded(StoredWork::kModel, [&] {
    if (userAdded) *userAdded = false;
    return m_isCfr ? m_cfr.WriteModel(model, user, userAdded) : m_plain.WriteModel(model);
  });
}

bool CQelProject::ReadModel(const std::string& name, CExpModel* model) {
  return m_isCfr ? m_cfr.ReadModel(name, model) : m_plain.ReadModel(name, model);
}

bool CQelProject::ReadTask(CExpModelTask* slot, const std::string& model, const std::string& code) {
  return Current().ReadTask(slot, model, code);
}

bool CQelProject::CheckModelAssessments(const std::string& testee, const std::string& modelName, CExpModel* model) {
  if (!model) return true;
  model->ClearAssessmentCounts();
  for (int slot = 0; slot < model->GetTaskCount(); ++slot) {
    CExpModelTask* task = model->GetTask(slot);
    if (!task || task->TaskIdStr.empty()) continue;
    std::vector<uint32_t> numbers;
    std::vector<int32_t> parts;
    GetAssessmentRows(testee.c_str(), modelName.c_str(), task->TaskIdStr.c_str(), &numbers, &parts, nullptr, nullptr,
                      nullptr, nullptr, nullptr, nullptr);
    for (size_t i = 0; i < numbers.size() && i < parts.size(); ++i) {
      if (parts[i] >= 1 && parts[i] <= kMaxParts) task->assessmentCounts[parts[i] - 1] = numbers[i];
    }
  }
  model->SelectNewAssessments();
  return true;
}

// ---- responses and scores --------------------------------------------------------------

int CQelProject::ReadResponseHistory(const std::string& testee, const std::string& model, const std::string& task,
                                     std::vector<AssessmentRow>& rows) {
  rows.clear();
  if (!m_isCfr) return 0;
  return m_cfr.ReadResponseHistory(testee, model, task, rows);
}

bool CQelProject::ReadResponses(const std::string& testee, const std::string& model, CExpModelTask* task,
                                uint32_t assessment, int firstPart, int lastPart, std::vector<std::string>* users,
                                bool readArrays) {
  return Current().ReadResponses(testee, model, task, assessment, firstPart, lastPart, users, readArrays, false);
}

bool CQelProject::WriteVariables(const std::string& testee, const std::string& model, const std::string& code,
                                 uint32_t assessment, const CUserRecord& user, bool* userAdded, int variableCount) {
  if (userAdded) *userAdded = false;
  if (!m_isCfr) return m_plain.WriteVariables(testee, model, code, assessment, variableCount);
  return m_cfr.WriteVariables(testee, model, code, assessment, user, userAdded, variableCount,
                              GetTesteeDateBirth(testee.c_str()), GetTesteePreference(testee.c_str()),
                              GetTesteeSex(testee.c_str()));
}

int CQelProject::ReadVariables(const std::string& testee, const std::string& model, const std::string& code,
                               uint32_t assessment, const QelDateTime* asOf, StoredScoreSet& set, int64_t version) {
  return Current().ReadVariables(testee, model, code, assessment, asOf, set, version);
}

int CQelProject::ReadVariablesAsOf(const std::string& testee, const std::string& model, const std::string& code,
                                   uint32_t assessment, const QelDateTime* asOf, QelDateTime* dateBirth,
                                   int32_t* preference, int32_t* sex, int64_t version) {
  if (!m_isCfr && ((asOf && asOf->IsValid()) || version > 0)) {
    if (dateBirth) *dateBirth = QelDateTime::Null();
    if (preference) *preference = 0;
    if (sex) *sex = 0;
    return 0;
  }
  return Current().ReadVariablesAsOf(testee, model, code, assessment, asOf, dateBirth, preference, sex, version);
}

int CQelProject::ReadVariableHistory(const std::string& testee, const std::string& model, const std::string& task,
                                     std::vector<ScoreSetRow>& rows) {
  rows.clear();
  if (!m_isCfr) return 0;
  return m_cfr.ReadVariableHistory(testee, model, task, rows);
}

bool CQelProject::WriteResponses(const std::string& testee, const std::string& model, const CExpModelTask* task,
                                 const CUserRecord& user, bool* userAdded, int variableCount,
                                 const QelDateTime& runDate, bool* newVariablesRow) {
  if (!m_isCfr) {
    if (userAdded) *userAdded = false;
    return m_plain.WriteResponses(testee, model, task, variableCount, runDate, newVariablesRow);
  }
  return m_cfr.WriteResponses(testee, model, task, user, userAdded, variableCount, GetTesteeDateBirth(testee.c_str()),
                              GetTesteePreference(testee.c_str()), GetTesteeSex(testee.c_str()), runDate,
                              newVariablesRow);
}

bool CQelProject::WriteProjectUser(const CUserRecord& record, const std::string& writer, bool modify) {
  if (!m_isCfr) return false;
  return StoreUntilStoredOrDiscarded(StoredWork::kProjectUser,
                                     [&] { return m_cfr.WriteProjectUser(record, writer, modify); });
}

// ---- the run engine's view ---------------------------------------------------------------

bool CQelProject::ReadResponses(const std::string& testeeCode, const std::string& modelName, CExpModelTask& task,
                                uint32_t assessment, int firstPart, int lastPart) {
  return ReadResponses(testeeCode, modelName, &task, assessment, firstPart, lastPart, nullptr, true);
}

bool CQelProject::WriteResponses(const std::string& testeeCode, const std::string& modelName, CExpModelTask& task,
                                 const CTaskRunData& runData, int variableCount, const QelDateTime& runDate,
                                 bool* userAdded, bool* newVariablesRow) {
  // Writing only reads the run data's arrays; the databases bind them as
  // the arrays that reads fill.
  if (&runData != m_runData) AttachRunData(const_cast<CTaskRunData*>(&runData));
  const CUserRecord& user = g_LoggedUser;
  return StoreUntilStoredOrDiscarded(StoredWork::kRun, [&] {
    return WriteResponses(testeeCode, modelName, &task, user, userAdded, variableCount, runDate, newVariablesRow);
  });
}

bool CQelProject::WriteRebuiltScore(const std::string& testee, const std::string& model, const std::string& code,
                                    uint32_t assessment, const CUserRecord& user, bool* userAdded, int variableCount) {
  return StoreUntilStoredOrDiscarded(StoredWork::kRebuiltScore, [&] {
    return WriteVariables(testee, model, code, assessment, user, userAdded, variableCount);
  });
}

bool CQelProject::StoreUntilStoredOrDiscarded(StoredWork work, const std::function<bool()>& write) {
  // Every attempt connects anew to the file at the path (a replaced file is
  // reached anew); a busy or replaced project is told by the question.
  return StoreRunUntilStoredOrDiscarded(
             GetPath(),
             [&] {
               CProjectDb& db = Current();
               db.ClearWriteFailure();
               struct Telling {
                 CProjectDb& db;
                 explicit Telling(CProjectDb& d) : db(d) { db.SetCallerTellsBusy(true); }
                 ~Telling() { db.SetCallerTellsBusy(false); }
               } telling(db);
               if (write()) return StoreOutcome::kStored;
               switch (db.GetWriteFailure()) {
                 case CProjectDb::WriteFailure::kBusy:
                   return StoreOutcome::kBusy;
                 case CProjectDb::WriteFailure::kReplaced:
                   return StoreOutcome::kReplaced;
                 default:
                   return StoreOutcome::kFailed;
               }
             },
             work) == StoreResult::kStored;
}

}  // namespace qel
