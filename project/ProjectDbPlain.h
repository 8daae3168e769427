// The project file of the plain format (Owner version "04.00"): its
// creation, its load into the project cache, and each read and write of
// testees, testee codes, models, tasks, responses and variables. There are
// no history rows.
//
// Every write is one transaction (BEGIN IMMEDIATE, a checked COMMIT,
// rolled back on any failure) and the cache changes only after the commit.
// Rows are found with bound values, so a testee such as O'Neil is just a
// value. Counts read from rows are bounded by the arrays they fill (6000
// responses, 1500 variables, 40 tasks, 16 parts). Database errors are
// reported to the operator with the project path and the query.
//
// Thread contract: the user-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/ProjectDb.h"

namespace qel {

class CExpModel;
class CQelRsVariable;
class CTesteeCodeInfo;
class CTesteeInfo;

class CProjectDbPlain : public CProjectDb {
 public:
  // The format's version text, kept in the Owner row "Version".
  static constexpr const char* kVersionText = "04.00";

  explicit CProjectDbPlain(CDbOdbcAccess* connection);
  ~CProjectDbPlain() override;

  // Creates a new plain project file at the path, complete before it gets
  // its name (protected from its first byte by the password when one is
  // given), with the seven tables, the default testee code when asked and
  // the three Owner rows. An existing file is never touched ("already
  // exists") unless replace is set, when the complete new file takes its
  // place in one rename. Messages only with showMessages.
  static bool CreateProjectFile(const std::string& path, const std::string& owner, const std::string& comment,
                                const char* password, bool withDefaultCode, bool showMessages, bool replace = false);

  // The base load, which also finds the earliest response date (null
  // after a load that failed).
  int Load(CDbOdbcAccess* connection, bool showMessages, int headerOnly) override;

  bool WriteTestee(const CTesteeInfo& record, bool modify);
  bool ReadTestee(const std::string& name, CTesteeInfo* record);
  bool WriteTesteeCode(const CTesteeCodeInfo& record, bool modify);
  // With columnsOnly only the record's column mask is set (and the result
  // is false).
  bool ReadTesteeCode(const std::string& code, CTesteeCodeInfo* record, bool columnsOnly);

  bool WriteModel(const CExpModel* model);
  bool ReadModel(const std::string& name, CExpModel* model);

  // Stores the run of the task's current part and assessment: its response
  // arrays from the bound run data and its first variableCount variables,
  // in one transaction. newVariablesRow tells whether the assessment's
  // variables row was new. False (nothing stored) on any failure.
  bool WriteResponses(const std::string& testee, const std::string& model, const CExpModelTask* task, int variableCount,
                      const QelDateTime& runDate, bool* newVariablesRow);
  // Rewrites the stored variables of an assessment that was run; false
  // (nothing stored) for one that was never run.
  bool WriteVariables(const std::string& testee, const std::string& model, const std::string& code, uint32_t assessment,
                      int variableCount);
  // The earliest response date found by the last load (null when none).
  const QelDateTime& GetEarliestResponseDate() const { return m_earliestResponseDate; }

 private:
  // Date, count and the five arrays of a variables row from the bound run
  // data and score-variable table.
  void SetVariableColumns(CQelRsVariable& rows, const QelDateTime& date, int variables) const;
  // The file's rows (read also without a cache); its header from the Owner rows.
  void LoadRows(CDbOdbcAccess& connection, std::string& query) override;
  void LoadHeader(CDbOdbcAccess& connection, std::string& query) override;
  bool ReadTaskRow(const std::string& model, const std::string& code, CExpModelTask* slot) override;
  // The current score row and the latest date of the assessment's parts
  // of serial number 0 as its assessment date (the row's date without one).
  int ReadScoreSet(const std::string& testee, const std::string& model, const std::string& code, uint32_t assessment,
                   const QelDateTime* asOf, int64_t version, StoredScoreSet& set) override;
  bool ReadStoredPart(const std::string& testee, const std::string& model, const std::string& code, uint32_t assessment,
                      uint32_t part, uint32_t serial, bool fromHistory, std::string& query, StoredPart* row) override;

  QelDateTime m_earliestResponseDate;
};

}  // namespace qel
