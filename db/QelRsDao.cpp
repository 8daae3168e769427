/*
 * Gives derived record sets a row cycle. Open, SetIndex, Seek and MoveNextRead each land on a row
 * and call ReadRecord to copy it into the derived class's members. Update calls WriteRecord before
 * the base class writes the row. Each open also lists the expected fields that the table lacks,
 * and SetFieldIfPresent checks that list so that writes pass over those fields. The typed getters
 * fall back to empty or null values and throw only for a number that does not fit in 32 bits.
 */
#include "db/QelRsDao.h"

#include <cstdio>

namespace qel {

namespace {

// The file-creation layer's code of a number too large for its field.
constexpr int kDaoErrorNumericOverflow = 3349;

}  // namespace

CQelRsDao::CQelRsDao(DaoDatabase* database) : DaoRecordset(database) {
  // A null database leaves the name empty, so GetDefaultDBName then returns an empty text.
  if (database) m_databaseName = database->GetName();
}

CQelRsDao::~CQelRsDao() = default;

void CQelRsDao::Open(int openType, const std::string& source, int options) {
  DaoRecordset::Open(openType, source, options);
  OnOpened();
}

void CQelRsDao::OnOpened() {
  // The list is rebuilt at every open, so a reopened record set never keeps the previous table's
  // missing fields.
  m_missingFields.clear();
  for (const DaoFieldInfo& field : m_expectedFields) {
    bool found = false;
    // Names must match exactly. Each expected field is compared with every table field, so the
    // cost is expected times present.
    for (int i = 0; i < GetFieldCount() && !found; ++i) found = GetFieldName(i) == field.name;
    if (!found) m_missingFields.push_back(field.name);
  }
  if (!IsEOF()) ReadRecord();
}

bool CQelRsDao::IsFieldMissing(const std::string& name) const {
  for (const std::string& missing : m_missingFields) {
    if (missing == name) return true;
  }
  return false;
}

void CQelRsDao::Update() {
  // Members go into the row before the base class writes it. In the other order the row would be
  // written with its old values.
  WriteRecord();
  DaoRecordset::Update();
}

void CQelRsDao::SetIndex(const std::string& index) {
  SetCurrentIndex(index);
  if (!IsEOF()) ReadRecord();
}

bool CQelRsDao::Seek(const std::string& comparison, const std::vector<DbValue>& keys) {
  // ReadRecord runs only on a hit. On a miss the members keep the last row read.
  if (!DaoRecordset::Seek(comparison, keys)) return false;
  ReadRecord();
  return true;
}

bool CQelRsDao::Seek(const std::string& comparison, const DbValue& key1, const DbValue& key2, const DbValue& key3) {
  std::vector<DbValue> keys;
  // Keys stop at the first NULL. For example, key1 5, key2 NULL and key3 7 seek with [5] only, and
  // a NULL key1 seeks with no keys.
  for (const DbValue* key : {&key1, &key2, &key3}) {
    if (key->IsNull()) break;
    keys.push_back(*key);
  }
  return Seek(comparison, keys);
}

void CQelRsDao::MoveNextRead() {
  MoveNext();
  if (!IsEOF()) ReadRecord();
}

void CQelRsDao::SetFieldIfPresent(const std::string& name, const DbValue& value) {
  // A field on the missing list is skipped even if HasField would find it, so the list from the
  // last open decides first.
  if (IsFieldMissing(name) || !HasField(name)) return;
  SetFieldValue(name, value);
}

std::string CQelRsDao::TextField(const std::string& name) const {
  if (!HasField(name)) return std::string();
  const DbValue v = GetFieldValue(name);
  if (v.IsText()) return v.Text();
  // An integer becomes its decimal text, so 42 gives "42". Reals, dates and other kinds give an
  // empty text.
  if (v.IsInteger()) return std::to_string(v.Integer());
  return std::string();
}

int32_t CQelRsDao::LongField(const std::string& name) const {
  if (!HasField(name)) return 0;
  const DbValue v = GetFieldValue(name);
  int32_t n = 0;
  // For the message the value is turned into text. For example, the real 3e10 becomes
  // "30000000000" through %.15g.
  if (!v.ToInt32(&n)) {
    std::string text = v.IsText() ? v.Text() : std::string();
    if (v.IsInteger()) text = std::to_string(v.Integer());
    if (v.IsReal()) {
      char buffer[40];
      std::snprintf(buffer, sizeof buffer, "%.15g", v.Real());
      text = buffer;
    }
    throw DaoException(kDaoErrorNumericOverflow, m_tableName,
                       "Numeric value out of range for field " + name + ": " + text);
  }
  return n;
}

QelDateTime CQelRsDao::DateField(const std::string& name) const {
  if (!HasField(name)) return QelDateTime::Null();
  const DbValue v = GetFieldValue(name);
  return v.IsDate() ? v.Date() : QelDateTime::Null();
}

}  // namespace qel
