// The project file of the audited (CFR) format: its creation, its load into
// the project cache, the copy of a plain project into a new one, and every
// audited read and write of testees, testee codes, models, tasks, project
// users, responses and scores.
//
// Every write is one transaction (BEGIN IMMEDIATE, a checked COMMIT,
// rolled back on any failure): the acting user joins the project's Users,
// the row as it stood goes to its History twin, and the row is written with
// Date, User and Attributes 0, all or nothing. The cache changes, history
// entries included, only after the commit. Another program writing the
// same file makes a write wait (the connection's lock wait) and, past it,
// fail with the engine's "locked" report; nothing is half written.
//
// Kept versions are ordered by their Date and then by the order they were
// kept (the twins' Seq), so two saves within one second keep their order.
//
// Thread contract: the user-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Progress.h"
#include "core/users/UserRecord.h"
#include "project/ProjectDb.h"
#include "project/ProjectHistory.h"

namespace qel {

class CExpModel;
class CTesteeCodeInfo;
class CTesteeInfo;
class DaoDatabase;
struct CTesteeFilter;

class CProjectDbCfr : public CProjectDb {
 public:
  explicit CProjectDbCfr(CDbOdbcAccess* connection);
  ~CProjectDbCfr() override;

  // "StringsProject": a file that holds it is a CFR project.
  static std::string GetMarkerTableName();

  // Creates a CFR project file at the path with its eleven tables, six
  // relations, optionally the default testee code, the creator as its first
  // user and the five header rows; protected from its first byte by the
  // password when one is given, and given its name only when complete. An
  // existing file is left alone ("already exists") unless replace is set,
  // when the complete new file takes its place in one rename. Messages only
  // with showMessages.
  static bool CreateProjectFile(const std::string& path, const CUserRecord& creator, const std::string& institute,
                                const std::string& comment, const char* password, bool withDefaultCode,
                                bool showMessages, bool replace = false);

  // Makes a CFR project at cfrPath holding every row of the plain project
  // open on plain (testees dated testeeDate, or now when it is not valid;
  // every row written by user). The new file is built and checked (its
  // relations) under a temporary name beside cfrPath and takes that name
  // only when complete; a failure leaves neither a half-made file nor any
  // change at cfrPath. Failures are reported. Each table copied is reported
  // to progress; when it says to stop, false with nothing reported and
  // nothing left.
  static bool ConvertFromPlain(CDbOdbcAccess* plain, const std::string& cfrPath, const CUserRecord& user,
                               const std::string& institute, const std::string& comment, const char* password,
                               const QelDateTime& testeeDate, const ProgressReport& progress = {});

  // The base close, then the creation texts emptied.
  void Close() override;
  // Copies every table of the plain project open on plain into this
  // (new) project, in one transaction; true when all were copied (false,
  // nothing written, when progress says to stop).
  bool CopyFromPlain(CDbOdbcAccess* plain, const QelDateTime& testeeDate, const std::string& user,
                     const ProgressReport& progress = {});

  const std::string& GetCreationDate() const { return m_creationDate; }
  const std::string& GetCreationTime() const { return m_creationTime; }
  const std::string& GetCreationUser() const { return m_creationUser; }

  // ---- responses and scores

  // Inside the caller's transaction on the connected connection: the user
  // becomes a row of Users unless the cache knows it; userAdded tells.
  bool EnsureCurrentUser(const CUserRecord& user, bool* userAdded);
  // Stores the task's current part of its current assessment from the bound
  // run data and the first variableCount variables. A part stored again
  // keeps its old row and the old variables row in the twins.
  bool WriteResponses(const std::string& testee, const std::string& model, const CExpModelTask* task,
                      const CUserRecord& user, bool* userAdded, int variableCount, const QelDateTime& dateBirth,
                      int32_t preference, int32_t sex, const QelDateTime& runDate, bool* newAssessment);
  // Rewrites the scores of an assessment that has stored scores, keeping
  // the old row in the twin.
  bool WriteVariables(const std::string& testee, const std::string& model, const std::string& code, uint32_t assessment,
                      const CUserRecord& user, bool* userAdded, int variableCount, const QelDateTime& dateBirth,
                      int32_t preference, int32_t sex);
  // The kept response rows matching the given keys (empty: any), in the
  // order of keys, Date and Seq; -1 when the file cannot be read.
  int ReadResponseHistory(const std::string& testee, const std::string& model, const std::string& task,
                          std::vector<AssessmentRow>& kept);
  // The kept score rows matching the given keys, in the order of keys, Date
  // and Seq (each row's version its Seq); -1 when the file cannot be read.
  int ReadVariableHistory(const std::string& testee, const std::string& model, const std::string& task,
                          std::vector<ScoreSetRow>& kept);

  // ---- testees, codes, models, tasks and project users

  bool WriteTestee(const CTesteeInfo& record, const CUserRecord& user, bool* userAdded, bool modify, bool keepHistory);
  bool ReadTestee(const std::string& name, CTesteeInfo* record);
  // The kept testee rows (filtered as the testee search filters), sorted by
  // Testee, Date and Seq; -1 when the file cannot be read.
  int ReadTesteeHistory(const CTesteeFilter* filter, std::vector<TesteeRow>& kept);
  bool WriteTesteeCode(const CTesteeCodeInfo& record, const CUserRecord& user, bool* userAdded, bool modify);
  bool ReadTesteeCode(const std::string& code, CTesteeCodeInfo* record);
  // Appends the model and its tasks; a model of that name that is stored
  // already is refused by the file (reported), nothing written.
  bool WriteModel(const CExpModel* model, const CUserRecord& user, bool* userAdded);
  // False when the file cannot be read or the model is missing (both
  // reported); a task count that disagrees with the rows is reported and
  // the rows read are kept.
  bool ReadModel(const std::string& name, CExpModel* model);
  bool WriteProjectUser(const CUserRecord& record, const std::string& writer, bool modify);

 private:
  // The file's rows with the kept testee and score rows and the project's
  // users (nothing without a cache); its header from StringsProject.
  void LoadRows(CDbOdbcAccess& connection, std::string& query) override;
  void LoadHeader(CDbOdbcAccess& connection, std::string& query) override;
  bool ReadTaskRow(const std::string& model, const std::string& code, CExpModelTask* slot) override;
  // The current score row, or a kept one from the twin.
  int ReadScoreSet(const std::string& testee, const std::string& model, const std::string& code, uint32_t assessment,
                   const QelDateTime* asOf, int64_t version, StoredScoreSet& set) override;
  bool ReadStoredPart(const std::string& testee, const std::string& model, const std::string& code, uint32_t assessment,
                      uint32_t part, uint32_t serial, bool fromHistory, std::string& query, StoredPart* row) override;
  // Fills the tables of a new file and its first rows.
  static bool BuildNewFile(DaoDatabase& db, const CUserRecord& creator, const std::string& institute,
                           const std::string& comment, bool withDefaultCode);

  std::string m_creationDate;
  std::string m_creationTime;
  std::string m_creationUser;
};

}  // namespace qel
