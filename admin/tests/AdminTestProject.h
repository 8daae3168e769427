// A project for the administration dialogs' tests: a cache the test fills,
// a name and path, models read from a table the test fills, and a kept
// history of testee rows the test fills (an audited project's, when m_cfr).
#pragma once

#include <map>
#include <string>

#include <vector>

#include "admin/HistoryProject.h"
#include "core/model/ExpModel.h"
#include "project/ProjectData.h"
#include "project/ProjectHistory.h"
#include "project/TaskAvailability.h"
#include "project/TesteeFilter.h"

namespace qel {

namespace test {

class NoLoadedTasks final : public ITaskAvailability {
 public:
  bool IsTaskLibraryLoaded(const std::string&) const override { return false; }
};

class AdminTestProject final : public IHistoryProject, public IProjectHistory {
 public:
  std::string GetPath() const override { return m_path; }
  std::string GetName() const override { return m_name; }
  const CProjectData& GetData() const override { return m_data; }
  bool ReadModel(const std::string& model, CExpModel* out) override {
    ++m_reads;
    auto it = m_readable.find(model);
    if (it == m_readable.end()) return false;
    out->m_name = it->first;
    return true;
  }

  bool IsOpenCfr() const override { return m_cfr && !m_path.empty(); }
  IProjectHistory& History() override { return *this; }
  int ReadTesteeHistory(const CTesteeFilter* filter, std::vector<TesteeRow>& rows) override {
    rows.clear();
    for (const TesteeRow& row : m_testeeHistory)
      if (!filter || filter->m_testee.empty() || row.testee == filter->m_testee) rows.push_back(row);
    return static_cast<int>(rows.size());
  }
  int ReadResponseHistory(const std::string&, const std::string&, const std::string&,
                          std::vector<AssessmentRow>& rows) override {
    rows.clear();
    return 0;
  }
  int ReadVariableHistory(const std::string&, const std::string&, const std::string&,
                          std::vector<ScoreSetRow>& rows) override {
    rows.clear();
    return 0;
  }

  std::string m_path = "/data/Study.qep";
  std::string m_name = "Study";
  NoLoadedTasks m_tasks;
  CProjectData m_data{m_tasks};
  std::map<std::string, bool> m_readable;  // the models ReadModel finds
  int m_reads = 0;
  bool m_cfr = false;
  std::vector<TesteeRow> m_testeeHistory;  // the kept testee rows
};

}  // namespace test

}  // namespace qel
