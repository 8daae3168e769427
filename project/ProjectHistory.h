// The stored history of an audited (CFR) project as the history lists read
// it: the kept versions of testee rows, response rows and score rows, read
// from the file (the cache holds only their count and dates). The project
// object implements it; a plain project keeps no history and answers 0 rows.
//
// Each read empties the rows it is given and appends one row per kept row;
// the result is the number of rows, -1 when the file cannot be read.
//
// Thread contract: the user-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "project/ProjectRows.h"

namespace qel {

struct CTesteeFilter;

class IProjectHistory {
 public:
  // Kept testee rows that pass the filter (all for none), sorted by testee,
  // date and the order they were kept.
  virtual int ReadTesteeHistory(const CTesteeFilter* filter, std::vector<TesteeRow>& rows) = 0;
  // Kept response rows of the testee, model and task (an empty text: any).
  virtual int ReadResponseHistory(const std::string& testee, const std::string& model, const std::string& task,
                                  std::vector<AssessmentRow>& rows) = 0;
  // Kept score rows of the testee, model and task (an empty text: any).
  virtual int ReadVariableHistory(const std::string& testee, const std::string& model, const std::string& task,
                                  std::vector<ScoreSetRow>& rows) = 0;

 protected:
  ~IProjectHistory() = default;
};

}  // namespace qel
