// The drop-down lists under the X server: fills from a project cache, the
// selection events (sent for the program's selections, posted for the
// operator's) and the most-recently-used path list.
#include <gtest/gtest.h>

#include "core/model/ExpModel.h"
#include "core/model/ExpModelTask.h"
#include "project/tests/CacheTestSupport.h"
#include "ui/tests/NotifyRecorder.h"
#include "ui/ui/ComboBoxQel.h"

namespace qel {

namespace {

// The combos are children of a NotifyRecorder, and their key list points at it, so every
// notification they raise lands in m_entries.
class ComboTest : public test::AttentionProjectTest {
 protected:
  void SetUp() override {
    test::AttentionProjectTest::SetUp();
    m_owner = new NotifyRecorder;
    m_owner->Show();
  }
  // Destroying the owner window also takes the combos created as its children, so the tests never
  // delete them.
  void TearDown() override { m_owner->Destroy(); }

  template <class Combo>
  Combo* Make() {
    auto* combo = new Combo;
    combo->Create(m_owner, wxID_ANY);
    // Routes this combo's notifications to the recorder instead of the combo's parent lookup.
    combo->m_keyList.m_ownerWindow = m_owner;
    return combo;
  }

  std::vector<std::string> Items(const wxItemContainerImmutable& choice) {
    std::vector<std::string> items;
    // Each item is converted from wxString to UTF-8 so it can be compared as std::string.
    for (unsigned i = 0; i < choice.GetCount(); ++i) items.emplace_back(choice.GetString(i).utf8_str());
    return items;
  }

  NotifyRecorder* m_owner = nullptr;
};

}  // namespace

TEST_F(ComboTest, ARefillKeepsTheSelectedTesteeOrTakesTheFirst) {
  auto* combo = Make<CComboBoxTestees>();
  // Fill returns the number of items it listed; the project fixture holds Ann and Ben.
  EXPECT_EQ(combo->Fill(&data), 2);
  EXPECT_EQ(Items(*combo), (std::vector<std::string>{"Ann", "Ben"}));
  EXPECT_EQ(combo->GetSelection(), 0);
  EXPECT_TRUE(combo->SelectKey("Ben"));
  // A program selection is delivered before the call returns.
  EXPECT_EQ(m_owner->m_entries, (std::vector<NotifyRecorder::Entry>{{401, 1}}));
  // Adds a third testee so that the refill below must find Ben again by key.
  data.AddTestee("Abe", "Clinic", "Abe", "Ames", kBirth, 0, 0, nullptr, QelDateTime::Null());
  EXPECT_EQ(combo->Fill(&data), 3);
  EXPECT_EQ(combo->GetCurrentKey(), "Ben");
  EXPECT_EQ(combo->GetSelection(), 1);
  // Ben gone from the project: the first testee is selected.
  CProjectData other(tasks);
  other.AddTestee("Cid", "Clinic", "Cid", "Cole", kBirth, 0, 0, nullptr, QelDateTime::Null());
  other.AddTestee("Dee", "Clinic", "Dee", "Dale", kBirth, 0, 0, nullptr, QelDateTime::Null());
  EXPECT_EQ(combo->Fill(&other), 2);
  EXPECT_EQ(combo->GetCurrentKey(), "Cid");
  // A null project empties the combo and returns 0.
  EXPECT_EQ(combo->Fill(nullptr), 0);
  EXPECT_EQ(combo->GetCount(), 0u);
  // Fills send no event.
  EXPECT_EQ(m_owner->m_entries.size(), 1u);
}

TEST_F(ComboTest, TheTaskComboMakesTheSelectedTaskCurrentInTheModel) {
  CExpModel model;
  CExpModelTask task;
  task.TaskIdStr = "TP";
  model.AddTask(task);
  task.TaskIdStr = "FL";
  model.AddTask(task);
  auto* combo = Make<CComboBoxTasks>();
  // The model's two tasks are listed under their names, and the first one is made current in the
  // model.
  EXPECT_EQ(combo->Fill(&data, "Attention", &model), 2);
  EXPECT_EQ(combo->GetTaskNames(), (std::vector<std::string>{"Tapping", "Flanker"}));
  EXPECT_EQ(model.GetCurrentTaskIndex(), 0);
  // Selecting index 1 changes the model's current task and sends exactly one notification.
  EXPECT_TRUE(combo->SelectIndex(1));
  EXPECT_EQ(model.GetCurrentTaskIndex(), 1);
  EXPECT_EQ(m_owner->Codes(), (std::vector<int>{404}));
  // A model name the project does not hold fills nothing.
  EXPECT_EQ(combo->Fill(&data, "Nothing", &model), 0);

  auto* models = Make<CComboBoxModels>();
  EXPECT_EQ(models->Fill(&data), 1);
  EXPECT_EQ(models->GetCurrentKey(), "Attention");
}

TEST_F(ComboTest, TheOperatorsChoiceIsPostedWithItsIndex) {
  auto* combo = Make<CComboBoxTestees>();
  combo->Fill(&data);
  combo->SetSelection(1);
  // Stands in for the toolkit's selection event. ProcessEvent handles it at once, but the combo
  // posts its notification, so nothing is recorded until Drain.
  wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
  event.SetEventObject(combo);
  event.SetInt(1);
  combo->GetEventHandler()->ProcessEvent(event);
  EXPECT_TRUE(m_owner->m_entries.empty());  // posted, not yet handled
  NotifyRecorder::Drain();
  EXPECT_EQ(m_owner->m_entries, (std::vector<NotifyRecorder::Entry>{{401, 1}}));
  EXPECT_EQ(combo->GetCurrentKey(), "Ben");
}

TEST_F(ComboTest, RecentPathsKeepOneCopyOnTop) {
  auto* combo = Make<CComboBoxFilePath>();
  // Each AddToTop puts its path first, so three adds read back in reverse order.
  EXPECT_TRUE(combo->AddToTop("/p/three.qep", false));
  EXPECT_TRUE(combo->AddToTop("/p/two.qep", false));
  EXPECT_TRUE(combo->AddToTop("/p/one.qep", false));
  EXPECT_EQ(Items(*combo), (std::vector<std::string>{"/p/one.qep", "/p/two.qep", "/p/three.qep"}));
  // Drops the earlier notifications so the next checks see only new ones.
  m_owner->m_entries.clear();
  // Already the selected top entry: nothing changes, no event.
  EXPECT_TRUE(combo->AddToTop("/p/one.qep", false));
  EXPECT_TRUE(m_owner->m_entries.empty());
  // The third moves to the top, selected.
  EXPECT_TRUE(combo->AddToTop("/p/three.qep", false));
  EXPECT_EQ(Items(*combo), (std::vector<std::string>{"/p/three.qep", "/p/one.qep", "/p/two.qep"}));
  EXPECT_EQ(combo->GetSelection(), 0);
  // The payload is the new index of the entry that moved to the top.
  EXPECT_EQ(m_owner->m_entries, (std::vector<NotifyRecorder::Entry>{{410, 0}}));
  // Differing in case only, case ignored: the stored text is replaced.
  EXPECT_TRUE(combo->AddToTop("/p/TWO.qep", true));
  EXPECT_EQ(Items(*combo), (std::vector<std::string>{"/p/TWO.qep", "/p/three.qep", "/p/one.qep"}));
  EXPECT_EQ(combo->GetKey(0), "/p/TWO.qep");
  // An empty path is rejected.
  EXPECT_FALSE(combo->AddToTop("", false));
  EXPECT_TRUE(combo->DeleteKey("/p/one.qep", true));
  EXPECT_EQ(combo->GetSelection(), wxNOT_FOUND);
  EXPECT_FALSE(combo->DeleteKey("/p/one.qep", true));
  EXPECT_FALSE(combo->SelectKey("/p/none.qep"));
  // An index of -1 is accepted, unlike SelectKey for a path that is not listed.
  EXPECT_TRUE(combo->SelectIndex(-1));
}

}  // namespace qel
