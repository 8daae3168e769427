// The project tree window under the X server: a fixture project's users,
// codes, testees, models and score sets; the tree codes; double clicks.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/imaglist.h>

#include <memory>

#include "common/NotifyCodes.h"
#include "common/ui/QelNotify.h"
#include "core/ui/AppImageLists.h"
#include "project/tests/CacheTestSupport.h"
#include "ui/tests/NotifyRecorder.h"
#include "ui/ui/LeftView.h"

namespace qel {

namespace {

using test::Day;

// Operator state whose three flags the tests set directly. The view reads them through the pointer
// handed to SetOperatorState, so a change between two calls takes effect on the next open.
struct State final : IOperatorState {
  bool IsLoggedIn() const override { return loggedIn; }
  bool IsCfrMode() const override { return cfrMode; }
  bool IsRunInProgress() const override { return running; }
  bool loggedIn = false, cfrMode = false, running = false;
};

// Records each open request as one line of text, so a test can compare the whole order of what was
// opened against an expected vector.
struct Actions final : IProjectTreeActions {
  void ViewUser(const std::string& user) override { opened.push_back("user " + user); }
  void ViewTesteeCode(const std::string& code) override { opened.push_back("code " + code); }
  void ViewTestee(const std::string& testee) override { opened.push_back("testee " + testee); }
  void ViewTask(const std::string& model, const std::string& task) override {
    opened.push_back("task " + model + "/" + task);
  }
  void ViewScore(const std::string& testee, const std::string& model, const std::string& task,
                 uint32_t number) override {
    opened.push_back("score " + testee + "/" + model + "/" + task + "/" + std::to_string(number));
  }
  std::vector<std::string> opened;
};

// The fixture extends the attention project with one testee code and two score sets for Ann, then
// shows a 400 by 500 frame holding the tree view. The state and the actions are handed over before
// SetProject builds the tree.
class LeftViewTest : public test::AttentionProjectTest {
 protected:
  void SetUp() override {
    test::AttentionProjectTest::SetUp();
    data.AddTesteeCode("Clinic", "Outpatients", "admin", Day(2024, 1, 1));
    data.AddScore("Ann", "Attention", "TP", 1, Day(2024, 2, 1), true, {}, 0, 0, 5, "nurse", Day(2024, 2, 1));
    data.AddScore("Ann", "Attention", "TP", 2, Day(2024, 2, 8), true, {}, 0, 0, 5, "nurse", Day(2024, 2, 8));
    m_frame = new wxFrame(nullptr, wxID_ANY, "tree", wxDefaultPosition, wxSize(400, 500));
    m_view = new CLeftView(m_frame, wxID_ANY);
    m_view->SetOperatorState(&m_state);
    m_view->SetActions(&m_actions);
    m_frame->Show();
    m_view->SetProject(&data, "/p/study.qep");
  }
  // Destroying the frame also destroys the view, which is its child window, so m_view is never
  // deleted on its own.
  void TearDown() override { m_frame->Destroy(); }

  // Text of the selected item, converted from wxString to UTF-8 so it compares with std::string.
  std::string SelectedText() const { return std::string(m_view->GetItemText(m_view->GetSelection()).utf8_str()); }

  State m_state;
  Actions m_actions;
  wxFrame* m_frame = nullptr;
  CLeftView* m_view = nullptr;
};

}  // namespace

TEST_F(LeftViewTest, TheTreeShowsTheProjectAndFollowsTheTreeCodes) {
  EXPECT_EQ(GetTreeWindow(), m_view);
  const wxTreeItemId root = m_view->GetRootItem();
  EXPECT_EQ(m_view->GetItemText(root), "Project /p/study.qep");
  EXPECT_TRUE(m_view->IsExpanded(root));
  // The root is expanded at once and holds four group branches.
  EXPECT_EQ(m_view->GetChildrenCount(root, false), 4u);

  // The run engine's code 23 selects the new score set through collapsed branches.
  QelAssessmentNotice notice{"Ann", "Attention", "TP", 2};
  // The notice travels as a pointer in the notify's integer argument, so it must outlive the call.
  // A reply of 0 is expected.
  EXPECT_EQ(SendNotify(m_view, kTreeSelectScore, reinterpret_cast<intptr_t>(&notice)), 0);
  // Only the prefix is compared; the rest of the score item's text is not checked here.
  EXPECT_EQ(SelectedText().substr(0, 10), "2 [TESTED:");
  // Selecting a testee uses only the first field, so the others are left empty.
  notice = {"Ben", "", "", 0};
  SendNotify(m_view, kTreeSelectTestee, reinterpret_cast<intptr_t>(&notice));
  EXPECT_EQ(SelectedText(), "Ben [Clinic, Ben Jones]");

  // A filter replaces the testees; code 10 restores all and the full-tree flag.
  CTesteeFilter filter;
  filter.m_testee = "Ann";
  // After the filter only Ann is listed: the group reads "Testees [1]" and the tooltip offers a
  // full refresh.
  SendNotify(m_view, kTreeFilter, reinterpret_cast<intptr_t>(&filter));
  EXPECT_FALSE(m_view->IsFullTree());
  EXPECT_NE(m_view->GetToolTipText().find("Refresh full project tree"), std::string::npos);
  // The group node is looked up once. The same m_item handle then reads the new counts after the
  // refreshes below.
  CProjectTreeNode* testees = m_view->GetTree().m_root.FindKind(CProjectTreeNode::kTesteesGroup);
  EXPECT_EQ(std::string(m_view->GetItemText(wxTreeItemId(testees->m_item)).utf8_str()), "Testees [1]");
  // Sent without an argument, this code undoes the filter, and the count returns to 2 (Ann and
  // Ben).
  SendNotify(m_view, kTreeFullTree);
  EXPECT_TRUE(m_view->IsFullTree());
  EXPECT_EQ(m_view->GetToolTipText().find("Refresh full project tree"), std::string::npos);
  EXPECT_EQ(std::string(m_view->GetItemText(wxTreeItemId(testees->m_item)).utf8_str()), "Testees [2]");

  // A new testee reaches the tree with the testees code.
  data.AddTestee("Cid", "Ward", "Cid", "Cole", kBirth, 0, 0, nullptr, QelDateTime::Null());
  // The testee was added to the data only; this code makes the group recount, so 2 becomes 3.
  SendNotify(m_view, kTreeRefreshTestees);
  EXPECT_EQ(std::string(m_view->GetItemText(wxTreeItemId(testees->m_item)).utf8_str()), "Testees [3]");
}

TEST_F(LeftViewTest, AnotherProjectOpenedShowsFromTheRootWithoutTheOldFilter) {
  CTesteeFilter filter;
  filter.m_testee = "Ann";
  SendNotify(m_view, kTreeFilter, reinterpret_cast<intptr_t>(&filter));
  // The same project object read from another file: one testee fewer.
  data.Clear();
  data.AddTestee("Cid", "", "Cid", "Cole", kBirth, 0, 0, nullptr, QelDateTime::Null());
  // Rebuilding from the root for the new path drops the earlier filter, so the group counts only
  // Cid.
  m_view->ShowProjectAt("/q/other.qep");
  EXPECT_EQ(m_view->GetProjectPath(), "/q/other.qep");
  EXPECT_EQ(m_view->GetItemText(m_view->GetRootItem()), "Project /q/other.qep");
  EXPECT_NE(m_view->GetToolTipText().find("/q/other.qep"), std::string::npos);
  CProjectTreeNode* testees = m_view->GetTree().m_root.FindKind(CProjectTreeNode::kTesteesGroup);
  // ASSERT ends the test here rather than dereferencing a null node below.
  ASSERT_NE(testees, nullptr);
  EXPECT_EQ(std::string(m_view->GetItemText(wxTreeItemId(testees->m_item)).utf8_str()), "Testees [1]");
}

TEST_F(LeftViewTest, DoubleClicksOpenTheItemsDialogWhenTheOperatorMayAct) {
  QelAssessmentNotice notice{"Ann", "Attention", "TP", 1};
  SendNotify(m_view, kTreeSelectScore, reinterpret_cast<intptr_t>(&notice));
  // Plain mode without a login: allowed (there is no login in plain mode).
  m_view->OpenItem(m_view->GetSelection());
  // The same notice is used to select the task and then the model of that score set.
  SendNotify(m_view, kTreeSelectTask, reinterpret_cast<intptr_t>(&notice));
  m_view->OpenItem(m_view->GetSelection());
  SendNotify(m_view, kTreeSelectModel, reinterpret_cast<intptr_t>(&notice));
  m_view->OpenItem(m_view->GetSelection());  // a model opens nothing
  EXPECT_EQ(m_actions.opened, (std::vector<std::string>{"score Ann/Attention/TP/1", "task Attention/TP"}));

  m_actions.opened.clear();
  SendNotify(m_view, kTreeSelectTask, reinterpret_cast<intptr_t>(&notice));
  // While a run is in progress the open is refused, even though plain mode needs no login.
  m_state.running = true;
  m_view->OpenItem(m_view->GetSelection());
  m_state.running = false;
  m_state.cfrMode = true;
  m_view->OpenItem(m_view->GetSelection());  // 21 CFR mode needs a login
  EXPECT_TRUE(m_actions.opened.empty());
  // With the login, the same item opens, so only the CFR rule blocked it.
  m_state.loggedIn = true;
  m_view->OpenItem(m_view->GetSelection());
  EXPECT_EQ(m_actions.opened, (std::vector<std::string>{"task Attention/TP"}));
}

TEST_F(LeftViewTest, ExpandingABranchMakesItsItems) {
  // A model branch starts without child items yet still reports that it has children, so an
  // expander shows before anything is built.
  CProjectTreeNode* models = m_view->GetTree().m_root.FindKind(CProjectTreeNode::kModelsGroup);
  CProjectTreeNode* attention = models->GetChild(0);
  const wxTreeItemId item(attention->m_item);
  EXPECT_EQ(m_view->GetChildrenCount(item, false), 0u);
  EXPECT_TRUE(m_view->ItemHasChildren(item));
  // The qualified call reaches wxTreeCtrl::Expand directly. Afterwards the two task items exist
  // and the node records that it was expanded.
  m_view->wxTreeCtrl::Expand(item);
  EXPECT_EQ(m_view->GetChildrenCount(item, false), 2u);
  EXPECT_TRUE(attention->m_expanded);
  // A null project resets the root caption and the tooltip to the placeholder texts.
  m_view->SetProject(nullptr, "");
  EXPECT_EQ(m_view->GetItemText(m_view->GetRootItem()), "Project <<Undefined>>");
  EXPECT_EQ(m_view->GetToolTipText(), "After opening a project it's content will be shown as a tree in this window.");
}

// "Large icons": every rebuild from the root (the frame's code 11, another
// project opened) takes the 32-pixel icons
// while the document asks for them and the 16-pixel ones otherwise; the
// items are made anew with their icons and the branches as they were.
TEST_F(LeftViewTest, EveryRebuildFromTheRootTakesTheIconsTheDocumentAsksFor) {
  // The unique_ptrs own both lists. They are installed as the application's lists and unhooked
  // from the view and the application at the end, before they are freed.
  std::unique_ptr<wxImageList> small(CreateNodeImageList(kSmallIconSize));
  std::unique_ptr<wxImageList> large(CreateNodeImageList(kLargeIconSize));
  SetAppSmallImageList(small.get());
  SetAppLargeImageList(large.get());
  bool asked = false;
  // The query reads asked by reference on each call, so setting asked before a step changes the
  // answer for that step's rebuild.
  m_view->SetLargeIconsQuery([&] { return asked; });
  const struct {
    bool large;
    int code;  // the rebuild from the root
  } steps[] = {{false, kTreeRebuild}, {true, kTreeRebuild}, {false, kTreeRebuild}, {true, -1}};
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << "large " << step.large << ", code " << step.code);
    asked = step.large;
    if (step.code < 0) m_view->ShowProjectAt("/p/study.qep");
    else SendNotify(m_view, step.code);
    // The view's list is compared by pointer with the list installed for the size asked.
    EXPECT_EQ(m_view->GetImageList(), step.large ? large.get() : small.get());
    const wxTreeItemId root = m_view->GetRootItem();
    EXPECT_EQ(m_view->GetItemImage(root), 4) << "the root's icon, in either list";
    EXPECT_EQ(m_view->GetChildrenCount(root, false), 4u);
  }
  // A refresh of parts keeps the list the last rebuild took.
  asked = false;
  SendNotify(m_view, kTreeRefreshTestees);
  SendNotify(m_view, kTreeFullTree);
  EXPECT_EQ(m_view->GetImageList(), large.get());
  m_view->SetImageList(nullptr);
  SetAppSmallImageList(nullptr);
  SetAppLargeImageList(nullptr);
}

}  // namespace qel
