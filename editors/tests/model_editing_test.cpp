// The model editor's changes to a model without windows: insert, refuse a
// duplicate or a full model, delete, swap, binding by short code, the
// modified flag and the buttons' rules.
#include <gtest/gtest.h>

#include <cstring>

#include "core/model/ExpModel.h"
#include "editors/ModelEditing.h"
#include "engine/library/TaskLibrary.h"
#include "tests/support/common/PromptRecorder.h"

namespace qel {

namespace {

// Builds a task that differs from others by its number and short code. The name is "Task " plus
// the code, the version is 1, and every other field is left at its default. The duplicate test
// shows that the number, not the code, decides whether a task is already in the model.
CExpModelTask Task(uint32_t id, const char* code) {
  CExpModelTask t;
  t.TaskId = id;
  t.TaskIdStr = code;
  t.TaskName = std::string("Task ") + code;
  t.w.TaskVersion = 1;
  return t;
}

// Collects the short codes in model order, so that one EXPECT_EQ checks the whole order after each
// edit.
std::vector<std::string> Codes(const CExpModel& m) {
  std::vector<std::string> codes;
  for (int i = 0; i < m.GetTaskCount(); ++i) codes.push_back(m.GetTask(i)->TaskIdStr);
  return codes;
}

// The model's name appears in the duplicate message, so it is fixed here. m_loaded is set because
// a model that is not loaded is never marked modified. m_prompts records every text the editing
// code shows, read back through ShownTexts.
class ModelEditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_model.m_name = "Screening";
    m_model.m_loaded = 1;
  }
  CExpModel m_model;
  test::PromptRecorder m_prompts;
};

// Trace of the four inserts: AA at 0 gives [AA]; BB at 1 (the count) appends, giving [AA,BB]; CC
// at 1 goes before BB, giving [AA,CC,BB]; DD at 0 gives [DD,AA,CC,BB]. The task inserted last
// becomes current, hence index 0.
TEST_F(ModelEditingTest, InsertAppendsAndInsertsBefore) {
  CModelEditing edit(&m_model, {});
  EXPECT_TRUE(edit.InsertTask(0, Task(1, "AA")));
  EXPECT_TRUE(edit.InsertTask(1, Task(2, "BB")));
  EXPECT_TRUE(edit.InsertTask(1, Task(3, "CC")));
  EXPECT_TRUE(edit.InsertTask(0, Task(4, "DD")));
  EXPECT_EQ(Codes(m_model), (std::vector<std::string>{"DD", "AA", "CC", "BB"}));
  EXPECT_EQ(m_model.GetCurrentTaskIndex(), 0);
  EXPECT_TRUE(m_model.IsModified());
  // With four tasks, index 6 and index -1 are both outside 0..count. Both are refused silently: no
  // prompt is shown and the count stays 4.
  EXPECT_FALSE(edit.InsertTask(6, Task(5, "EE")));  // past the end
  EXPECT_FALSE(edit.InsertTask(-1, Task(5, "EE")));
  EXPECT_EQ(m_model.GetTaskCount(), 4);
  EXPECT_TRUE(m_prompts.ShownTexts().empty());
}

TEST_F(ModelEditingTest, DuplicateTaskNumberIsRefusedWithItsMessage) {
  CModelEditing edit(&m_model, {});
  ASSERT_TRUE(edit.InsertTask(0, Task(7, "TP")));
  // Clearing the flag first lets the next lines prove that a refused insert leaves the model
  // unmodified. Number 7 is refused even under the new code "TP2", and the message quotes the code
  // of the refused task.
  m_model.SetModified(false, true);
  EXPECT_FALSE(edit.InsertTask(1, Task(7, "TP2")));
  ASSERT_EQ(m_prompts.ShownTexts().size(), 1u);
  EXPECT_EQ(m_prompts.ShownTexts()[0], "Task \"TP2\" already exists in model \"Screening\"!");
  EXPECT_EQ(m_model.GetTaskCount(), 1);
  EXPECT_FALSE(m_model.IsModified());
}

// Each task goes at the end with the same code "X" but distinct numbers 1 to 40, so no insert is
// refused as a duplicate. Once full, inserts are refused both at the end and at the front, and row
// 0 still holds number 1.
TEST_F(ModelEditingTest, FortyTasksAtMost) {
  CModelEditing edit(&m_model, {});
  for (uint32_t i = 0; i < 40; ++i) ASSERT_TRUE(edit.InsertTask(static_cast<int>(i), Task(i + 1, "X")));
  EXPECT_TRUE(edit.IsFull());
  EXPECT_FALSE(edit.InsertTask(40, Task(100, "Y")));
  EXPECT_FALSE(edit.InsertTask(0, Task(101, "Z")));
  EXPECT_EQ(m_model.GetTaskCount(), 40);
  EXPECT_EQ(m_model.GetTask(0)->TaskId, 1u);
}

// DeleteTask returns the row to select next. Deleting the middle row 1 of [A,B,C] returns 1, now
// C. Deleting the last row 1 of [A,C] returns 0, the new last. Deleting the only task, or deleting
// from an empty model, returns -1, and the current index becomes -1.
TEST_F(ModelEditingTest, DeleteSelectsTheNextOrTheNewLast) {
  CModelEditing edit(&m_model, {});
  for (uint32_t i = 0; i < 3; ++i)
    edit.InsertTask(static_cast<int>(i), Task(i + 1, std::string(1, char('A' + i)).c_str()));
  m_model.m_currentIndex = 1;
  EXPECT_EQ(edit.DeleteTask(1), 1);
  EXPECT_EQ(Codes(m_model), (std::vector<std::string>{"A", "C"}));
  m_model.m_currentIndex = 1;
  EXPECT_EQ(edit.DeleteTask(1), 0);  // the last deleted: the new last
  EXPECT_EQ(Codes(m_model), (std::vector<std::string>{"A"}));
  EXPECT_EQ(edit.DeleteTask(0), -1);  // the only one: nothing to select
  EXPECT_EQ(m_model.GetTaskCount(), 0);
  EXPECT_EQ(m_model.GetCurrentTaskIndex(), -1);
  EXPECT_EQ(edit.DeleteTask(0), -1);
}

// The second argument of SwapTask is an offset from the first row. From row 0, -1 is out of range;
// from row 1, +1 reaches 2; from row 0, +2 reaches 2. All three are refused without marking the
// model. The fields set on a and b must travel with their tasks.
TEST_F(ModelEditingTest, SwapKeepsEveryFieldOfBothTasks) {
  CModelEditing edit(&m_model, {});
  CExpModelTask a = Task(1, "A");
  a.currentPart = 2;
  a.w.TaskSSS = 0x01320064;
  a.TaskParam[5] = 77;
  CExpModelTask b = Task(2, "B");
  b.TaskPartTrials[3] = 40;
  edit.InsertTask(0, a);
  edit.InsertTask(1, b);
  m_model.SetModified(false, true);
  EXPECT_FALSE(edit.SwapTask(0, -1));
  EXPECT_FALSE(edit.SwapTask(1, 1));
  EXPECT_FALSE(edit.SwapTask(0, 2));
  EXPECT_FALSE(m_model.IsModified());
  EXPECT_TRUE(edit.SwapTask(0, 1));
  EXPECT_EQ(Codes(m_model), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(m_model.GetTask(1)->currentPart, 2);
  EXPECT_EQ(m_model.GetTask(1)->w.TaskSSS, 0x01320064u);
  EXPECT_EQ(m_model.GetTask(1)->TaskParam[5], 77u);
  EXPECT_EQ(m_model.GetTask(0)->TaskPartTrials[3], 40u);
  EXPECT_TRUE(m_model.IsModified());
  // The offset -1 from row 1 reaches row 0, so this call swaps back to [A,B].
  EXPECT_TRUE(edit.SwapTask(1, -1));
  EXPECT_EQ(Codes(m_model), (std::vector<std::string>{"A", "B"}));
}

TEST_F(ModelEditingTest, ModelNotLoadedIsNeverMarkedModified) {
  // The flag is cleared before the editor is built. None of the insert, swap or delete calls may
  // set the modified flag afterwards.
  m_model.m_loaded = 0;
  CModelEditing edit(&m_model, {});
  edit.InsertTask(0, Task(1, "A"));
  edit.InsertTask(1, Task(2, "B"));
  edit.SwapTask(0, 1);
  edit.DeleteTask(0);
  EXPECT_FALSE(m_model.IsModified());
}

TEST_F(ModelEditingTest, BindsByShortCodeFromTheListGiven) {
  // The record is zero-initialised, so the two copied code bytes are followed by zeros. It stands
  // for the plug-in's default task. The library counts for binding only while loaded is set.
  QelModelTask record{};
  record.TaskId = 12;
  std::memcpy(record.TaskIdStr, "MS", 2);
  CTaskLibrary library;
  library.loaded = 1;
  library.modelDefault = &record;
  library.defaultTaskType = kResponseTwoChoice;
  library.defaultTaskFlags = 0x30112;
  CModelEditing edit(&m_model, {&library});
  CExpModelTask task = Task(12, "MS");
  task.w.TaskType = 0x50000;
  ASSERT_TRUE(edit.InsertTask(0, task));
  EXPECT_EQ(m_model.GetTask(0)->library, &library);
  // The high half of TaskType is kept from the task's 0x50000. The low half comes from the
  // plug-in's default type. TaskFlags is replaced whole by the plug-in's defaultTaskFlags.
  EXPECT_EQ(m_model.GetTask(0)->w.TaskType, 0x50002u);  // the plug-in's keys, the model's high half
  EXPECT_EQ(m_model.GetTask(0)->w.TaskFlags, 0x30112u);
  ASSERT_TRUE(edit.InsertTask(1, Task(13, "ms")));  // codes compare case-sensitively
  EXPECT_EQ(m_model.GetTask(1)->library, nullptr);
  // Once the library is unloaded it is no longer found, even by its exact code.
  library.loaded = 0;
  EXPECT_EQ(FindLibraryByCode({&library}, "MS"), nullptr);
}

// HasErrors is true when any task has a timing error, or when the model's own m_error is set. The
// task's error is cleared before m_error is set, to show that the model's flag alone is enough.
TEST_F(ModelEditingTest, ErrorsOfTheModelOrAnyTask) {
  CModelEditing edit(&m_model, {});
  edit.InsertTask(0, Task(1, "A"));
  edit.InsertTask(1, Task(2, "B"));
  EXPECT_FALSE(edit.HasErrors());
  m_model.GetTask(1)->SetTimingError(true);
  EXPECT_TRUE(edit.HasErrors());
  m_model.GetTask(1)->SetTimingError(false);
  m_model.m_error = 1;
  EXPECT_TRUE(edit.HasErrors());
}

TEST(EditorCaptions, TaskAndPart) {
  // The task index is shown one-based (2 shows "Current Task 3"). -1 (no task) gives the bare
  // caption.
  EXPECT_EQ(CurrentTaskCaption(-1), "Current Task");
  EXPECT_EQ(CurrentTaskCaption(2), "Current Task 3");
  EXPECT_EQ(PartCaption(1, 3), "Part 1 from 3");
  // When the part total is 1 or 0 there is nothing to step through, so only "Part" is shown.
  EXPECT_EQ(PartCaption(1, 1), "Part");
  EXPECT_EQ(PartCaption(1, 0), "Part");
}

TEST(EditorButtons, Rules) {
  struct Case {
    const char* name;
    EditorState s;
    EditorButtons b;
  };
  // state() always sets hasModel. buttons() lists the nine expected flags in the field order of
  // EditorButtons, as 1 or 0.
  auto state = [](bool loaded, bool modified, int count, int sel, bool run, bool canRun, bool libLoaded) {
    EditorState s;
    s.hasModel = true;
    s.loaded = loaded;
    s.modified = modified;
    s.taskCount = count;
    s.selected = sel;
    s.runActive = run;
    s.canRun = canRun;
    s.selectedLibraryLoaded = libLoaded;
    return s;
  };
  auto buttons = [](bool add, bool ins, bool del, bool up, bool down, bool runShown, bool runOn, bool okShown,
                    bool okOn) { return EditorButtons{add, ins, del, up, down, runShown, runOn, okShown, okOn}; };
  // Reading the rows: "empty model" leaves only add on, with OK off because nothing is modified.
  // "full" (40 tasks) turns add and insert off. "not loaded" disables every editing button and
  // hides OK, yet run stays shown and on. A running session, or a plug-in that is not loaded,
  // turns run off.
  const Case cases[] = {
      {"empty model", state(true, false, 0, -1, false, true, false), buttons(1, 0, 0, 0, 0, 1, 0, 1, 0)},
      {"first of three", state(true, true, 3, 0, false, true, true), buttons(1, 1, 1, 0, 1, 1, 1, 1, 1)},
      {"last of three", state(true, false, 3, 2, false, false, true), buttons(1, 1, 1, 1, 0, 0, 0, 1, 0)},
      {"full", state(true, true, 40, 5, false, true, true), buttons(0, 0, 1, 1, 1, 1, 1, 1, 1)},
      {"not loaded", state(false, true, 3, 1, false, true, true), buttons(0, 0, 0, 0, 0, 1, 1, 0, 0)},
      {"run active", state(true, false, 3, 1, true, true, true), buttons(1, 1, 1, 1, 1, 1, 0, 1, 0)},
      {"plug-in missing", state(true, false, 3, 1, false, true, false), buttons(1, 1, 1, 1, 1, 1, 0, 1, 0)},
  };
  for (const Case& c : cases) {
    const EditorButtons b = ModelEditorButtons(c.s);
    // The trace names the table row in any failure of the checks below.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(b.add, c.b.add);
    EXPECT_EQ(b.insert, c.b.insert);
    EXPECT_EQ(b.remove, c.b.remove);
    EXPECT_EQ(b.moveUp, c.b.moveUp);
    EXPECT_EQ(b.moveDown, c.b.moveDown);
    EXPECT_EQ(b.runShown, c.b.runShown);
    EXPECT_EQ(b.runEnabled, c.b.runEnabled);
    EXPECT_EQ(b.okShown, c.b.okShown);
    EXPECT_EQ(b.okEnabled, c.b.okEnabled);
  }
  // This state enables run in every other respect, so turning canEdit off is the only reason run
  // is disabled here.
  EditorState canEdit = state(true, false, 2, 0, false, true, true);
  canEdit.canEdit = false;  // a page's device test holds the run buttons
  EXPECT_FALSE(ModelEditorButtons(canEdit).runEnabled);
}

TEST(EditorMessages, Texts) {
  // The texts are compared exactly, including the \r\n and \n breaks and the closing newline of
  // the delete question.
  EXPECT_EQ(DeleteTaskQuestion("Tapping", "M1"), "Task \"Tapping\"\r\nmodel \"M1\".\r\nDELETE task from model?\n");
  EXPECT_EQ(ModelErrorsQuestion("M1"), "Model \"M1\" has errors in parameters!\r\nApply changes in the model?");
  EXPECT_EQ(ApplyModelQuestion("M1"), "Apply changes in the model?\nM1");
  EXPECT_EQ(TaskErrorsQuestion("Tapping"), "Task \"Tapping\" has errors in parameters!\r\nApply changes in the task?");
  EXPECT_EQ(ApplyTaskQuestion("Tapping"), "Apply changes in the task?\n\"Tapping\"");
}

}  // namespace

}  // namespace qel
