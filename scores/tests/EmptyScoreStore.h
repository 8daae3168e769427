// A project for the score windows' tests and pictures that holds nothing:
// no testee, no score, no version, no response, a task that is read as it
// is. A test's own store derives from it and answers what it needs.
#pragma once

#include <string>
#include <vector>

#include "scores/ScoreStore.h"

namespace qel {
namespace test {

class EmptyScoreStore : public IScoreStore {
 public:
  std::string GetPath() const override { return std::string(); }
  std::string GetName() const override { return std::string(); }
  bool IsCfr() const override { return false; }
  bool ReadTestee(const std::string&, CTesteeInfo*) override { return false; }
  bool ReadTask(const std::string&, const std::string&, CExpModelTask*) override { return true; }
  bool ReadScore(const ScoreKey&, const QelDateTime*, StoredScore*) override { return false; }
  std::vector<ScoreVersion> GetVersions(const ScoreKey&) override { return {}; }
  bool ReadVersion(const ScoreKey&, const ScoreVersion&, StoredScore*) override { return false; }
  std::vector<uint32_t> GetAssessments(const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  std::vector<uint32_t> GetVariableCounts(const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  QelDateTime GetDuration(const ScoreKey&) override { return QelDateTime::Null(); }
  const ITaskRunData* ReadResponses(const ScoreKey&, CExpModelTask*) override { return nullptr; }
  std::string GetUserFirstName(const std::string&) override { return std::string(); }
  std::string GetUserSurname(const std::string&) override { return std::string(); }
};

}  // namespace test
}  // namespace qel
