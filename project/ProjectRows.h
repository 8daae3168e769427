// The rows of the project's testee, assessment and score lists, one struct
// per row, as the cache and the history of an audited project give them.
#pragma once

#include <cstdint>
#include <string>

#include "include/qel/DateTime.h"

namespace qel {

// A testee, or a kept version of its row.
struct TesteeRow {
  std::string testee;
  std::string code;
  std::string firstName;
  std::string surname;
  QelDateTime birthDate;
  std::string handednessSex;  // as the lists show it ("R, Female")
  // Who wrote the row (in the cache of a plain project: the testee's comment).
  std::string user;
  QelDateTime date;
  uint32_t outdatedCount = 0;  // outdated score sets as last recorded; 0 for a kept version
};

// A stored part of an assessment, or a kept version of its row.
struct AssessmentRow {
  std::string testee;
  std::string model;
  std::string task;
  uint32_t assessment = 0;
  int32_t part = 0;
  QelDateTime date;
  uint32_t responseCount = 0;
  std::string user;
};

// A score set, or a kept version of its row.
struct ScoreSetRow {
  std::string testee;
  std::string model;
  std::string task;
  uint32_t assessment = 0;
  QelDateTime assessmentDate;
  bool outdated = false;  // false for a kept version
  uint32_t variableCount = 0;
  std::string user;
  QelDateTime savedDate;
  int64_t version = 0;  // a kept version's place in the order versions were kept
};

}  // namespace qel
