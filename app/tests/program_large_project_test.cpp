// A project of 10,000 testees opened in the running program under the X
// server, as the operator's stored path opens it: the Data page lists every
// testee and every stored score set, and a score set opened from the
// project tree shows the score as the file holds it. The file is written
// with SQL before the program starts and read back by the sqlcipher shell.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "admin/ui/DlgUser.h"
#include "app/services/ProgramServices.h"
#include "app/tests/ProgramTestSupport.h"
#include "app/ui/ProgramWiring.h"
#include "app/ui/QelProgram.h"
#include "core/lists/ListRows.h"
#include "core/settings/SystemSettings.h"
#include "core/startup/AppStartup.h"
#include "db/PackedArrays.h"
#include "db/SqliteConnection.h"
#include "db/tests/support/DbTestTools.h"
#include "db/tests/support/PlainProjectRows.h"
#include "project/QelProject.h"
#include "scores/ScoreDocument.h"
#include "scores/ui/DlgScore.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"
#include "ui/ProjectTree.h"
#include "ui/ui/ComboBoxQel.h"
#include "ui/ui/DlgTabData.h"
#include "ui/ui/LeftView.h"
#include "ui/ui/MainFrame.h"
#include "ui/ui/ProjectLists.h"
#include "ui/ui/QelViewTab.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
using test::FindControl;
using test::PromptRecorder;
using test::Pump;
using test::RunSqlShell;
using test::SendControlEvent;
using test::TempFolder;
using test::WhenShown;

constexpr int kTestees = 10000;
constexpr int kScoreSets = 5;  // assessments 1..5 of one task
constexpr int kTrials = 20;
constexpr int kVariables = 3;
constexpr char kModel[] = "Model";
constexpr char kTask[] = "LG";  // a task whose plug-in the program does not have
constexpr char kTestee[] = "P04321";
constexpr uint32_t kAssessment = 3;

std::string Testee(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "P%05d", i);
  return name;
}

// The project: 10,000 testees with five score sets each, written with SQL
// into a file the program made.
void MakeProject(const std::string& path) {
  ASSERT_TRUE(CQelProject::CreateProject(path, "Owner", "", nullptr, false, false));
  SqliteConnection db;
  db.Open(path, "", false);
  db.Execute("BEGIN IMMEDIATE");
  test::PlainProjectRows rows(db);
  rows.AddModelRow(kModel, 0, 4, "April 2010", "Model");
  rows.AddModelRow(kModel, 1, 1, kTask, "Large");
  const DbBytes trials = test::PackedDWords(std::vector<int32_t>(kTrials, 1));
  test::PlainScoreSetRow set;
  set.model = kModel;
  set.task = kTask;
  set.responses = kTrials;
  set.respTypes = set.respTimes = set.respCodes = set.procTypes = trials;
  set.variables = kVariables;
  set.attributes = test::PackedDWords(std::vector<int32_t>(kVariables, static_cast<int32_t>(kVarValid)));
  set.names = test::PackedTexts({"Hits_lg", "Time_lg", "Rate_lg"});
  set.formats = test::PackedTexts({"%.0f", "%.1f", "%.2f"});
  set.labels = test::PackedTexts({"Hits", "Mean time", "Rate"});
  for (int i = 0; i < kTestees; ++i) {
    set.testee = Testee(i);
    rows.AddTestee({set.testee, "First", "Surname " + std::to_string(i),
                    QelDateTime::FromDate(1940 + i % 60, 1 + i % 12, 1 + i % 28)});
    for (int a = 1; a <= kScoreSets; ++a) {
      set.assessment = a;
      set.date = QelDateTime::FromDate(2020 + a, 1 + i % 12, 1 + i % 28, 9 + a, i % 60, 0);
      set.values =
          test::PackedDoubles({static_cast<double>(i % 100 + a), 300.0 + i % 50 + a / 10.0, (i % 7) * 0.25 + a * 0.01});
      rows.AddScoreSet(set);
    }
  }
  db.Execute("COMMIT");
}

// The file as the sqlcipher shell reads it.
std::string Sql(const std::string& path, const std::string& sql) {
  const test::ProgramResult r = RunSqlShell("sqlcipher", path, sql);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  return r.output;
}

// The doubles of a packed column from the shell's hex text (little-endian).
std::vector<double> DoublesOfHex(const std::string& hex) {
  std::vector<double> out;
  for (size_t at = 0; at + 16 <= hex.size(); at += 16) {
    uint64_t bits = 0;
    for (int b = 7; b >= 0; --b)
      bits = bits << 8 | std::stoul(hex.substr(at + 2 * static_cast<size_t>(b), 2), nullptr, 16);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    out.push_back(v);
  }
  return out;
}

// A date as the file holds it ("2023.05.06 11:00:00").
QelDateTime DateOfText(const std::string& text) {
  int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
  if (std::sscanf(text.c_str(), "%d.%d.%d %d:%d:%d", &y, &m, &d, &h, &mi, &s) < 3) return QelDateTime::Null();
  return QelDateTime::FromDate(y, m, d, h, mi, s);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The child of a tree item named `name` (its text is the name, then a label
// after a blank), the item expanded first as the operator opens it.
wxTreeItemId ChildNamed(CLeftView* tree, const wxTreeItemId& parent, const std::string& name) {
  if (!parent.IsOk()) return wxTreeItemId();
  if (tree->ItemHasChildren(parent)) tree->wxTreeCtrl::Expand(parent);
  wxTreeItemIdValue cookie;
  for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
       item = tree->GetNextChild(parent, cookie)) {
    const std::string text = tree->GetItemText(item).utf8_string();
    if (text == name || text.rfind(name + " ", 0) == 0) return item;
  }
  return wxTreeItemId();
}

class ProgramLargeProjectTest : public test::ProgramFolderTest {
 protected:
  void SetUp() override {
    if (!test::HaveProgram("sqlcipher")) GTEST_SKIP() << "no sqlcipher shell";
    ProgramFolderTest::SetUp();
  }

  TempFolder m_config;
  TempFolder m_data;
};

TEST_F(ProgramLargeProjectTest, TheDataPageAndAScoreFromTheTreeShowTheFileOfTenThousandTestees) {
  const std::string path = m_data.File("Clinic.qep");
  MakeProject(path);
  if (HasFatalFailure()) return;
  ASSERT_EQ(Sql(path, "SELECT count(*) FROM Testee; SELECT count(*) FROM Variable;"), "10000\n50000\n");

  CProgramWiring wiring;
  wiring.Install();
  CWorkstationUsersService users(m_config.File("Users.qeu"));
  CQelProgram program(Folder(), m_config.File("Qel.conf"));
  test::StartLoggedIn(program, users, m_config.File("Users.qeu"));
  if (HasFatalFailure()) return;
  CMainFrame* frame = program.GetMainFrame();
  CQelViewTab* view = frame->GetMainView();
  auto* data = dynamic_cast<CDlgTabData*>(view->GetPage(kPageData));
  CLeftView* tree = GetTreeWindow();
  ASSERT_NE(data, nullptr);
  ASSERT_NE(tree, nullptr);

  // Opened as the operator's stored path opens it.
  IDocProject* project = GetProgramProject();
  ASSERT_NE(project, nullptr);
  project->SetPath(path);
  project->SetPassword("");
  ASSERT_TRUE(view->OpenWorkingProject(false));
  Pump(50);

  // The Data page: every testee, and with all testees every stored score set.
  EXPECT_EQ(data->GetTesteeCombo()->GetCount(), static_cast<unsigned>(kTestees));
  data->SetAllTestees(true);
  Pump(20);
  CListCtrlVariables* list = data->GetScoreList();
  ASSERT_EQ(std::to_string(list->GetItemCount()) + "\n", Sql(path, "SELECT count(*) FROM Variable;"));
  // The testee's rows: Ano, TestDate and Vars as the file holds them.
  std::map<std::string, std::string> shown;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    if (list->GetCellText(row, 1) != kTestee) continue;
    shown[list->GetCellText(row, 4)] = list->GetCellText(row, 5) + " " + list->GetCellText(row, 6);
  }
  std::map<std::string, std::string> stored;
  for (const std::string& line :
       Lines(Sql(path, std::string("SELECT Assessment, Date, VarNum FROM Variable WHERE Testee = '") + kTestee +
                           "' ORDER BY Assessment;"))) {
    const size_t a = line.find('|'), b = line.rfind('|');
    stored[line.substr(0, a)] = ListDateText(DateOfText(line.substr(a + 1, b - a - 1))) + " " + line.substr(b + 1);
  }
  EXPECT_EQ(stored.size(), static_cast<size_t>(kScoreSets));
  EXPECT_EQ(shown, stored);

  // A score set opened from the tree's scores branch (the testee it shows
  // first): the score as stored.
  CProjectTreeNode* scores = tree->GetTree().m_root.FindKind(CProjectTreeNode::kScoresGroup);
  ASSERT_TRUE(scores && scores->m_item);
  wxTreeItemId item(scores->m_item);
  tree->wxTreeCtrl::Expand(item);
  wxTreeItemIdValue cookie;
  item = tree->GetFirstChild(item, cookie);
  ASSERT_TRUE(item.IsOk()) << "no testee in the scores branch";
  const std::string treeTestee = tree->GetItemText(item).utf8_string().substr(0, 6);
  item = ChildNamed(tree, ChildNamed(tree, item, kModel), kTask);
  item = ChildNamed(tree, item, std::to_string(kAssessment));
  ASSERT_TRUE(item.IsOk()) << "no score set item under " << treeTestee;
  std::vector<std::string> names, values;
  std::string testee;
  uint32_t assessment = 0;
  WhenShown<CDlgScore>([&](CDlgScore* dialog) {
    CScoreDocument& doc = dialog->Document();
    testee = doc.m_testee;
    assessment = doc.m_assessment;
    names = doc.Sheet().ListedNames();
    values = doc.Sheet().ListedValues();
    dialog->EndModal(wxID_CANCEL);
  });
  tree->OpenItem(item);
  EXPECT_EQ(testee, treeTestee);
  EXPECT_EQ(assessment, kAssessment);
  EXPECT_EQ(names, (std::vector<std::string>{"Hits_lg", "Time_lg", "Rate_lg"}));
  const std::string hex = Sql(path, "SELECT hex(VarValues) FROM Variable WHERE Testee = '" + treeTestee +
                                        "' AND Assessment = " + std::to_string(kAssessment) + ";");
  const std::vector<double> file = DoublesOfHex(hex.substr(0, hex.find('\n')));
  ASSERT_EQ(file.size(), static_cast<size_t>(kVariables));
  ASSERT_EQ(values.size(), file.size());
  for (size_t i = 0; i < file.size(); ++i) EXPECT_NEAR(std::stod(values[i]), file[i], 0.005) << names[i];

  if (CMainFrame* main = program.GetMainFrame()) main->Close(true);
  Pump(50);
  program.ExitInstance();
}

}  // namespace
}  // namespace qel
