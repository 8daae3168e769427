// The project object: the one way pages, dialogs, the run engine and the
// score dialog create, open, check, read and write a project file. Its
// first base is the project cache, which answers what only reads the cache.
// It owns one database object of each format on one shared connection and
// sends each file request to the one of the open file's format (the CFR
// one when the file holds StringsProject).
//
// The acting user of every write is the logged-in user (the one record of
// core/users/LoggedUser.h); with a user logged in, new projects are CFR
// projects. A project password is the file's encryption key.
//
// Creating over an existing file and converting build the new file beside
// the target and put it in place in one rename, only when it is complete.
// A loaded project holds its file in use (common/FilesInUse.h): no new,
// compacted or converted project takes its place (nor that of the
// workstation users list or the norms file), and a new password of its
// file reaches every project object of that file.
//
// Thread contract: the user-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/FilesInUse.h"
#include "common/Progress.h"
#include "core/users/UserRecord.h"
#include "db/DbOdbcAccess.h"
#include "engine/rundlg/RunProject.h"
#include "project/ProjectData.h"
#include "project/ProjectDbCfr.h"
#include "project/ProjectDbPlain.h"
#include "project/ProjectHistory.h"
#include "project/RunStoreRetry.h"

namespace qel {

class CExpModel;
class CTesteeCodeInfo;
class CTesteeInfo;
class ITaskLibrary;
class ITaskRunData;
struct CTesteeFilter;

class CQelProject : public CProjectData, public IRunProject, public IProjectHistory {
 public:
  // Open results besides the connect codes (2 missing file, 5 password
  // missing or wrong, 6 no permission).
  static constexpr int kOpened = 0;
  static constexpr int kNotOpened = 1;
  static constexpr int kPasswordResult = 5;
  static constexpr const char* kPasswordRequiredText = "PASSWORD REQUIRED";
  static constexpr const char* kInvalidPasswordText = "INVALID PASSWORD";

  explicit CQelProject(const ITaskAvailability& tasks);
  ~CQelProject() override;

  // ---- the logged-in user: the program's one record (core/users/LoggedUser.h)
  // Logs the user in (a copy of the record); null logs out.
  static void SetLoggedUser(const CUserRecord* user);
  // The record; an empty Id when nobody is logged in.
  static const CUserRecord* GetLoggedUser();
  static bool IsUserLoggedIn();

  // ---- static project operations

  // A new project at the path: CFR (created by the logged-in user) when a
  // user is logged in, else plain. An existing file is replaced only by
  // the complete new one, and never when it is a file in use (told with
  // showMessages). False for an empty path.
  static bool CreateProject(const std::string& path, const std::string& owner, const std::string& comment,
                            const char* password, bool withDefaultCode, bool showMessages);
  // What opening a project tells the operator: nothing, every failure, or
  // every failure but a password the project needs (missing or wrong), for
  // a window that asks for the password itself.
  enum class OpenMessages { kNone, kAll, kAllButPassword };
  // Connects read-only (left open on success) and learns the format; 0 or
  // the classified code. A wrong or missing password shows "Project
  // \"<path>\"\r\nINVALID PASSWORD!" / "...PASSWORD REQUIRED!".
  static int OpenDatabase(const std::string& path, CDbOdbcAccess& connection, bool* isCfr, OpenMessages messages);
  // Whether the file opens and is plain; an already-CFR file is told. The
  // connection stays open only when the answer is true.
  static bool CanConvertToCfr(const std::string& path, CDbOdbcAccess& connection);
  // A CFR project at cfrPath holding every row of the plain project,
  // created by the logged-in user; the plain file is never changed (a
  // cfrPath that is the plain file, by identity, is refused and told) and a
  // failure leaves nothing at cfrPath that was not there; a file in use at
  // cfrPath is told and left. Told on success.
  // The copy is reported to progress; stopped by it, nothing is told or left.
  static bool ConvertToCfr(const std::string& plainPath, const std::string& cfrPath, const char* plainPassword,
                           const char* cfrPassword, const ProgressReport& progress = {});

  // A compacted copy of the project at path (opened with password) at
  // newPath, protected by newPassword: the new file replaces newPath only
  // when it is complete (never when newPath is another file in use, which
  // is told), and the source is never changed. Compacted in place (newPath
  // the same file), every project object of the file takes newPassword; a
  // file with other names (hard links) is not compacted in place, as the
  // other names would keep the old file: refused and told. Told on success
  // ("...succesfully compacted...", then, when a password is involved,
  // "Password of project...succesfully changed."); a failure is reported
  // with the caption "Project compacting". False for an empty path. The
  // copy reports to progress how far it is; when progress says to stop,
  // false (nothing told), newPath as it was and nothing left beside it.
  static bool CompactProject(const std::string& path, const std::string& newPath, const char* password,
                             const char* newPassword, bool showMessages, const ProgressReport& progress = {});
  // Protects the project at path with newPassword instead of oldPassword
  // (an empty one: none). The file is replaced only by its complete copy
  // under the new key; every project object of the file takes the new
  // password. The users list and the norms file are no projects, and a file
  // with other names (hard links) would keep the old key under them:
  // refused and told. Told on success unless both passwords are empty; a
  // failure (a wrong old password among them) is reported with the caption
  // "Setting password". False for an empty path.
  static bool ChangeProjectPassword(const std::string& path, const char* oldPassword, const char* newPassword,
                                    bool showMessages);

  // ---- open and state
  // A file made before the key-column indexes (what a load reads, so that
  // it reads no response array) gets them here when the user may write it,
  // no other workstation is writing it, and it is done within
  // kKeyIndexMaxMs, which is less than the time other workstations wait
  // for a lock; else (or when it fails) the file is left as it was and
  // gets them when compacted. Tried once per file and program run, with
  // the password set; true when indexes were added.
  bool AddMissingKeyIndexes(const std::string& path);
  static constexpr int kKeyIndexMaxMs = 2000;
  bool Check(const std::string& path, bool showMessages);
  // Connects and loads the project; the load tells progress how far it is
  // (it does not stop: a project is never half loaded).
  bool Open(const std::string& path, OpenMessages messages, bool headerOnly, const ProgressReport& progress = {});
  bool Open(const std::string& path, bool showMessages, bool headerOnly, const ProgressReport& progress = {}) {
    return Open(path, showMessages ? OpenMessages::kAll : OpenMessages::kNone, headerOnly, progress);
  }
  bool IsOpen() const { return !GetPath().empty(); }
  // While held, reads share one read-only connection (CProjectDb::HoldReads).
  void HoldReads(bool hold) {
    m_plain.HoldReads(hold);
    m_cfr.HoldReads(hold);
  }
  bool IsOpenCfr() const { return IsOpen() && m_opened && m_isCfr; }
  bool IsPasswordRequired() const { return m_passwordRequired; }
  int GetOpenResult() const { return m_openResult; }
  void SetPath(const char* path);
  void SetPassword(const char* password);
  std::string GetPath() const override;
  const std::string& GetPassword() const { return Current().GetPassword(); }
  std::string GetName() const { return Current().GetName(); }
  // Binds both databases to the run data (the one the program runs with).
  void AttachRunData(ITaskRunData* runData);
  // The run data responses are read into (null: none attached).
  ITaskRunData* GetRunData() const { return m_runData; }
  void SetScoreVariableTable(const ITaskLibrary* record);
  int32_t* const* GetRespTypeParts() { return Current().GetRespTypeParts(); }
  int32_t* const* GetRespTimeParts() { return Current().GetRespTimeParts(); }
  int32_t* const* GetRespCodeParts() { return Current().GetRespCodeParts(); }
  int32_t* const* GetProcTypeParts() { return Current().GetProcTypeParts(); }
  CProjectData& GetData() { return *this; }

  // ---- testees and testee codes
  // The operator's saves (testees, testee codes, models, project users)
  // that find the project busy or replaced by another workstation are
  // asked about, "Retry or Discard?", until they are stored or discarded
  // (false, the caller keeps the record); any other failure is reported
  // and gives false (project/RunStoreRetry.h).
  int ReadTesteeHistory(const CTesteeFilter* filter, std::vector<TesteeRow>& rows) override;
  bool WriteTestee(const CTesteeInfo& record, const CUserRecord& user, bool* userAdded, bool modify, bool keepHistory);
  bool ReadTestee(const std::string& name, CTesteeInfo* record);
  bool WriteTesteeCode(const CTesteeCodeInfo& record, const CUserRecord& user, bool* userAdded, bool modify);
  bool ReadTesteeCode(const std::string& code, CTesteeCodeInfo* record);

  // ---- models and tasks
  bool WriteModel(const CExpModel* model, const CUserRecord& user, bool* userAdded);
  bool ReadModel(const std::string& name, CExpModel* model);
  bool ReadTask(CExpModelTask* slot, const std::string& model, const std::string& code);
  // Each task's per-part stored-assessment counts from the cache, then a
  // new assessment of its current part selected. True (also for no model).
  bool CheckModelAssessments(const std::string& testee, const std::string& modelName, CExpModel* model);

  // ---- responses and scores
  int ReadResponseHistory(const std::string& testee, const std::string& model, const std::string& task,
                          std::vector<AssessmentRow>& rows) override;
  bool ReadResponses(const std::string& testee, const std::string& model, CExpModelTask* task, uint32_t assessment,
                     int firstPart, int lastPart, std::vector<std::string>* users, bool readArrays);
  // The scores of the assessment rewritten from the bound run data, with the
  // testee's birth date, preference and sex from the cache.
  bool WriteVariables(const std::string& testee, const std::string& model, const std::string& code, uint32_t assessment,
                      const CUserRecord& user, bool* userAdded, int variableCount);
  // As WriteVariables, for a score rebuilt from its stored responses: a
  // project that is busy or replaced (or a write that fails otherwise)
  // keeps the score until it is stored or the operator discards it, as a
  // finished run's store does (project/RunStoreRetry.h).
  bool WriteRebuiltScore(const std::string& testee, const std::string& model, const std::string& code,
                         uint32_t assessment, const CUserRecord& user, bool* userAdded, int variableCount);
  // The stored score set of the assessment (CProjectDb::ReadVariables).
  int ReadVariables(const std::string& testee, const std::string& model, const std::string& code, uint32_t assessment,
                    const QelDateTime* asOf, StoredScoreSet& set, int64_t version = 0);
  // Into the variable set read last; a plain project keeps no earlier
  // versions: asked for one, it answers 0 and the set read last stays.
  int ReadVariablesAsOf(const std::string& testee, const std::string& model, const std::string& code,
                        uint32_t assessment, const QelDateTime* asOf, QelDateTime* dateBirth, int32_t* preference,
                        int32_t* sex, int64_t version = 0);
  int ReadVariableHistory(const std::string& testee, const std::string& model, const std::string& task,
                          std::vector<ScoreSetRow>& rows) override;
  // The bound run data's current part of the task and its variables, with
  // the testee's birth date, preference and sex from the cache.
  bool WriteResponses(const std::string& testee, const std::string& model, const CExpModelTask* task,
                      const CUserRecord& user, bool* userAdded, int variableCount, const QelDateTime& runDate,
                      bool* newVariablesRow);
  bool WriteProjectUser(const CUserRecord& record, const std::string& writer, bool modify);

  // ---- the run engine's view (as the logged-in user); a run the project
  // cannot store (busy, replaced by another workstation, or a failed write)
  // is kept until it is stored or the operator discards it; with nobody to
  // ask, the store reports it and gives false, the run left with the caller
  // (project/RunStoreRetry.h).
  // Tried as a write tries it: the file opened for writing and a change
  // begun and rolled back, which opens the journal in the file's folder;
  // the file is left as it was.
  bool CanStoreRuns(std::string* reason) override;
  bool ReadResponses(const std::string& testeeCode, const std::string& modelName, CExpModelTask& task,
                     uint32_t assessment, int firstPart, int lastPart) override;
  bool WriteResponses(const std::string& testeeCode, const std::string& modelName, CExpModelTask& task,
                      const CTaskRunData& runData, int variableCount, const QelDateTime& runDate, bool* userAdded,
                      bool* newVariablesRow) override;

  // ---- the variable set read last and the header of the open file
  uint32_t GetVariableAttr(int i) const { return Current().GetVariableAttr(i); }
  std::string GetVariableName(int i) const { return Current().GetVariableName(i); }
  std::string GetVariableFormat(int i) const { return Current().GetVariableFormat(i); }
  std::string GetVariableLabel(int i) const { return Current().GetVariableLabel(i); }
  double GetVariableValue(int i) const { return Current().GetVariableValue(i); }
  int GetVariableCount() const { return Current().GetVariableCount(); }
  const QelDateTime& GetAssessmentDate() const { return Current().GetAssessmentDate(); }
  const QelDateTime& GetSavedDate() const { return Current().GetSavedDate(); }
  const std::string& GetOwner() const { return Current().GetOwner(); }
  const std::string& GetOwnerComment() const { return Current().GetOwnerComment(); }
  const std::string& GetVersionText() const { return Current().GetVersionText(); }
  int32_t GetVersionNumber() const { return Current().GetVersionNumber(); }
  std::string GetCreationDate() const { return m_isCfr ? m_cfr.GetCreationDate() : std::string(); }
  std::string GetCreationTime() const { return m_isCfr ? m_cfr.GetCreationTime() : std::string(); }
  std::string GetCreationUser() const { return m_isCfr ? m_cfr.GetCreationUser() : std::string(); }
  std::string GetSavedByUser() const { return Current().GetSavedByUser(); }
  bool IsCfr() const { return m_isCfr; }

 private:
  CProjectDb& Current() { return m_isCfr ? static_cast<CProjectDb&>(m_cfr) : m_plain; }
  const CProjectDb& Current() const { return m_isCfr ? static_cast<const CProjectDb&>(m_cfr) : m_plain; }
  // Steps of Check: the run data bound, the flags cleared, the path given
  // to both databases, the file connected and classified (left connected).
  void Connect(const std::string& path, OpenMessages messages);
  // Runs write (one attempt through the open file's database, true when
  // stored) until it stores or the operator discards the work; a busy or
  // replaced project is told by the question, not by the database's report
  // (an operator's save that fails otherwise is not asked about).
  bool StoreUntilStoredOrDiscarded(StoredWork work, const std::function<bool()>& write);

  CDbOdbcAccess m_connection;
  std::string m_path;
  // The file whose rows the cache holds (the last one loaded).
  CFileInUseHold m_inUse;
  int32_t m_openResult = kNotOpened;
  bool m_isCfr = false;
  bool m_opened = false;
  bool m_passwordRequired = false;
  ITaskRunData* m_runData = nullptr;
  CProjectDbPlain m_plain;
  CProjectDbCfr m_cfr;
};

}  // namespace qel
