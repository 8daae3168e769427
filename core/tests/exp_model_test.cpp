// The experiment model: slots, current task, flags.
#include <gtest/gtest.h>

#include <memory>

#include "core/model/ExpModel.h"
#include "tests/support/fakes/FakeTaskHost.h"
#include "tests/support/fakes/FakeTaskLibrary.h"

namespace qel {

namespace {

// Sets only the code and the name "Task <code>"; every other field keeps its default.
CExpModelTask MakeTask(const char* code) {
  CExpModelTask t;
  t.TaskIdStr = code;
  t.TaskName = std::string("Task ") + code;
  return t;
}

TEST(ExpModel, ResetGivesAnEmptyModelWithANewHeader) {
  CExpModel m;
  m.AddTask(MakeTask("TP"));
  m.m_name = "old";
  m.m_header.m_version = 3;
  m.m_header.m_reserved[5] = 9;
  m.m_loaded = 1;
  // Reset clears the name, the tasks and the flags, and writes a new header: version 4, release
  // "April 2010", a non-empty creation text and a zeroed reserved block.
  m.Reset();
  EXPECT_EQ(m.m_name, "");
  EXPECT_EQ(m.GetTaskCount(), 0);
  EXPECT_EQ(m.m_header.m_version, 4u);
  EXPECT_EQ(m.m_header.m_release, "April 2010");
  EXPECT_FALSE(m.m_header.m_creation.empty());
  EXPECT_EQ(m.m_header.m_reserved[5], 0);
  EXPECT_EQ(m.m_loaded, 0);
  EXPECT_FALSE(m.IsModified());
  EXPECT_TRUE(m.m_tasks[0].TaskIdStr.empty());
  // The count is now 0, so even slot 0 is out of range for GetTask.
  EXPECT_EQ(m.GetTask(0), nullptr);
  EXPECT_EQ(m.GetHeader(), &m.m_header);
}

TEST(ExpModel, AddTaskUpToFortyThenRefuses) {
  auto m = std::make_unique<CExpModel>();
  for (int i = 0; i < kMaxModelTasks; ++i) {
    // AddTask returns the slot it filled, so the i-th add returns i.
    ASSERT_EQ(m->AddTask(MakeTask(std::to_string(i).c_str())), i);
  }
  EXPECT_TRUE(m->IsModified());
  m->SetModified(false, true);
  // The 41st add is refused with -1. It leaves the count at 40 and sets no modified flag.
  EXPECT_EQ(m->AddTask(MakeTask("X")), -1);
  EXPECT_EQ(m->GetTaskCount(), kMaxModelTasks);
  EXPECT_FALSE(m->IsModified());
  EXPECT_EQ(m->m_tasks[39].TaskIdStr, "39");
}

TEST(ExpModel, AddTaskMarksTheModelAndEveryTaskModified) {
  CExpModel m;
  m.AddTask(MakeTask("A"));
  m.SetModified(false, true);
  EXPECT_EQ(m.AddTask(MakeTask("B")), 1);
  EXPECT_EQ(m.m_modified, 1);
  EXPECT_EQ(m.m_tasks[0].modified, 1);
  EXPECT_EQ(m.m_tasks[1].modified, 1);
  // Only slots inside the task count are flagged; slot 2 stays untouched.
  EXPECT_EQ(m.m_tasks[2].modified, 0);  // not a task of the model
}

TEST(ExpModel, FindTaskByCodeIsCaseSensitive) {
  CExpModel m;
  m.AddTask(MakeTask("PR"));
  m.AddTask(MakeTask("TP"));
  m.AddTask(MakeTask("TP"));
  // Both slots 1 and 2 hold "TP". The first match, slot 1, is returned and becomes the current
  // task.
  EXPECT_EQ(m.FindTaskByCode("TP"), &m.m_tasks[1]);
  EXPECT_EQ(m.GetCurrentTaskIndex(), 1);
  EXPECT_EQ(m.FindTaskByCode("tp"), nullptr);
  // After a miss the current index stays at the count, 3. GetCurrentTaskIndex reports that as -1
  // and GetCurrentTask as null.
  EXPECT_EQ(m.m_currentIndex, 3);  // left at the count
  EXPECT_EQ(m.GetCurrentTask(), nullptr);
  EXPECT_EQ(m.GetCurrentTaskIndex(), -1);
  m.SelectTask(0);
  // A null code returns null but does not move the current index, unlike a failed search.
  EXPECT_EQ(m.FindTaskByCode(nullptr), nullptr);
  EXPECT_EQ(m.GetCurrentTaskIndex(), 0);
}

TEST(ExpModel, SelectTaskOutsideTheCountKeepsTheCurrentTask) {
  CExpModel m;
  m.AddTask(MakeTask("A"));
  m.AddTask(MakeTask("B"));
  EXPECT_EQ(m.SelectTask(1), &m.m_tasks[1]);
  // Selecting index 2 or -1 returns null and keeps task 1 current.
  EXPECT_EQ(m.SelectTask(2), nullptr);
  EXPECT_EQ(m.SelectTask(-1), nullptr);
  EXPECT_EQ(m.GetCurrentTask(), &m.m_tasks[1]);
}

TEST(ExpModel, AStoredCountAboveFortyNeverReachesBeyondTheSlots) {
  CExpModel m;
  m.m_header.m_taskCount = 1000;
  // A stored count of 1000 is capped at the 40 slots. GetTask(40) is therefore null, and 39 is the
  // last valid index.
  EXPECT_EQ(m.GetTaskCount(), kMaxModelTasks);
  EXPECT_EQ(m.GetTask(40), nullptr);
  EXPECT_NE(m.GetTask(39), nullptr);
}

TEST(ExpModel, FlagsOnModelAndTasks) {
  CExpModel m;
  m.AddTask(MakeTask("A"));
  m.AddTask(MakeTask("B"));
  m.SetModified(false, false);
  // SetModified with a second argument of false clears only the model's flag. IsModified also
  // looks at the task flags, so it still reports true.
  EXPECT_TRUE(m.IsModified());  // the tasks still are
  m.SetModified(false, true);
  EXPECT_FALSE(m.IsModified());
  m.m_tasks[1].modified = 1;
  EXPECT_TRUE(m.IsModified());
  // The second argument decides whether the tasks' flags are set as well; with false only the
  // model's flag changes.
  m.SetLoaded(true, false);
  EXPECT_EQ(m.m_loaded, 1);
  EXPECT_EQ(m.m_tasks[0].loaded, 0);
  m.SetLoaded(true, true);
  EXPECT_EQ(m.m_tasks[0].loaded, 1);
  EXPECT_EQ(m.m_tasks[1].loaded, 1);
  EXPECT_EQ(m.m_tasks[2].loaded, 0);
}

// A task's loaded flag mirrors the model's, whatever the added copy held:
// tasks added to a loaded model (a model made from the checked plug-ins)
// are editable, those added to a model not loaded are not.
TEST(ExpModel, AnAddedTaskIsLoadedAsTheModelIs) {
  struct Case {
    uint8_t model;
    uint8_t copy;
  };
  // model is the model's loaded flag before the add; copy is the flag the added task carries.
  for (const Case c : {Case{1, 0}, Case{1, 1}, Case{0, 1}, Case{0, 0}}) {
    SCOPED_TRACE(testing::Message() << "model " << int(c.model) << ", copy " << int(c.copy));
    CExpModel m;
    m.SetLoaded(c.model != 0, true);
    CExpModelTask t = MakeTask("A");
    t.loaded = c.copy;
    ASSERT_EQ(m.AddTask(t), 0);
    EXPECT_EQ(m.m_tasks[0].loaded, c.model);
    EXPECT_EQ(m.m_loaded, c.model);
  }
}

TEST(ExpModel, AssessmentsOfAllTasks) {
  FakeTaskLibrary lib;
  lib.partCount = 2;
  CExpModel m;
  CExpModelTask t = MakeTask("A");
  t.library = &lib;
  t.assessmentCounts[0] = 4;
  t.assessmentCounts[1] = 1;
  m.AddTask(t);
  t.currentPart = 1;
  m.AddTask(t);
  // With two parts, task 0 at part 0 gets assessmentCounts[0] + 1 = 5, and task 1 at part 1 gets
  // assessmentCounts[1] + 1 = 2.
  m.SelectNewAssessments();
  EXPECT_EQ(m.m_tasks[0].currentAssessment, 5u);
  EXPECT_EQ(m.m_tasks[1].currentAssessment, 2u);
  // Slot 39 lies outside the two tasks. The clear must still reach it, because it clears every
  // slot, not only those within the count.
  m.m_tasks[41 - 2].assessmentCounts[0] = 3;
  m.ClearAssessmentCounts();
  EXPECT_EQ(m.m_tasks[0].assessmentCounts[0], 0u);
  EXPECT_EQ(m.m_tasks[39].assessmentCounts[0], 0u);
}

TEST(ExpModel, ApplyKeysMappingUsesTheCurrentTask) {
  FakeTaskLibrary lib;
  auto host = std::make_unique<FakeTaskHost>();
  lib.host = host.get();
  CExpModel m;
  CExpModelTask t = MakeTask("A");
  t.library = &lib;
  t.w.TaskFlags = kTaskFlagSwapKeys;
  m.AddTask(t);
  // With one task, index 1 means there is no current task, so ApplyKeysMapping changes nothing and
  // the left code stays 1.
  m.m_currentIndex = 1;  // no current task: nothing happens
  m.ApplyKeysMapping(1);
  EXPECT_EQ(host->leftCode, 1);
  m.SelectTask(0);
  // With kTaskFlagSwapKeys set, mapping 1 sends code 2 to the left key and code 1 to the right.
  m.ApplyKeysMapping(1);
  EXPECT_EQ(host->leftCode, 2);
  EXPECT_EQ(host->rightCode, 1);
}

}  // namespace

}  // namespace qel
