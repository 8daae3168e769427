/*
 * Builds each CFR table definition once, on first call, in a function-local static, and creates
 * tables from those definitions. Every data table's columns pass through WithAuditColumns, so
 * Date, User and Attributes always come last; Strings skips it and keeps only its own Attributes.
 * Fields that take part in CfrRelations get their foreignName by position after the definition is
 * made. Responses and Variables get a second, keys index after their primary one, and
 * CfrKeyIndexes reads it back by that position. The CreateTable functions hand a definition to
 * CreateDaoTable; for Testees, Responses and Variables a non-empty suffix switches to a twin built
 * by TwinOf.
 */
#include "db/cfr/CfrTables.h"

#include <iterator>

#include "db/plain/PlainTables.h"

namespace qel {

using namespace dao_columns;

namespace {

// The audit columns at the end of every data table.
const DaoColumnEntry kDateColumn{"Date", kDaoDate, 8, kUpd, kReq, kNoZero};
// Date and User are required and refuse zero length, so every written data row must carry both;
// Attributes alone is optional.
const DaoColumnEntry kUserColumn{"User", kDaoText, 64, kUpd, kReq, kNoZero};
const DaoColumnEntry kAttributesColumn{"Attributes", kDaoLong, 4, kUpd, kOpt, kNoZero};

// The list is taken by value and the copy is appended to, so the three audit columns follow the
// caller's columns in this order. The Tasks list is extended before it comes here, so its arrays
// still stand before the audit columns.
std::vector<DaoColumnEntry> WithAuditColumns(std::vector<DaoColumnEntry> columns) {
  columns.push_back(kDateColumn);
  columns.push_back(kUserColumn);
  columns.push_back(kAttributesColumn);
  return columns;
}

// A twin: the table's fields and the Seq column.
DaoTableDefinition TwinOf(const DaoTableDefinition& table) {
  // Only the fields are copied, and twin.indexes stays empty, which is what leaves a twin without
  // any index.
  DaoTableDefinition twin;
  twin.fields = table.fields;
  DaoFieldInfo sequence = CfrHistorySequenceField();
  // Positions count from one, so Seq takes the place after the last copied field: for Testees,
  // eight columns plus three audit ones put Seq at 12.
  sequence.ordinalPosition = static_cast<int>(twin.fields.size()) + 1;
  twin.fields.push_back(sequence);
  return twin;
}

bool CreateWithTwin(DaoDatabase* database, const std::string& base, const std::string& suffix,
                    const DaoTableDefinition& definition) {
  // With a non-empty suffix, the twin is created under base plus suffix, with false and no
  // relations; for example, Responses with kCfrHistorySuffix becomes ResponsesHistory. With an
  // empty suffix, the base table is created with true and the whole relation list.
  if (!suffix.empty()) return CreateDaoTable(database, base + suffix, TwinOf(definition), false);
  return CreateDaoTable(database, base, definition, true, CfrRelations());
}

}  // namespace

const DaoFieldInfo& CfrHistorySequenceField() {
  // The lambda runs once and every later call returns the same object. TwinOf copies it by value
  // before setting ordinalPosition, so that setting never changes this shared field.
  static const DaoFieldInfo field = [] {
    DaoFieldInfo sequence;
    sequence.name = kCfrHistorySequence;
    sequence.type = kDaoLong;
    // Fixed and auto-increment, so the engine numbers each kept version rather than the writer. No
    // size or position is set here; TwinOf supplies the position.
    sequence.attributes = kDaoFixedField | kDaoAutoIncrField;
    return sequence;
  }();
  return field;
}

const DaoTableDefinition& CfrTesteeCodesDefinition() {
  // TesteeCode is the only key and the whole primary index, and it refuses zero length; Comment
  // and Description may hold empty text.
  static const DaoTableDefinition definition =
      MakeDaoTableDefinition(WithAuditColumns({
                                 {"TesteeCode", kDaoText, 64, kKey, kReq, kNoZero},
                                 {"Comment", kDaoText, 255, kUpd, kOpt, kZero},
                                 {"Description", kDaoMemo, 0, kUpd, kOpt, kZero},
                             }),
                             MakeDaoPrimaryIndex("TesteeCodesIndex", {"TesteeCode"}));
  return definition;
}

const DaoTableDefinition& CfrTesteesDefinition() {
  static const DaoTableDefinition definition = [] {
    DaoTableDefinition d = MakeDaoTableDefinition(WithAuditColumns({
                                                      {"Testee", kDaoText, 64, kKey, kReq, kNoZero},
                                                      {"TesteeCode", kDaoText, 64, kUpd, kOpt, kZero},
                                                      {"FirstName", kDaoText, 64, kUpd, kReq, kNoZero},
                                                      {"Surname", kDaoText, 64, kUpd, kReq, kNoZero},
                                                      {"DateBirth", kDaoDate, 8, kUpd, kReq, kNoZero},
                                                      {"Preference", kDaoLong, 4, kUpd, kReq, kNoZero},
                                                      {"Sex", kDaoLong, 4, kUpd, kReq, kNoZero},
                                                      {"Description", kDaoMemo, 0, kUpd, kOpt, kZero},
                                                  }),
                                                  MakeDaoPrimaryIndex("TesteesIndex", {"Testee"}));
    // fields[1] is TesteeCode, the second column listed above, matching the field pair of
    // RelTesteeToCode. It is chosen by index, so inserting a column before it would mark the wrong
    // field.
    d.fields[1].foreignName = "TesteeCode";
    return d;
  }();
  return definition;
}

const DaoTableDefinition& CfrModelsDefinition() {
  static const DaoTableDefinition definition =
      MakeDaoTableDefinition(WithAuditColumns({
                                 {"Model", kDaoText, 64, kKey, kReq, kNoZero},
                                 {"Version", kDaoLong, 4, kUpd, kReq, kNoZero},
                                 {"VersionStr", kDaoText, 64, kUpd, kReq, kNoZero},
                                 {"TaskNum", kDaoLong, 4, kUpd, kReq, kNoZero},
                             }),
                             MakeDaoPrimaryIndex("ModelsIndex", {"Model"}));
  return definition;
}

const DaoTableDefinition& CfrTasksDefinition() {
  static const DaoTableDefinition definition = [] {
    std::vector<DaoColumnEntry> columns = {
        {"Model", kDaoText, 64, kKey, kReq, kNoZero},
        {"Task", kDaoText, 16, kKey, kReq, kNoZero},
        {"TaskId", kDaoLong, 4, kKey, kReq, kNoZero},
        {"TaskName", kDaoText, 64, kKey, kReq, kNoZero},
    };
    // TaskType ... TaskIntrDummyTrials are key columns too; the rest updatable.
    constexpr size_t kKeyWords = 6;
    // i >= kKeyWords is false for words 0 to 5, giving the key flag, and true from word 6 on,
    // giving the updatable flag: word 5 is a key column, word 6 is updatable. The names and count
    // come from kTaskWordColumns of the plain tables, so both formats share these columns.
    for (size_t i = 0; i < std::size(kTaskWordColumns); ++i) {
      columns.push_back({kTaskWordColumns[i], kDaoLong, 4, i >= kKeyWords, kReq, kNoZero});
    }
    // The two binary arrays follow the words and come before the audit columns appended by
    // WithAuditColumns.
    columns.push_back({"TaskPartTrials", kDaoLongBinary, 0, kUpd, kOpt, kNoZero});
    columns.push_back({"TaskParam", kDaoLongBinary, 0, kUpd, kOpt, kNoZero});
    DaoTableDefinition d =
        MakeDaoTableDefinition(WithAuditColumns(columns), MakeDaoPrimaryIndex("TasksIndex", {"Model", "Task"}));
    // fields[0] is Model, the referring side of RelTaskToModel; it is chosen by index like the
    // Testees field.
    d.fields[0].foreignName = "Model";
    return d;
  }();
  return definition;
}

const DaoTableDefinition& CfrResponsesDefinition() {
  static const DaoTableDefinition definition = [] {
    // DatePart is flagged as a key column but stays out of the primary index, so uniqueness rests
    // on the six columns from Testee to SerNo.
    DaoTableDefinition d = MakeDaoTableDefinition(
        WithAuditColumns({
            {"Testee", kDaoText, 64, kKey, kReq, kNoZero},
            {"Model", kDaoText, 64, kKey, kReq, kNoZero},
            {"Task", kDaoText, 16, kKey, kReq, kNoZero},
            {"AssNo", kDaoLong, 4, kKey, kReq, kNoZero},
            {"PartNo", kDaoLong, 4, kKey, kReq, kNoZero},
            {"SerNo", kDaoLong, 4, kKey, kReq, kNoZero},
            {"DatePart", kDaoDate, 8, kKey, kReq, kNoZero},
            {"RespNum", kDaoLong, 4, kUpd, kReq, kNoZero},
            {"DateBirth", kDaoDate, 8, kUpd, kReq, kNoZero},
            {"Preference", kDaoLong, 4, kUpd, kOpt, kNoZero},
            {"Sex", kDaoLong, 4, kUpd, kOpt, kNoZero},
            {"RespType", kDaoLongBinary, 0, kUpd, kOpt, kNoZero},
            {"RespTime", kDaoLongBinary, 0, kUpd, kOpt, kNoZero},
            {"RespCode", kDaoLongBinary, 0, kUpd, kOpt, kNoZero},
            {"ProcType", kDaoLongBinary, 0, kUpd, kOpt, kNoZero},
        }),
        MakeDaoPrimaryIndex("ResponsesIndex", {"Testee", "Model", "Task", "AssNo", "PartNo", "SerNo"}));
    // The audit columns stand after the arrays: a load that read them from
    // the rows would read every array. This index holds what a load reads.
    d.indexes.push_back(MakeDaoKeysIndex("ResponsesKeysIndex", {"Testee", "Model", "Task", "AssNo", "PartNo", "SerNo",
                                                                "DatePart", "RespNum", "Date", "User"}));
    // The first three fields are Testee, Model and Task, the columns that RelResponseToTestee and
    // RelResponseToTask join on. Because they are set by index, they depend on this column order.
    d.fields[0].foreignName = "Testee";
    d.fields[1].foreignName = "Model";
    d.fields[2].foreignName = "Task";
    return d;
  }();
  return definition;
}

const DaoTableDefinition& CfrVariablesDefinition() {
  static const DaoTableDefinition definition = [] {
    // There is one row per assessment: the primary index ends at AssNo, with no part or serial
    // number. Unlike in Responses, DateBirth here is optional.
    DaoTableDefinition d =
        MakeDaoTableDefinition(WithAuditColumns({
                                   {"Testee", kDaoText, 64, kKey, kReq, kNoZero},
                                   {"Model", kDaoText, 64, kKey, kReq, kNoZero},
                                   {"Task", kDaoText, 16, kKey, kReq, kNoZero},
                                   {"AssNo", kDaoLong, 4, kKey, kReq, kNoZero},
                                   {"DateAss", kDaoDate, 8, kUpd, kReq, kNoZero},
                                   {"VarNum", kDaoLong, 4, kUpd, kReq, kNoZero},
                                   {"DateBirth", kDaoDate, 8, kUpd, kOpt, kNoZero},
                                   {"Preference", kDaoLong, 4, kUpd, kOpt, kNoZero},
                                   {"Sex", kDaoLong, 4, kUpd, kOpt, kNoZero},
                                   {"VarAttrs", kDaoLongBinary, 0, kUpd, kOpt, kNoZero},
                                   {"VarNames", kDaoLongBinary, 0, kUpd, kOpt, kNoZero},
                                   {"VarFrmts", kDaoLongBinary, 0, kUpd, kOpt, kNoZero},
                                   {"VarLabels", kDaoLongBinary, 0, kUpd, kOpt, kNoZero},
                                   {"VarValues", kDaoLongBinary, 0, kUpd, kOpt, kNoZero},
                               }),
                               MakeDaoPrimaryIndex("VariablesIndex", {"Testee", "Model", "Task", "AssNo"}));
    // What a load reads, as for Responses.
    d.indexes.push_back(MakeDaoKeysIndex("VariablesKeysIndex", {"Testee", "Model", "Task", "AssNo", "DateAss", "VarNum",
                                                                "DateBirth", "Preference", "Sex", "Date", "User"}));
    // Unlike the Responses keys index, this one also holds DateBirth, Preference and Sex, so those
    // columns are read from the index as well.
    return d;
  }();
  return definition;
}

const DaoTableDefinition& CfrUsersDefinition() {
  // Registered is required and refuses zero, so each user row needs a registration date. Institute
  // and Comment may hold empty text.
  static const DaoTableDefinition definition =
      MakeDaoTableDefinition(WithAuditColumns({
                                 {"Id", kDaoText, 64, kKey, kReq, kNoZero},
                                 {"PWD", kDaoText, 64, kUpd, kReq, kNoZero},
                                 {"Type", kDaoLong, 4, kUpd, kReq, kNoZero},
                                 {"Fname", kDaoText, 64, kUpd, kReq, kNoZero},
                                 {"Sname", kDaoText, 64, kUpd, kReq, kNoZero},
                                 {"Registered", kDaoDate, 8, kUpd, kReq, kNoZero},
                                 {"Institute", kDaoText, 64, kUpd, kOpt, kZero},
                                 {"Comment", kDaoText, 255, kUpd, kOpt, kZero},
                             }),
                             MakeDaoPrimaryIndex("UsersIndex", {"Id"}));
  return definition;
}

const DaoTableDefinition& CfrStringsDefinition() {
  // This definition does not go through WithAuditColumns, so Strings has no Date or User, only its
  // own Attributes at the end. CodeNumber alone is the primary key, so each code number appears
  // once per Strings table.
  static const DaoTableDefinition definition = MakeDaoTableDefinition(
      {
          {"CodeNumber", kDaoLong, 4, kKey, kReq, kNoZero},
          {"CodeString", kDaoText, 255, kUpd, kReq, kNoZero},
          {"Number1", kDaoLong, 4, kUpd, kOpt, kNoZero},
          {"Number2", kDaoLong, 4, kUpd, kOpt, kNoZero},
          {"String1", kDaoText, 255, kUpd, kOpt, kZero},
          {"String2", kDaoText, 255, kUpd, kOpt, kZero},
          {"Attributes", kDaoLong, 4, kUpd, kOpt, kNoZero},
      },
      MakeDaoPrimaryIndex("StringsIndex", {"CodeNumber"}));
  return definition;
}

const std::vector<DaoRelationInfo>& CfrRelations() {
  // Each entry gives the relation name, the referenced table, the referring table, then the pairs
  // of joined columns. All use base names, so twins and other suffixed tables take part in none of
  // them.
  static const std::vector<DaoRelationInfo> relations = {
      {"RelTesteeToCode", kCfrTableTesteeCodes, kCfrTableTesteesBase, {{"TesteeCode", "TesteeCode"}}},
      {"RelTaskToModel", kCfrTableModels, kCfrTableTasks, {{"Model", "Model"}}},
      {"RelResponseToTestee", kCfrTableTesteesBase, kCfrTableResponsesBase, {{"Testee", "Testee"}}},
      {"RelResponseToTask", kCfrTableTasks, kCfrTableResponsesBase, {{"Model", "Model"}, {"Task", "Task"}}},
      {"RelVariableToTestee", kCfrTableTesteesBase, kCfrTableVariablesBase, {{"Testee", "Testee"}}},
      {"RelVariableToTask", kCfrTableTasks, kCfrTableVariablesBase, {{"Model", "Model"}, {"Task", "Task"}}},
  };
  return relations;
}

// Plain concatenation: GetStringsTableName with kCfrProjectSuffix gives StringsProject, and an
// empty suffix gives the base name itself.
std::string GetTesteesTableName(const std::string& suffix) { return std::string(kCfrTableTesteesBase) + suffix; }
std::string GetResponsesTableName(const std::string& suffix) { return std::string(kCfrTableResponsesBase) + suffix; }
std::string GetVariablesTableName(const std::string& suffix) { return std::string(kCfrTableVariablesBase) + suffix; }
std::string GetStringsTableName(const std::string& suffix) { return std::string(kCfrTableStringsBase) + suffix; }

bool CreateTableTesteeCodes(DaoDatabase* database) {
  // TesteeCodes, Models and Users leave CreateDaoTable's remaining arguments at their defaults.
  // Tasks and the base tables of Testees, Responses and Variables pass true and the relation list
  // instead.
  return CreateDaoTable(database, kCfrTableTesteeCodes, CfrTesteeCodesDefinition());
}

bool CreateTableModels(DaoDatabase* database) {
  return CreateDaoTable(database, kCfrTableModels, CfrModelsDefinition());
}

bool CreateTableTasks(DaoDatabase* database) {
  return CreateDaoTable(database, kCfrTableTasks, CfrTasksDefinition(), true, CfrRelations());
}

bool CreateTableUsers(DaoDatabase* database) { return CreateDaoTable(database, kCfrTableUsers, CfrUsersDefinition()); }

bool CreateTableTestees(DaoDatabase* database, const std::string& suffix) {
  return CreateWithTwin(database, kCfrTableTesteesBase, suffix, CfrTesteesDefinition());
}

bool CreateTableResponses(DaoDatabase* database, const std::string& suffix) {
  return CreateWithTwin(database, kCfrTableResponsesBase, suffix, CfrResponsesDefinition());
}

bool CreateTableVariables(DaoDatabase* database, const std::string& suffix) {
  return CreateWithTwin(database, kCfrTableVariablesBase, suffix, CfrVariablesDefinition());
}

bool CreateTableStrings(DaoDatabase* database, const std::string& suffix) {
  // Strings has no twin: the suffix only changes the name, and every suffix gets the same
  // definition, index included.
  return CreateDaoTable(database, GetStringsTableName(suffix), CfrStringsDefinition());
}

// at(1) is the keys index that each definition pushes after its primary one; adding another index
// before it would change what is returned. Each index is paired with the base table name, never a
// twin's.
std::vector<DaoTableIndex> CfrKeyIndexes() {
  return {{kCfrTableResponsesBase, CfrResponsesDefinition().indexes.at(1)},
          {kCfrTableVariablesBase, CfrVariablesDefinition().indexes.at(1)}};
}

}  // namespace qel
