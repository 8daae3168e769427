// Rows written straight into a plain project file with SQL, for the tests
// and benchmarks that need thousands of testees and score sets in seconds:
// the tables as the program reads them, filled without the program's own
// writing. The caller opens the transaction and commits it.
//
// Thread contract: one thread, the connection's.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "db/DbValue.h"
#include "db/PackedArrays.h"
#include "db/SqliteConnection.h"
#include "db/plain/PlainTables.h"

namespace qel::test {

// Each name, format and label takes at least this many bytes of its packed
// column.
inline constexpr size_t kPackedTextBytes = 20;

// A packed descriptor column: each text with its closing zero, one after
// another, from the start of count x 20 zero bytes.
inline DbBytes PackedTexts(const std::vector<std::string>& texts) {
  DbBytes bytes(texts.size() * kPackedTextBytes, 0);
  size_t at = 0;
  for (const std::string& text : texts) {
    if (at + text.size() + 1 > bytes.size()) bytes.resize(at + text.size() + 1, 0);
    std::memcpy(&bytes[at], text.data(), text.size());
    at += text.size() + 1;
  }
  return bytes;
}

inline DbBytes PackedDWords(const std::vector<int32_t>& values) {
  DbBytes bytes;
  ByteArrayFromDWords(bytes, values.data(), static_cast<int>(values.size()));
  return bytes;
}

inline DbBytes PackedDoubles(const std::vector<double>& values) {
  DbBytes bytes;
  ByteArrayFromDoubles(bytes, values.data(), static_cast<int>(values.size()));
  return bytes;
}

struct PlainTesteeRow {
  std::string id;
  std::string firstName, surname;
  QelDateTime birth;
  int preference = 1, sex = 1;
  std::string comment;
};

// The one part of a stored score set (part 1) and its score variables, each
// array packed as the tables hold it.
struct PlainScoreSetRow {
  std::string testee, model, task;
  int assessment = 1;
  QelDateTime date;
  int responses = 0;
  DbBytes respTypes, respTimes, respCodes, procTypes;
  int variables = 0;
  DbBytes attributes, names, formats, labels, values;
};

class PlainProjectRows {
 public:
  explicit PlainProjectRows(SqliteConnection& db)
      : m_model(db, ModelInsert()),
        m_testee(db,
                 "INSERT INTO Testee (Testee, Code, FirstName, Surname, DateBirth, Preference, Sex, Comment) "
                 "VALUES (?, 'Default', ?, ?, ?, ?, ?, ?)"),
        m_response(db,
                   "INSERT INTO Response (Testee, Model, Task, Assessment, PartNo, SerNo, Date, RespNum, "
                   "RespType, RespTime, RespCode, ProcType) VALUES (?, ?, ?, ?, 1, 0, ?, ?, ?, ?, ?, ?)"),
        m_variable(db,
                   "INSERT INTO Variable (Testee, Model, Task, Assessment, Date, VarNum, VarAttrs, VarNames, "
                   "VarFrmts, VarLabels, VarValues) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)") {}

  // A row of a model: task number 0 is the model's own row. firstWord is the
  // first task word (the model row's count of tasks); the other words are 0.
  void AddModelRow(const std::string& model, int taskNo, int taskId, const std::string& taskIdStr,
                   const std::string& taskName, int firstWord = 0) {
    m_model.Reset();
    m_model.BindAll(
        {DbValue(model), DbValue(taskNo), DbValue(taskId), DbValue(taskIdStr), DbValue(taskName), DbValue(firstWord)});
    m_model.Step();
  }

  void AddTestee(const PlainTesteeRow& t) {
    m_testee.Reset();
    m_testee.BindAll({DbValue(t.id), DbValue(t.firstName), DbValue(t.surname), DbValue(t.birth), DbValue(t.preference),
                      DbValue(t.sex), DbValue(t.comment)});
    m_testee.Step();
  }

  void AddScoreSet(const PlainScoreSetRow& s) {
    m_response.Reset();
    m_response.BindAll({DbValue(s.testee), DbValue(s.model), DbValue(s.task), DbValue(s.assessment), DbValue(s.date),
                        DbValue(s.responses), DbValue(s.respTypes), DbValue(s.respTimes), DbValue(s.respCodes),
                        DbValue(s.procTypes)});
    m_response.Step();
    m_variable.Reset();
    m_variable.BindAll({DbValue(s.testee), DbValue(s.model), DbValue(s.task), DbValue(s.assessment), DbValue(s.date),
                        DbValue(s.variables), DbValue(s.attributes), DbValue(s.names), DbValue(s.formats),
                        DbValue(s.labels), DbValue(s.values)});
    m_variable.Step();
  }

 private:
  static std::string ModelInsert() {
    std::string words, values;
    for (const char* w : kTaskWordColumns) {
      words += std::string(", ") + w;
      values += values.empty() ? ", ?" : ", 0";
    }
    return "INSERT INTO Model (Model, TaskNo, TaskId, TaskIdStr, TaskName" + words + ") VALUES (?, ?, ?, ?, ?" +
           values + ")";
  }

  SqliteStatement m_model, m_testee, m_response, m_variable;
};

}  // namespace qel::test
