// What the two project-file formats share in their record-set work: opening
// a record set so that a failure ends the operation, the key filters of an
// assessment and of one of its parts, and the stop box of their messages.
// The formats name the assessment-number column apart ("Assessment" in the
// plain file, "AssNo" in the CFR file); the filters take the name.
//
// Thread contract: the user-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "db/DbOdbcAccess.h"
#include "db/DbRecordset.h"
#include "db/PackedArrays.h"
#include "include/qel/DateTime.h"
#include "project/ProjectDb.h"

namespace qel {
class CExpModelTask;
}

namespace qel::projectdb {

// The parameter words of a stored task.
inline constexpr int kTaskParamWords = 32;

// A record set that could not be opened has reported why; the operation ends.
struct RecordSetNotOpened {
  int code;
};

inline void OpenRecordset(CRsOdbcAccess& rs, int type, unsigned options) {
  if (!rs.Open(type, std::string(), options)) throw RecordSetNotOpened{rs.GetOpenResult()};
}

inline void OpenForReading(CRsOdbcAccess& rs) { OpenRecordset(rs, DbRecordset::kForwardOnly, DbRecordset::kReadOnly); }
inline void OpenForWriting(CRsOdbcAccess& rs) { OpenRecordset(rs, DbRecordset::kDynaset, DbRecordset::kNoOptions); }
inline void OpenForAppending(CRsOdbcAccess& rs) { OpenRecordset(rs, DbRecordset::kDynaset, DbRecordset::kAppendOnly); }

// Opens the record set for reading, sorted by the columns (none: as
// stored), hands each row to each in turn and closes it; query names it.
template <class Rs, class Each>
void ReadEveryRow(Rs& rs, std::vector<std::string> sort, std::string& query, Each each) {
  rs.m_sort = std::move(sort);
  query = rs.GetQueryText();
  OpenForReading(rs);
  for (; !rs.IsEOF(); rs.MoveNext()) each(static_cast<const Rs&>(rs));
  rs.Close();
}

// The caption of the messages of a project operation.
inline constexpr char kCaption[] = "Qel";

// Shows a message of a project operation in a stop box.
void ShowStop(const std::string& text);

inline std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// What failed, in words for a report: "writing table Testee, rows where ...";
// empty when nothing was begun.
inline std::string Doing(const char* verb, const std::string& what) {
  return what.empty() ? std::string() : std::string(verb) + " " + what;
}

inline bool Earlier(const QelDateTime& a, const QelDateTime& b) {
  return QelDateTime::Continuous(a.value) < QelDateTime::Continuous(b.value);
}

// The rows of one assessment, and of one part (and serial number) of it.
DbFilter AssessmentFilter(const char* assessmentColumn, const std::string& testee, const std::string& model,
                          const std::string& code, uint32_t assessment);
DbFilter PartFilter(const char* assessmentColumn, const std::string& testee, const std::string& model,
                    const std::string& code, uint32_t assessment, uint32_t part, uint32_t serial);

// A model task slot from a stored task row: its number, code, name and
// settings, its 16 part trial counts and 32 parameter words (0 where the
// row holds fewer).
void FillTaskSlot(CExpModelTask* slot, int32_t taskId, const std::string& code, const std::string& name,
                  const QelTaskWords& words, const DbBytes& partTrials, const DbBytes& param);

// n values of a response array; the column gets exactly n words (none for 0).
void PackResponses(DbBytes& column, const int32_t* values, int n);
// n values of a stored response array into a part from position at on;
// values the column lacks are 0.
void UnpackResponses(const DbBytes& column, int32_t* part, int at, int n);

}  // namespace qel::projectdb

namespace qel {

template <class Row>
void CProjectDb::PackResponseColumns(Row& row, size_t part, int n) const {
  projectdb::PackResponses(row.m_respType, m_respTypeParts[part], n);
  projectdb::PackResponses(row.m_respTime, m_respTimeParts[part], n);
  projectdb::PackResponses(row.m_respCode, m_respCodeParts[part], n);
  projectdb::PackResponses(row.m_procType, m_procTypeParts[part], n);
}

template <class Row>
void CProjectDb::PackScoreColumns(Row& row, int variables) const {
  row.m_varNum = variables;
  row.m_varAttrs.clear();
  ByteArrayFromDWords(row.m_varAttrs, m_attributeWords, variables);
  PackVariableArray(row.m_varNames, variables, VariableColumn::kNames);
  PackVariableArray(row.m_varFrmts, variables, VariableColumn::kFormats);
  PackVariableArray(row.m_varLabels, variables, VariableColumn::kLabels);
  row.m_varValues.clear();
  ByteArrayFromDoubles(row.m_varValues, m_variableValues, variables);
}

template <class Row>
std::vector<VariableRow> CProjectDb::UnpackScoreColumns(const Row& row, int n) {
  std::vector<uint32_t> attributes;
  std::vector<std::string> names, formats, labels;
  std::vector<double> values;
  DWordArrayFromByteArray(row.m_varAttrs, attributes, n);
  StringsFromByteArray(row.m_varNames, names, n);
  StringsFromByteArray(row.m_varFrmts, formats, n);
  StringsFromByteArray(row.m_varLabels, labels, n);
  DoublesFromByteArray(row.m_varValues, values, n);
  std::vector<VariableRow> variables(values.size());
  for (size_t i = 0; i < variables.size(); ++i) {
    variables[i] = {attributes[i], std::move(names[i]), std::move(formats[i]), std::move(labels[i]), values[i]};
  }
  return variables;
}

}  // namespace qel
