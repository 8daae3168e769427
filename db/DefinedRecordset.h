// A record set whose columns come from its table's definition (db/Dao.h):
// every field of the table, or the fields of one of its indexes (the key
// columns a load reads). Names, kinds and number of the columns are the
// definition's; the derived class's DoFieldExchange only hands over its
// members in column order with Exchange. A text member takes a Text or
// Memo column (a Text read up to 255 characters, a Memo up to the record
// set's memo length), a number a Long, a date a Date, bytes a LongBinary,
// and the task words the 18 Long columns of the task settings. A member
// list that does not match the columns fails the record set's Open.
//
// With variable columns (CRsOdbcAccess), an optional column that the table
// lacks is left out and its member untouched.
//
// Thread contract: user-interface thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "db/Dao.h"
#include "db/DbOdbcAccess.h"
#include "include/qel/ModelTask.h"

namespace qel {

// Fields of a static table definition, in the order a record set binds them.
using DaoColumns = std::vector<const DaoFieldInfo*>;

// Every field of the table.
DaoColumns AllColumns(const DaoTableDefinition& table);
// The fields of the table's index of that name, in the index's order
// (none when the table has no such index).
DaoColumns IndexColumns(const DaoTableDefinition& table, const std::string& index);

class CDefinedRecordset : public CRsOdbcAccess {
 public:
  CDefinedRecordset(CDbOdbc* database, DaoColumns columns, size_t memoLength = DbFieldExchange::kDefaultTextLength);

  const DaoColumns& GetDefinedColumns() const { return m_columns; }

 protected:
  template <class... Members>
  void Exchange(DbFieldExchange& fx, Members&... members) {
    size_t at = 0;
    (Bind(fx, at, members), ...);
    if (at != m_columns.size()) Mismatch(at, "no member");
  }

 private:
  // The column at `at` for a member of that kind (at moves past it); null
  // when a variable-columns table lacks it.
  const DaoFieldInfo* Next(size_t& at, const char* kind, int type, int otherType = -1);
  [[noreturn]] void Mismatch(size_t at, const char* kind) const;

  void Bind(DbFieldExchange& fx, size_t& at, std::string& member);
  void Bind(DbFieldExchange& fx, size_t& at, int32_t& member);
  void Bind(DbFieldExchange& fx, size_t& at, uint32_t& member);
  void Bind(DbFieldExchange& fx, size_t& at, double& member);
  void Bind(DbFieldExchange& fx, size_t& at, QelDateTime& member);
  void Bind(DbFieldExchange& fx, size_t& at, DbBytes& member);
  void Bind(DbFieldExchange& fx, size_t& at, QelTaskWords& member);

  DaoColumns m_columns;
  size_t m_memoLength;
};

}  // namespace qel
