// The model picker under the X server: an empty project, a model opened in
// the editor, and a model that cannot be read opening nothing.
#include <gtest/gtest.h>
#include <wx/listctrl.h>

#include <string>
#include <vector>

#include "admin/tests/AdminTestProject.h"
#include "admin/ui/DlgModelsAvailable.h"
#include "core/ui/ListCtrlQel.h"
#include "project/ModelData.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"
#include "ui/ui/ProjectLists.h"

namespace qel {

namespace test {
namespace {

class ModelPickerTest : public testing::Test {
 protected:
  void TearDown() override {
    if (m_dialog) m_dialog->Destroy();
    Pump(20);
  }
  CDlgModelsAvailable* Open() {
    m_dialog = new CDlgModelsAvailable(nullptr, &m_project, [this](wxWindow* parent, CExpModel& model) {
      EXPECT_EQ(parent, m_dialog);
      m_edited.push_back(model.m_name);
    });
    m_dialog->Show();
    Pump(20);
    return m_dialog;
  }

  PromptRecorder m_messages;
  AdminTestProject m_project;
  CDlgModelsAvailable* m_dialog = nullptr;
  std::vector<std::string> m_edited;
};

TEST_F(ModelPickerTest, AnEmptyProjectShowsNoModelsAndNoView) {
  Open();
  EXPECT_EQ(m_dialog->GetTitle(), "Project Study: Models available");
  EXPECT_EQ(m_dialog->FindWindow(CDlgModelsAvailable::kIdCount)->GetLabel(), "0");
  EXPECT_TRUE(m_dialog->FindWindow(CDlgModelsAvailable::kIdEmpty)->IsShown());
  EXPECT_FALSE(m_dialog->FindWindow(wxID_OK)->IsEnabled());
}

TEST_F(ModelPickerTest, TheChosenModelOpensInTheEditorAndThePickerStaysOpen) {
  m_project.m_data.AddModel("Attention", 4, "04.00", "admin", QelDateTime::FromDate(2024, 1, 1));
  m_project.m_data.AddModel("Memory", 4, "04.00", "admin", QelDateTime::FromDate(2024, 2, 1));
  m_project.m_readable["Memory"] = true;
  Open();
  EXPECT_EQ(m_dialog->FindWindow(CDlgModelsAvailable::kIdCount)->GetLabel(), "2");
  EXPECT_FALSE(m_dialog->FindWindow(CDlgModelsAvailable::kIdEmpty)->IsShown());

  // "Attention" cannot be read: no editor, the picker stays.
  m_dialog->List().SelectRow(0);
  Pump(30);
  ASSERT_TRUE(m_dialog->FindWindow(wxID_OK)->IsEnabled());
  SendControlEvent(m_dialog->FindWindow(wxID_OK), wxEVT_BUTTON, 0);
  EXPECT_EQ(m_project.m_reads, 1);
  EXPECT_TRUE(m_edited.empty());
  EXPECT_TRUE(m_dialog->IsShown());

  // A double-click on "Memory" acts as "View".
  wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, CDlgModelsAvailable::kIdList);
  activate.m_itemIndex = 1;
  activate.SetEventObject(&m_dialog->List());
  m_dialog->List().ProcessWindowEvent(activate);
  Pump(30);
  EXPECT_EQ(m_dialog->GetChosenModel(), "Memory");
  EXPECT_EQ(m_edited, std::vector<std::string>{"Memory"});
  EXPECT_TRUE(m_dialog->IsShown());
}

// The columns of the models list: the Id marked "*" and the comment naming
// the tasks whose plug-ins are missing, the version as a number.
TEST_F(ModelPickerTest, TheListShowsTheModelsAsTheModelListsDo) {
  CModelData* attention =
      m_project.m_data.AddModel("Attention", 4, "04.00", "admin", QelDateTime::FromDate(2024, 1, 1));
  ASSERT_NE(attention, nullptr);
  attention->AddTask(1, "TP", "Tapping");
  attention->AddTask(2, "SRT", "Simple reaction");
  m_project.m_data.AddModel("Memory", 3, "03.10", "jdoe", QelDateTime::FromDate(2024, 2, 1));
  Open();
  CListCtrlQel& list = m_dialog->List();
  const std::vector<std::string> captions = {"No.", "Id", "Version", "Tasks", "User", "Date", "Comment"};
  ASSERT_EQ(ColumnCaptions(list), captions);
  ASSERT_EQ(list.GetItemCount(), 2);
  EXPECT_EQ(list.GetCellText(0, 1), "Attention*");
  EXPECT_EQ(list.GetCellText(0, 2), "4");
  EXPECT_EQ(list.GetCellText(0, 3), "2");
  EXPECT_EQ(list.GetCellText(0, 4), "admin");
  EXPECT_EQ(list.GetCellText(0, 6), "Tasks not available: 2");
  EXPECT_EQ(list.GetCellText(1, 1), "Memory");
  EXPECT_EQ(list.GetCellText(1, 2), "3");
  EXPECT_EQ(list.GetCellText(1, 3), "0");
  EXPECT_EQ(list.GetCellText(1, 6), "");
  // The key stays the model's own Id: "View" reads "Attention", not "Attention*".
  list.SelectRow(0);
  Pump(30);
  EXPECT_EQ(m_dialog->GetChosenModel(), "Attention");
}

}  // namespace
}  // namespace test

}  // namespace qel
