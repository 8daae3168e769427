// Assessments page benchmark (needs an X server, e.g. xvfb-run): a project
// cache of N testees with S assessments each (two models of five tasks of
// four parts), the page on it, then the times of
//   - the page's whole refresh (choosers, model, testee, list),
//   - what code 112 with flag 32 (a stored run) does on the page: the list
//     of the current testee's assessments refilled and the controls updated,
//   - choosing another testee in the testee chooser.
// Each step runs R times; the median is reported.
//
//   qel_assess_bench [testees=10000] [assessments per testee=5] [runs=5]
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/NotifyCodes.h"
#include "common/ui/QelNotify.h"
#include "core/model/ExpModel.h"
#include "core/startup/AppStartup.h"
#include "project/DocProject.h"
#include "project/ProjectData.h"
#include "project/TaskAvailability.h"
#include "project/TesteeInfo.h"
#include "ui/ui/AssessmentsPageServices.h"
#include "ui/ui/ComboBoxQel.h"
#include "ui/ui/DlgTabAssessment.h"

namespace qel {

namespace {

using Clock = std::chrono::steady_clock;

// Shape of the filled cache. Each testee's assessments cycle through the two models, their five
// tasks and parts 1 to 4.
constexpr int kModels = 2;
constexpr int kTasksPerModel = 5;
constexpr int kParts = 4;

// Answers true for any library name, so the cache's tasks count as available to the project data
// and the page.
class AllLoaded final : public ITaskAvailability {
 public:
  bool IsTaskLibraryLoaded(const std::string&) const override { return true; }
};

// The page sees an open, plain (not CFR) project with a fixed path and name. The setters do
// nothing, so no file is ever touched.
struct BenchProject final : IDocProject {
  void SetPath(const std::string&) override {}
  void SetPassword(const std::string&) override {}
  std::string GetPath() const override { return "/bench/project.qep"; }
  std::string GetName() const override { return "project"; }
  bool IsOpen() const override { return true; }
  bool IsOpenCfr() const override { return false; }
  int GetVersionNumber() const override { return 3; }
  int GetLastOpenResult() const override { return 0; }
};

// The page's records from the cache; models of tasks with no plug-in.
class BenchServices final : public IAssessmentsPageServices {
 public:
  // Keeps a reference to the cache, so the cache must outlive the services. In Run both are
  // locals, and data is declared first.
  explicit BenchServices(const CProjectData& data) : m_data(data) {}
  const CProjectData* GetProjectData() override { return &m_data; }
  // Rebuilds the model each time with task ids T0 to T4, the ids Fill gives every model. This lets
  // CheckModelAssessments find the cache rows by TaskIdStr.
  bool ReadModel(const std::string& model, CExpModel* out) override {
    out->Reset();
    out->m_name = model;
    for (int t = 0; t < kTasksPerModel; ++t) {
      CExpModelTask task;
      task.TaskIdStr = "T" + std::to_string(t);
      task.TaskName = "Task";
      out->AddTask(task);
    }
    return true;
  }
  // The id is set even when the testee is missing; the result only says whether the cache has it.
  bool ReadTestee(const std::string& testee, CTesteeInfo* out) override {
    out->m_testee = testee;
    return m_data.FindTestee(testee.c_str()) != nullptr;
  }
  // For each task, a cache row with part p from 1 to kMaxParts writes its assessment number into
  // slot p-1, and rows outside that range are skipped. Later rows overwrite earlier ones for the
  // same part, so a task with rows (1, part 1) and (100, part 1) ends with 100 in slot 0.
  bool CheckModelAssessments(const std::string& testee, const std::string& model, CExpModel* expModel) override {
    expModel->ClearAssessmentCounts();
    for (int slot = 0; slot < expModel->GetTaskCount(); ++slot) {
      CExpModelTask* task = expModel->GetTask(slot);
      std::vector<uint32_t> numbers;
      std::vector<int32_t> parts;
      m_data.GetAssessmentRows(testee.c_str(), model.c_str(), task->TaskIdStr.c_str(), &numbers, &parts, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr);
      for (size_t i = 0; i < numbers.size(); ++i) {
        if (parts[i] >= 1 && parts[i] <= kMaxParts) task->assessmentCounts[parts[i] - 1] = numbers[i];
      }
    }
    expModel->SelectNewAssessments();
    return true;
  }
  // No run is ever in progress, and every run, dialog or rebuild action does nothing or returns
  // false. Only the page's own list and control work is timed.
  bool IsRunInProgress() override { return false; }
  bool RunSignals(CExpModelTask*, const std::string&, const std::string&, wxWindow*) override { return false; }
  bool RunPractice(CExpModelTask*, const std::string&, const std::string&, wxWindow*) override { return false; }
  bool RunTest(CExpModelTask*, const CTesteeInfo&, const std::string&, wxWindow*) override { return false; }
  void AbortRun() override {}
  bool NewTestee(wxWindow*, std::string*, bool*) override { return false; }
  bool SearchTestee(wxWindow*, std::string*) override { return false; }
  void ViewTestee(wxWindow*, const CTesteeInfo&) override {}
  void ViewModel(wxWindow*, const std::string&) override {}
  void ViewTask(wxWindow*, const std::string&, const std::string&) override {}
  void ShowScore(wxWindow*, const std::string&, const std::string&, const std::string&, uint32_t, int,
                 const std::string&) override {}
  bool RebuildScore(wxWindow*, const CTesteeInfo&, const std::string&, CExpModelTask*, RebuiltScore*) override {
    return false;
  }

 private:
  const CProjectData& m_data;
};

// Reaches the page's project pointer so Run can point it at BenchProject and clear it again before
// teardown.
class BenchPage : public CDlgTabAssessment {
 public:
  void UseProject(IDocProject* project) { m_projectRef = project; }
};

// Sorts a copy and takes the upper middle, so 4 values give index 2. The vector must not be empty;
// main keeps runs at least 1.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Pending events are processed before the clock stops, so handlers that the step only queued count
// in its time.
double TimeMs(const std::function<void()>& step) {
  const Clock::time_point start = Clock::now();
  step();
  wxTheApp->ProcessPendingEvents();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

QelDateTime Day(int y, int m, int d) { return QelDateTime::FromDate(y, m, d); }

// For assessment s: model s%2, task s%5, number s/10+1, part 1+s%4. So s=7 gives Model1, T2,
// number 1, part 4, and s=12 gives Model0, T2, number 2, part 1. Every assessment also gets a
// score row.
void Fill(CProjectData& data, int testees, int assessments) {
  for (int m = 0; m < kModels; ++m) {
    CModelData* model = data.AddModel("Model" + std::to_string(m), 4, "", "admin", Day(2024, 1, 1));
    for (int t = 0; t < kTasksPerModel; ++t)
      model->AddTask(static_cast<uint32_t>(t + 1), "T" + std::to_string(t), "Task");
  }
  for (int i = 0; i < testees; ++i) {
    char name[16];
    // For i=42 the name is P00042, with birth date 1992-07-15 from the modulo terms below.
    std::snprintf(name, sizeof name, "P%05d", i);
    data.AddTestee(name, "Clinic", "First", "Surname", Day(1950 + i % 50, 1 + i % 12, 1 + i % 28), i % 3, i % 2,
                   "nurse", Day(2024, 1, 2));
    for (int s = 0; s < assessments; ++s) {
      const std::string model = "Model" + std::to_string(s % kModels);
      const std::string task = "T" + std::to_string(s % kTasksPerModel);
      const auto number = static_cast<uint32_t>(s / (kModels * kTasksPerModel) + 1);
      data.AddAssessment(name, model.c_str(), task.c_str(), number, 1 + s % kParts, Day(2024, 2, 1), 40, "nurse");
      data.AddScore(name, model.c_str(), task.c_str(), number, Day(2024, 2, 1), true, {}, 0, 0, 20, "nurse",
                    Day(2024, 2, 1));
    }
  }
  // Called once after all rows exist, so the derived counts and outdated flags cover every
  // assessment and score.
  data.CountScores();
  data.CountAssessments();
  data.FindOutdatedScores();
}

int Run(int testees, int assessments, int runs) {
  AllLoaded tasks;
  CProjectData data(tasks);
  Fill(data, testees, assessments);
  BenchServices services(data);
  // Registered before the page is made, so its first fill reads this cache. It is cleared at the
  // end because services is a local.
  SetAssessmentsPageServices(&services);
  g_LoggedUser.m_id = "bench";
  BenchProject project;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(900, 640));
  auto* page = new BenchPage;
  // Must come before CreatePage so the first fill already sees an open project.
  page->UseProject(&project);
  page->CreatePage(frame);
  frame->Show();
  wxTheApp->ProcessPendingEvents();

  std::vector<double> refresh, afterRun, chooseTestee;
  // Each round refreshes, stores one more assessment for the current testee, model and task, sends
  // the notice, then picks another testee.
  for (int r = 0; r < runs; ++r) {
    refresh.push_back(TimeMs([&] { page->Refresh(); }));
    // A stored run of the current testee, then what code 112 with flag 32 does.
    data.AddAssessment(page->GetCurrentTestee().c_str(), page->GetCurrentModel().c_str(),
                       page->GetCurrentTask().c_str(), static_cast<uint32_t>(100 + r), 1, Day(2024, 3, 1), 40, "nurse");
    afterRun.push_back(TimeMs([&] { SendNotify(page, kNotifyRefreshViews, kRefreshAfterRun); }));
    // A different row each round: with 10000 testees and r = 0 to 4, indexes 5000 to 5004.
    chooseTestee.push_back(TimeMs([&] { page->GetTesteeCombo()->SelectIndex(testees / 2 + r); }));
  }
  std::printf("testees %d, assessments per testee %d, runs %d; median ms\n", testees, assessments, runs);
  std::printf("page refresh                            %8.1f\n", Median(refresh));
  std::printf("after a stored run (code 112, flag 32)  %8.1f\n", Median(afterRun));
  std::printf("choose another testee                   %8.1f\n", Median(chooseTestee));
  // Cleared before Destroy so the page does not refer to the local project while it is torn down.
  // ProcessIdle lets wxWidgets delete the destroyed frame before the services are unregistered.
  page->UseProject(nullptr);
  frame->Destroy();
  wxTheApp->ProcessIdle();
  SetAssessmentsPageServices(nullptr);
  return 0;
}

}  // namespace

}  // namespace qel

int main(int argc, char** argv) {
  // atoi gives 0 for text that is no number. Only runs is raised to at least 1, which keeps Median
  // off an empty vector.
  const int testees = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int assessments = argc > 2 ? std::atoi(argv[2]) : 5;
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  wxApp::SetInstance(new wxApp);
  // wxInitializer receives only argv[0].
  int wxArgc = 1;  // the window system sees no benchmark arguments
  wxInitializer init(wxArgc, argv);
  // Fails when no display can be opened, for example without an X server.
  if (!init.IsOk()) {
    std::fprintf(stderr, "no window system\n");
    return 1;
  }
  return qel::Run(testees, assessments, runs);
}
