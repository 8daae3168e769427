/*
 * Moves values between a record set's members and a row's columns, one call per column. The call
 * order alone ties each member to a column, because every call advances one shared index. The
 * operation set at construction decides what each call does: list the name, load from the cursor's
 * current row, append a value to be written, or reset the member. Each typed method supplies its
 * own load and store conversions.
 */
#include "db/DbFieldExchange.h"

#include <cstdio>
#include <cstdlib>

#include "db/DbDateText.h"
#include "db/DbException.h"

namespace qel {

namespace {

// UTF-8 continuation bytes have the bit pattern 10xxxxxx.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::string NumberText(const DbValue& v) {
  if (v.IsInteger()) return std::to_string(v.Integer());
  char buffer[64];
  // %.15g keeps up to 15 significant digits and drops trailing zeros: 0.5 gives "0.5", 1e20 gives
  // "1e+20".
  std::snprintf(buffer, sizeof buffer, "%.15g", v.Real());
  return buffer;
}

// The column's value as a Long; a number that no Long holds makes the row,
// and so the file, a bad one.
int32_t LongOf(const DbValue& v, const char* column, bool unsignedRange) {
  int32_t n = 0;
  if (v.ToInt32(&n, unsignedRange)) return n;
  const std::string text = v.IsText() ? v.Text() : NumberText(v);
  // Kind kOther without the engine mark, so Reason shows this text unchanged.
  throw DbException(DbErrorKind::kOther, "State:22003,Native:0,Origin:[Qel]",
                    "Numeric value out of range for column " + std::string(column ? column : "") + ": " + text);
}

}  // namespace

std::string TruncateUtf8(const std::string& text, size_t maxChars) {
  size_t chars = 0;
  // Counts only lead bytes. The cut falls just before the lead byte of character maxChars+1; e.g.
  // "héllo" with maxChars 2 gives "hé", and maxChars 0 gives "".
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(text[i]))) continue;
    if (chars == maxChars) return text.substr(0, i);
    ++chars;
  }
  return text;
}

DbFieldExchange::DbFieldExchange(Operation operation, const DbCursor* cursor, std::vector<std::string>* names,
                                 std::vector<DbValue>* values)
    : m_operation(operation), m_cursor(cursor), m_names(names), m_values(values) {}

const DbValue& DbFieldExchange::Current() const {
  static const DbValue kNull;
  // Without a cursor, loads see a static null value, so members get their null defaults.
  return m_cursor ? m_cursor->Value(m_index) : kNull;
}

bool DbFieldExchange::Nullable() const {
  // No cursor, or an index past the known fields, counts as nullable, so empty values store as
  // NULL.
  if (!m_cursor || m_index >= m_cursor->Fields().size()) return true;
  return m_cursor->Fields()[m_index].nullable;
}

template <typename T, typename Load, typename Store>
void DbFieldExchange::Exchange(const char* column, T& value, Load load, Store store) {
  switch (m_operation) {
    case Operation::kLoad:
      value = load(Current());
      break;
    case Operation::kStore:
      m_values->emplace_back(store(value));
      break;
    case Operation::kClear:
      value = T();
      break;
    case Operation::kNames:
      if (m_names) m_names->push_back(column);
      break;
  }
  // The index advances for every operation, so the k-th call always maps to column k.
  ++m_index;
}

void DbFieldExchange::Text(const char* column, std::string& value, size_t maxLength) {
  Exchange(
      column, value,
      [maxLength](const DbValue& v) {
        if (v.IsText()) return TruncateUtf8(v.Text(), maxLength);
        if (v.IsInteger() || v.IsReal()) return NumberText(v);
        // Bytes are read as text and cut like a text; numbers are not cut.
        if (v.IsBytes()) return TruncateUtf8(std::string(v.Bytes().begin(), v.Bytes().end()), maxLength);
        return std::string();
      },
      [this](const std::string& text) { return text.empty() && Nullable() ? DbValue() : DbValue(text); });
}

void DbFieldExchange::Long(const char* column, int32_t& value) {
  Exchange(
      column, value, [column](const DbValue& v) { return LongOf(v, column, false); },
      [](int32_t v) { return DbValue(v); });
}

void DbFieldExchange::Long(const char* column, uint32_t& value) {
  Exchange(
      column, value, [column](const DbValue& v) { return static_cast<uint32_t>(LongOf(v, column, true)); },
      [](uint32_t v) { return DbValue(static_cast<int32_t>(v)); });
}

void DbFieldExchange::Double(const char* column, double& value) {
  Exchange(
      column, value,
      [](const DbValue& v) {
        if (v.IsInteger() || v.IsReal()) return v.AsDouble();
        // Text that does not start with a number gives 0.0.
        if (v.IsText()) return std::strtod(v.Text().c_str(), nullptr);
        return 0.0;
      },
      [](double v) { return DbValue(v); });
}

void DbFieldExchange::Date(const char* column, QelDateTime& value) {
  Exchange(
      column, value,
      [](const DbValue& v) {
        if (v.IsText()) return ParseStoredDate(v.Text());
        if (v.IsDate()) return v.Date();
        QelDateTime date = QelDateTime::Null();
        // Null loads as a null date; any other type, such as a number or bytes, loads as an
        // invalid date.
        if (!v.IsNull()) date.status = QelDateTime::kInvalid;
        return date;
      },
      [](const QelDateTime& date) { return DbValue(date); });
}

void DbFieldExchange::Binary(const char* column, DbBytes& value) {
  Exchange(
      column, value,
      [](const DbValue& v) {
        if (v.IsBytes()) return v.Bytes();
        if (v.IsText()) return DbBytes(v.Text().begin(), v.Text().end());
        return DbBytes();
      },
      [this](const DbBytes& bytes) { return bytes.empty() && Nullable() ? DbValue() : DbValue(bytes); });
}

}  // namespace qel
