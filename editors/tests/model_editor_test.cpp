// The model editor under the X server: a model of every loaded task is
// composed (append, insert before the selection, move, delete, part steps,
// a duplicate refused, the 40-task limit), its parameters edited on the
// pages, saved through the model file and read back byte for byte.
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include <cstring>
#include <vector>

#include "core/modelfile/ModelFile.h"
#include "core/text/ImageIndex.h"
#include "core/ui/ListCtrlQel.h"
#include "editors/tests/EditorFixture.h"
#include "editors/ui/DlgModel.h"
#include "editors/ui/DlgTaskParFbk.h"
#include "editors/ui/DlgTaskParTim.h"
#include "editors/ui/EditorIcons.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"

namespace qel {

using namespace test;

namespace {

// Reads each row's key in list order. Comparing it with ModelCodes proves that the rows and the
// model's tasks are in the same order.
std::vector<std::string> ListKeys(CListCtrlQel& list) {
  std::vector<std::string> keys;
  for (int i = 0; i < list.GetItemCount(); ++i) keys.push_back(list.GetKey(i));
  return keys;
}

std::vector<std::string> ModelCodes(const CExpModel& model) {
  std::vector<std::string> codes;
  for (int i = 0; i < model.GetTaskCount(); ++i) codes.push_back(model.GetTask(i)->TaskIdStr);
  return codes;
}

// A control that is not found counts as disabled, so a missing button reads as off.
bool Enabled(wxWindow* dialog, int id) { return dialog->FindWindow(id) && dialog->FindWindow(id)->IsEnabled(); }

// Every stored field of two tasks.
void ExpectSameTask(const CExpModelTask& a, const CExpModelTask& b) {
  EXPECT_EQ(a.TaskId, b.TaskId);
  EXPECT_EQ(a.TaskIdStr, b.TaskIdStr);
  EXPECT_EQ(a.TaskName, b.TaskName);
  // w is compared as raw memory, so every byte of the block must match, not only the fields a test
  // happens to name.
  EXPECT_EQ(std::memcmp(&a.w, &b.w, sizeof a.w), 0) << a.TaskIdStr;
  EXPECT_EQ(std::memcmp(a.TaskPartTrials, b.TaskPartTrials, sizeof a.TaskPartTrials), 0) << a.TaskIdStr;
  EXPECT_EQ(std::memcmp(a.TaskParam, b.TaskParam, sizeof a.TaskParam), 0) << a.TaskIdStr;
}

class ModelEditor : public EditorFixture {
 protected:
  // Every test edits a loaded model named "Battery". TearDown destroys the dialog only if Open
  // created one.
  void SetUp() override {
    EditorFixture::SetUp();
    m_model.m_name = "Battery";
    m_model.m_loaded = 1;
  }
  void TearDown() override {
    if (m_dialog) m_dialog->Destroy();
    EditorFixture::TearDown();
  }
  CDlgModel& Open() {
    m_dialog = new CDlgModel(nullptr, &m_model, true, m_services);
    m_dialog->Show();
    // The dialog is shown and pumped before returning, so the tests read controls after it has
    // handled its pending events.
    Pump(50);
    return *m_dialog;
  }
  CExpModel m_model;
  CDlgModel* m_dialog = nullptr;
};

TEST_F(ModelEditor, ComposesEveryLoadedTaskSavesAndReadsItBackByteForByte) {
  CDlgModel& dlg = Open();
  const TaskLibraryList& libraries = ProgramLibraries();
  // An empty, unmodified model offers no row to insert before, and OK stays off until something
  // changes.
  EXPECT_FALSE(Enabled(&dlg, CDlgModel::kIdInsert)) << "nothing to insert before";
  EXPECT_FALSE(dlg.FindWindow(wxID_OK)->IsEnabled());
  // Each program plug-in's default is appended in library order, so row i must be bound to
  // libraries[i]. The last one appended is selected, and the caption shows its one-based number n.
  for (CTaskLibrary* library : libraries) ASSERT_TRUE(dlg.AddTask(IModelTaskEditor::kAddAppend, DefaultTask(*library)));
  const int n = static_cast<int>(libraries.size());
  ASSERT_EQ(m_model.GetTaskCount(), n);
  EXPECT_EQ(ListKeys(dlg.TaskList()), ModelCodes(m_model));
  EXPECT_TRUE(m_model.IsModified());
  EXPECT_TRUE(dlg.FindWindow(wxID_OK)->IsEnabled());
  for (int i = 0; i < n; ++i) EXPECT_EQ(m_model.GetTask(i)->library, libraries[i]) << "bound by short code";
  EXPECT_EQ(dlg.TaskList().GetSelectedRow(), n - 1);
  EXPECT_EQ(dlg.CurrentTaskCaption(), "Current Task " + std::to_string(n));

  // A task already in the model is refused with its message.
  EXPECT_FALSE(dlg.AddTask(IModelTaskEditor::kAddAppend, DefaultTask(*libraries[0])));
  // Exactly one prompt is expected because none of the earlier appends showed one.
  ASSERT_EQ(m_prompts.ShownTexts().size(), 1u);
  EXPECT_EQ(m_prompts.ShownTexts()[0],
            "Task \"" + m_model.GetTask(0)->TaskIdStr + "\" already exists in model \"Battery\"!");
  EXPECT_EQ(m_model.GetTaskCount(), n);

  // Move the third task up, then down again.
  const std::vector<std::string> before = ModelCodes(m_model);
  // MoveTask(-1) moves the selected task one row up, swapping it with the task above. The
  // selection follows the task to row 1. MoveTask(1) then restores the original order.
  dlg.SelectRow(2);
  EXPECT_TRUE(Enabled(&dlg, CDlgModel::kIdMoveUp));
  ASSERT_TRUE(dlg.MoveTask(-1));
  EXPECT_EQ(m_model.GetTask(1)->TaskIdStr, before[2]);
  EXPECT_EQ(m_model.GetTask(2)->TaskIdStr, before[1]);
  EXPECT_EQ(dlg.TaskList().GetSelectedRow(), 1);
  EXPECT_EQ(ListKeys(dlg.TaskList()), ModelCodes(m_model));
  ASSERT_TRUE(dlg.MoveTask(1));
  EXPECT_EQ(ModelCodes(m_model), before);
  dlg.SelectRow(0);
  // The first row cannot move up and the last row cannot move down. Both the buttons and MoveTask
  // refuse.
  EXPECT_FALSE(Enabled(&dlg, CDlgModel::kIdMoveUp));
  EXPECT_FALSE(dlg.MoveTask(-1));
  dlg.SelectRow(n - 1);
  EXPECT_FALSE(Enabled(&dlg, CDlgModel::kIdMoveDown));

  // Delete the first task (Yes), then insert it again before the fourth row.
  const CExpModelTask first = *m_model.GetTask(0);
  dlg.SelectRow(0);
  // A No answer leaves the task in place. Yes deletes it. The question quotes the task's name, not
  // its code, which is why a copy of the task was taken before the delete.
  m_prompts.SetAnswer(kAnswerNo);
  dlg.DeleteTaskAsk(0);
  EXPECT_EQ(m_model.GetTaskCount(), n) << "No keeps the task";
  m_prompts.SetAnswer(kAnswerYes);
  dlg.DeleteTaskAsk(0);
  ASSERT_EQ(m_model.GetTaskCount(), n - 1);
  EXPECT_EQ(m_prompts.ShownTexts().back(),
            "Task \"" + first.TaskName + "\"\r\nmodel \"Battery\".\r\nDELETE task from model?\n");
  // After deleting row 0 the task that moved up into row 0 is selected.
  EXPECT_EQ(dlg.TaskList().GetSelectedRow(), 0);
  dlg.SelectRow(3);
  // kAddInsert places the task before the selected row 3, so it lands at row 3 and becomes
  // selected. It is accepted because the deleted number is no longer in the model.
  ASSERT_TRUE(dlg.AddTask(IModelTaskEditor::kAddInsert, DefaultTask(*libraries[0])));
  EXPECT_EQ(m_model.GetTask(3)->TaskIdStr, first.TaskIdStr);
  EXPECT_EQ(dlg.TaskList().GetSelectedRow(), 3);
  EXPECT_EQ(ListKeys(dlg.TaskList()), ModelCodes(m_model));

  // Step the parts of a task with more than one part.
  int multi = -1;
  // Finds the first task with more than one part; such a task is required for the part steps.
  for (int i = 0; i < m_model.GetTaskCount() && multi < 0; ++i) {
    if (m_model.GetTask(i)->GetPartCount() > 1) multi = i;
  }
  ASSERT_GE(multi, 0) << "a plug-in with parts";
  dlg.SelectRow(multi);
  CExpModelTask* task = m_model.GetTask(multi);
  const int parts = task->GetPartCount();
  EXPECT_EQ(dlg.PartCaption(), "Part 1 from " + std::to_string(parts));
  EXPECT_TRUE(dlg.FindWindow(CDlgModel::kIdPartSpin)->IsShown());
  // The step's sign runs opposite to the part number: +1 at the first part is refused, while -1
  // moves to currentPart 1, which the caption shows one-based as "Part 2".
  EXPECT_FALSE(dlg.StepPart(1)) << "no part before the first";
  ASSERT_TRUE(dlg.StepPart(-1));
  EXPECT_EQ(task->currentPart, 1);
  EXPECT_EQ(dlg.PartCaption(), "Part 2 from " + std::to_string(parts));

  // Edit parameters on the pages of two tasks.
  CTaskLibrary* feedback = LibraryWithFlags(0x10000);
  ASSERT_NE(feedback, nullptr);
  const int fbIndex = dlg.Editing().FindTask(feedback->modelDefault->TaskId);
  dlg.SelectRow(fbIndex);
  dlg.Tabs().SelectTab(kTabFeedback);
  Pump(20);
  dlg.Tabs().Feedback().ChooseOption("Audio");
  dlg.Tabs().Feedback().ChooseSound(4);
  // The Feedback page writes the chosen option and sound into w.TaskFbk at once, without waiting
  // for OK.
  EXPECT_EQ(m_model.GetTask(fbIndex)->w.TaskFbk, FeedbackWord(kFeedbackAudio, 4));
  CTaskLibrary* timed = LibraryWithFlags(0x10, kResponseSingle);
  // A second flag query is tried when no plug-in matches the first.
  if (!timed) timed = LibraryWithFlags(0x20);
  ASSERT_NE(timed, nullptr);
  const int timIndex = dlg.Editing().FindTask(timed->modelDefault->TaskId);
  dlg.SelectRow(timIndex);
  dlg.Tabs().SelectTab(kTabTiming);
  Pump(20);
  // The edited timing value is stored straight into w.TaskVRHigh.
  dlg.Tabs().Timing().EditValue(TimingField::kVrHigh, 1777);
  EXPECT_EQ(m_model.GetTask(timIndex)->w.TaskVRHigh, 1777u);

  // Save, read back, save again: the same bytes and every parameter kept.
  TempFolder folder;
  const std::string path = folder.File("Battery.qem");
  std::string error;
  // The model is written, read into a new model, compared task by task, and written again. The two
  // files must then be identical.
  ASSERT_TRUE(WriteModelFile(path, &m_model, &error)) << error;
  CExpModel reopened;
  uint32_t format = 0;
  ASSERT_TRUE(ReadModelFile(path, &reopened, &format, &error)) << error;
  ASSERT_EQ(reopened.GetTaskCount(), m_model.GetTaskCount());
  for (int i = 0; i < reopened.GetTaskCount(); ++i) ExpectSameTask(*reopened.GetTask(i), *m_model.GetTask(i));
  const std::string again = folder.File("Again.qem");
  ASSERT_TRUE(WriteModelFile(again, &reopened, &error)) << error;
  std::FILE* a = std::fopen(path.c_str(), "rb");
  std::FILE* b = std::fopen(again.c_str(), "rb");
  ASSERT_TRUE(a && b);
  // Each file is read into a 1 MiB buffer, which is then shrunk to the count fread returns, so the
  // comparison covers only the bytes read.
  std::vector<char> bytesA(1 << 20), bytesB(1 << 20);
  bytesA.resize(std::fread(bytesA.data(), 1, bytesA.size(), a));
  bytesB.resize(std::fread(bytesB.data(), 1, bytesB.size(), b));
  std::fclose(a);
  std::fclose(b);
  // A size over 100 bytes shows that the equality below compares real content, not two empty
  // reads.
  EXPECT_GT(bytesA.size(), 100u);
  EXPECT_EQ(bytesA, bytesB);
  // The reopened model opens in the editor, bound to the plug-ins, with the same tasks.
  CDlgModel second(nullptr, &reopened, false, m_services);
  EXPECT_EQ(ListKeys(second.TaskList()), ModelCodes(m_model));
  EXPECT_FALSE(second.FindWindow(CDlgModel::kIdSignals)->IsShown()) << "opened without runs";
}

// The tasks list shows every task's Id and name whole, however it came
// into the list (added, or the model's own when the editor opens).
TEST_F(ModelEditor, TheTasksListShowsIdsAndNamesWhole) {
  const TaskLibraryList& libraries = ProgramLibraries();
  ASSERT_FALSE(libraries.empty());
  // Row 0 comes from the model before the editor opens and the rest are appended afterwards. Both
  // ways of reaching the list must size the Id and Name columns wider than their text.
  m_model.AddTask(DefaultTask(*libraries[0]));
  CDlgModel& dlg = Open();
  for (size_t i = 1; i < libraries.size(); ++i) dlg.AddTask(IModelTaskEditor::kAddAppend, DefaultTask(*libraries[i]));
  CListCtrlQel& list = dlg.TaskList();
  constexpr int kIdColumn = 1;
  constexpr int kNameColumn = 2;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    for (int column : {kIdColumn, kNameColumn}) {
      const wxString text = list.GetItemText(row, column);
      EXPECT_LT(list.GetTextExtent(text).x, list.GetColumnWidth(column)) << "\"" << text << "\" is cut";
    }
  }
}

// The editor's task list is the program's list of a model's tasks: its
// columns, the task's icon, and a task whose plug-in is missing marked "*",
// with "-" parts and "<TASK NOT AVAILABLE>"; it can be moved and deleted,
// not run. Its rows tell the editor with the task list's codes.
TEST_F(ModelEditor, TheTaskListMarksATaskWhosePluginIsMissing) {
  const CTaskLibrary& library = *ProgramLibraries()[0];
  // "Gone" has number 97 and code "QQ", and no plug-in binds to it. Its row is marked "*", with
  // "-" for parts and "<TASK NOT AVAILABLE>" in place of the variable count.
  m_model.AddTask(DefaultTask(library));
  CExpModelTask gone;
  gone.TaskId = 97;
  gone.TaskIdStr = "QQ";
  gone.TaskName = "Gone";
  gone.w.TaskVersion = 3;
  m_model.AddTask(gone);
  CDlgModel& dlg = Open();
  CListCtrlQel& list = dlg.TaskList();
  ASSERT_EQ(list.GetItemCount(), 2);
  const std::vector<std::string> captions = {"No.", "Id", "Name", "Ver", "Parts", "Vars"};
  ASSERT_EQ(ColumnCaptions(list), captions);
  auto row = [&](int r) {
    std::vector<std::string> cells;
    for (int c = 0; c < list.GetColumnCount(); ++c) cells.push_back(list.GetItemText(r, c).utf8_string());
    return cells;
  };
  const CExpModelTask& bound = *m_model.GetTask(0);
  EXPECT_EQ(row(0),
            (std::vector<std::string>{"1", bound.TaskIdStr, bound.TaskName, std::to_string(bound.w.TaskVersion),
                                      std::to_string(library.partCount), std::to_string(library.scoreVariableCount)}));
  EXPECT_EQ(row(1), (std::vector<std::string>{"*2", "QQ", "Gone", "3", "-", "<TASK NOT AVAILABLE>"}));
  // The row icon is looked up from the task number, for a missing task as well as a bound one.
  EXPECT_EQ(list.GetRowImage(0), GetImageIndex(static_cast<int>(bound.TaskId)));
  EXPECT_EQ(list.GetRowImage(1), GetImageIndex(97));
  // The list reports selection and deselection to the editor with these two event codes.
  EXPECT_EQ(list.m_eventCodes[CListCtrlQel::kEventSelected], 326);
  EXPECT_EQ(list.m_eventCodes[CListCtrlQel::kEventDeselected], 316);

  // The operator selects the missing task's row: it becomes current.
  list.SelectRow(1);
  ASSERT_TRUE(PumpUntil([&] { return m_model.GetCurrentTaskIndex() == 1; }));
  EXPECT_EQ(dlg.CurrentTaskCaption(), "Current Task 2");
  EXPECT_FALSE(Enabled(&dlg, CDlgModel::kIdSignals));
  EXPECT_FALSE(Enabled(&dlg, CDlgModel::kIdPractice));
  EXPECT_TRUE(Enabled(&dlg, CDlgModel::kIdMoveUp));
  EXPECT_TRUE(Enabled(&dlg, CDlgModel::kIdDelete));
  ASSERT_TRUE(dlg.MoveTask(-1));
  // After moving up, the "*" mark stays with the task, and the No. column is renumbered from the
  // new order.
  EXPECT_EQ(row(0), (std::vector<std::string>{"*1", "QQ", "Gone", "3", "-", "<TASK NOT AVAILABLE>"}));
  EXPECT_EQ(row(1)[0], "2");
  dlg.DeleteTaskAsk(0);
  ASSERT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(row(0)[1], bound.TaskIdStr);
}

// The editor's own icons: arrows on the move buttons, a model on the window.
TEST_F(ModelEditor, TheMoveButtonsAndTheWindowShowTheEditorsIcons) {
  // Turns a bitmap into its RGB bytes plus alpha bytes when present, so two bitmaps compare equal
  // only if every pixel matches.
  auto pixels = [](const wxBitmap& bitmap) {
    const wxImage image = bitmap.ConvertToImage();
    std::string bytes(reinterpret_cast<const char*>(image.GetData()), image.GetWidth() * image.GetHeight() * 3);
    if (image.HasAlpha())
      bytes.append(reinterpret_cast<const char*>(image.GetAlpha()), image.GetWidth() * image.GetHeight());
    return bytes;
  };
  CDlgModel& dlg = Open();
  auto* up = dynamic_cast<wxBitmapButton*>(dlg.FindWindow(CDlgModel::kIdMoveUp));
  auto* down = dynamic_cast<wxBitmapButton*>(dlg.FindWindow(CDlgModel::kIdMoveDown));
  ASSERT_TRUE(up && down);
  EXPECT_EQ(pixels(up->GetBitmapLabel()), pixels(DrawEditorIcon(EditorIcon::kMoveUp, kEditorButtonIconSize)));
  EXPECT_EQ(pixels(down->GetBitmapLabel()), pixels(DrawEditorIcon(EditorIcon::kMoveDown, kEditorButtonIconSize)));
  // The up and down arrows must differ from each other, so one icon drawn for both would fail.
  EXPECT_NE(pixels(up->GetBitmapLabel()), pixels(down->GetBitmapLabel()));
  ASSERT_TRUE(dlg.GetIcon().IsOk());
  wxBitmap window;
  window.CopyFromIcon(dlg.GetIcon());
  EXPECT_EQ(window.GetWidth(), kEditorWindowIconSize);
  EXPECT_EQ(pixels(window), pixels(DrawEditorIcon(EditorIcon::kModel, kEditorWindowIconSize)));
}

TEST_F(ModelEditor, FortyTasksAtMostAndAddAndInsertOffNoLonger) {
  CDlgModel& dlg = Open();
  const CTaskLibrary& library = *ProgramLibraries()[0];
  // All forty tasks share one plug-in's defaults. Numbers 1000 to 1039 keep them distinct, so none
  // is refused as a duplicate.
  for (uint32_t i = 0; i < 40; ++i) {
    CExpModelTask task = DefaultTask(library);
    task.TaskId = 1000 + i;  // distinct numbers on one plug-in's defaults
    ASSERT_TRUE(dlg.AddTask(IModelTaskEditor::kAddAppend, task)) << i;
  }
  // At forty tasks, add and insert are off whichever row is selected, while delete stays on. Both
  // add modes are refused, and opening the tasks-available dialog shows no prompt.
  dlg.SelectRow(5);
  EXPECT_FALSE(Enabled(&dlg, CDlgModel::kIdAdd));
  EXPECT_FALSE(Enabled(&dlg, CDlgModel::kIdInsert));
  EXPECT_TRUE(Enabled(&dlg, CDlgModel::kIdDelete));
  CExpModelTask more = DefaultTask(library);
  more.TaskId = 2000;
  EXPECT_FALSE(dlg.AddTask(IModelTaskEditor::kAddAppend, more));
  EXPECT_FALSE(dlg.AddTask(IModelTaskEditor::kAddInsert, more));
  EXPECT_EQ(m_model.GetTaskCount(), 40);
  EXPECT_EQ(dlg.TaskList().GetItemCount(), 40);
  dlg.OpenTasksAvailable(IModelTaskEditor::kAddAppend);  // opens nothing when full
  EXPECT_TRUE(m_prompts.ShownTexts().empty());
}

TEST_F(ModelEditor, DeletingTheLastAndTheOnlyTask) {
  CDlgModel& dlg = Open();
  const TaskLibraryList& libraries = ProgramLibraries();
  for (int i = 0; i < 3; ++i) dlg.AddTask(IModelTaskEditor::kAddAppend, DefaultTask(*libraries[i]));
  // Deleting the selected last row of three selects the new last row, 1. Two more deletes at row 0
  // empty the model, and the caption, delete and signals fall back to their empty state.
  dlg.SelectRow(2);
  dlg.DeleteTaskAsk(2);
  EXPECT_EQ(dlg.TaskList().GetSelectedRow(), 1) << "the new last task";
  EXPECT_EQ(m_model.GetCurrentTaskIndex(), 1);
  dlg.DeleteTaskAsk(0);
  dlg.DeleteTaskAsk(0);
  EXPECT_EQ(m_model.GetTaskCount(), 0);
  EXPECT_EQ(dlg.TaskList().GetItemCount(), 0);
  EXPECT_EQ(dlg.CurrentTaskCaption(), "Current Task");
  EXPECT_FALSE(Enabled(&dlg, CDlgModel::kIdDelete));
  EXPECT_FALSE(Enabled(&dlg, CDlgModel::kIdSignals));
}

TEST_F(ModelEditor, ClosingAsksWithCancelKeepingTheDialog) {
  CDlgModel& dlg = Open();
  dlg.AddTask(IModelTaskEditor::kAddAppend, DefaultTask(*ProgramLibraries()[0]));
  // Cancel in the Yes/No/Cancel question keeps the editor open. No closes it with wxID_CANCEL, and
  // the task added stays in the model.
  m_prompts.SetAnswer(kAnswerCancel);
  dlg.OnCancel();
  ASSERT_EQ(m_prompts.Shown().size(), 1u);
  EXPECT_EQ(m_prompts.Shown()[0].text, "Apply changes in the model?\nBattery");
  EXPECT_EQ(m_prompts.Shown()[0].style, unsigned(kPromptYesNoCancel | kPromptIconQuestion | kPromptDefault3));
  EXPECT_TRUE(dlg.IsShown()) << "Cancel keeps the editor open";
  m_prompts.SetAnswer(kAnswerNo);
  dlg.OnCancel();
  EXPECT_EQ(dlg.GetReturnCode(), wxID_CANCEL);
  EXPECT_EQ(m_model.GetTaskCount(), 1) << "the model stays as edited; the caller reads it again";
}

TEST_F(ModelEditor, ATimingErrorIsAskedAboutAtOk) {
  CDlgModel& dlg = Open();
  CTaskLibrary* timed = LibraryWithFlags(0x20);
  ASSERT_NE(timed, nullptr);
  dlg.AddTask(IModelTaskEditor::kAddAppend, DefaultTask(*timed));
  dlg.Tabs().SelectTab(kTabTiming);
  Pump(20);
  CExpModelTask* task = m_model.GetTask(0);
  // A low bound set 100 above the high bound gives the task a timing error. OK with a No answer
  // keeps the editor open, and once the error is cleared OK closes with wxID_OK.
  dlg.Tabs().Timing().EditValue(TimingField::kVrLow, static_cast<int32_t>(task->w.TaskVRHigh) + 100);
  EXPECT_TRUE(task->HasTimingError());
  m_prompts.SetAnswer(kAnswerNo);
  dlg.OnOk();
  ASSERT_EQ(m_prompts.ShownTexts().size(), 1u);
  EXPECT_EQ(m_prompts.ShownTexts()[0], "Model \"Battery\" has errors in parameters!\r\nApply changes in the model?");
  EXPECT_TRUE(dlg.IsShown());
  dlg.Tabs().Timing().EditValue(TimingField::kVrLow, 0);
  EXPECT_FALSE(task->HasTimingError());
  dlg.OnOk();
  EXPECT_EQ(dlg.GetReturnCode(), wxID_OK);
}

// In the model editor too, a Timing value typed and not yet left is a
// change: OK is offered for it and closing asks whether to apply it; at OK
// a value the field refuses is told as when the field is left and the
// editor stays open on it; a good one is stored.
TEST_F(ModelEditor, ATimingValueTypedIsAChangeThatOkJudges) {
  CTaskLibrary* timed = LibraryWithFlags(0x20);
  ASSERT_NE(timed, nullptr);
  CExpModelTask added = DefaultTask(*timed);
  // The model starts loaded and unmodified with one task, so OK begins disabled.
  m_model.AddTask(added);
  m_model.SetLoaded(true, true);
  m_model.SetModified(false, true);
  CDlgModel& dlg = Open();
  dlg.Tabs().SelectTab(kTabTiming);
  Pump(20);
  CExpModelTask* task = m_model.GetTask(0);
  const uint32_t stored = task->w.TaskIntLow;
  auto* edit = dynamic_cast<wxTextCtrl*>(dlg.Tabs().Timing().FindWindow(CDlgTaskParTim::kIdIntLow));
  ASSERT_NE(edit, nullptr);
  wxWindow* ok = dlg.FindWindow(wxID_OK);
  EXPECT_FALSE(ok->IsEnabled()) << "nothing changed yet";
  // Typed text that has not yet left the field already counts as a change: OK is enabled, and
  // Cancel asks the apply question.
  edit->SetValue("2.5");  // the key's change event follows
  EXPECT_TRUE(ok->IsEnabled()) << "what is typed is a change";
  m_prompts.SetAnswer(kAnswerCancel);
  dlg.OnCancel();
  ASSERT_EQ(m_prompts.ShownTexts().size(), 1u);
  EXPECT_EQ(m_prompts.ShownTexts()[0], ApplyModelQuestion("Battery"));
  EXPECT_TRUE(dlg.IsShown());
  // At OK the refused entry is told with the field's own message. The field returns to the stored
  // value, the page stays on Timing, and OK turns off again.
  dlg.OnOk();
  ASSERT_EQ(m_prompts.ShownTexts().size(), 2u);
  EXPECT_EQ(m_prompts.ShownTexts()[1], TimingEntryMessage(TimingField::kIntLow));
  EXPECT_TRUE(dlg.IsShown());
  EXPECT_EQ(dlg.Tabs().GetCurrentTab(), kTabTiming);
  EXPECT_EQ(edit->GetValue(), std::to_string(stored));
  EXPECT_EQ(task->w.TaskIntLow, stored);
  EXPECT_FALSE(ok->IsEnabled()) << "the refused text is gone, nothing changed";
  // Pumping after the refusal checks that the message is not shown a second time.
  Pump(20);
  EXPECT_EQ(m_prompts.ShownTexts().size(), 2u) << "told once";
  // An accepted value typed here is stored when OK closes the editor.
  edit->SetValue(std::to_string(stored + 10));
  m_prompts.SetAnswer(kAnswerYes);  // a timing error's question, if any
  dlg.OnOk();
  EXPECT_EQ(dlg.GetReturnCode(), wxID_OK);
  EXPECT_EQ(task->w.TaskIntLow, stored + 10);
}

TEST_F(ModelEditor, WithoutAModelEverythingIsOffAndOkHidden) {
  // With no model, every task button is off and OK is hidden, yet all seven tabs are built.
  m_dialog = new CDlgModel(nullptr, nullptr, true, m_services);
  m_dialog->Show();
  Pump(20);
  for (int id : {CDlgModel::kIdAdd, CDlgModel::kIdInsert, CDlgModel::kIdDelete, CDlgModel::kIdMoveUp,
                 CDlgModel::kIdMoveDown, CDlgModel::kIdSignals, CDlgModel::kIdPractice}) {
    EXPECT_FALSE(Enabled(m_dialog, id)) << id;
  }
  EXPECT_FALSE(m_dialog->FindWindow(wxID_OK)->IsShown());
  EXPECT_EQ(m_dialog->Tabs().GetTabCount(), 7) << "the Parameters tab for the task that will be chosen";
}

TEST_F(ModelEditor, AModelNotLoadedIsReadOnly) {
  // The model is marked not loaded before the editor opens. Editing buttons are off, OK is hidden,
  // a feedback choice leaves w.TaskFbk unchanged, and the model stays unmodified.
  m_model.m_loaded = 0;
  CExpModelTask task = DefaultTask(*ProgramLibraries()[0]);
  m_model.AddTask(task);
  m_model.SetModified(false, true);
  CDlgModel& dlg = Open();
  for (int id : {CDlgModel::kIdAdd, CDlgModel::kIdInsert, CDlgModel::kIdDelete}) EXPECT_FALSE(Enabled(&dlg, id)) << id;
  EXPECT_FALSE(dlg.FindWindow(wxID_OK)->IsShown());
  dlg.Tabs().SelectTab(kTabFeedback);
  dlg.Tabs().Feedback().ChooseOption("Visual");
  EXPECT_EQ(m_model.GetTask(0)->w.TaskFbk, task.w.TaskFbk) << "pages are read-only";
  EXPECT_FALSE(m_model.IsModified());
}

}  // namespace

}  // namespace qel
