// The Testees page's rules: which buttons are shown and enabled for the
// operator's state, the group captions, and what a written record notifies.
#include <gtest/gtest.h>

#include "ui/TesteesPageRules.h"

namespace qel {

namespace {

// A logged-in operator, no run, an open CFR project with a current testee
// and code that both have rows, and change history everywhere.
TesteesPageState Everything() {
  // Every flag that lets a button act is switched on, so each case below only has to switch off
  // what it tests.
  TesteesPageState s;
  s.ready = s.loggedIn = s.open = s.cfrProject = true;
  s.hasTestee = s.hasCode = s.anyChanges = s.testeeChanges = true;
  s.mayDelete = true;
  s.testeeCount = 3;
  s.codeCount = 2;
  return s;
}

// One row of the button table: its name, the change it makes to the full state, and the enabled
// and shown results it expects.
struct ButtonCase {
  const char* name;
  // Applied to a fresh copy of the full state before the rules run.
  void (*change)(TesteesPageState&);
  // Expected enabled: code New, code Edit, testee New, testee Edit, Filter, Search.
  bool codeNew, codeEdit, testeeNew, testeeEdit, filter, search;
  // Expected shown: both Delete buttons, history, changes.
  bool deletes, history;
};

// The table shows these rules. A run or a closed project disables everything. A missing login
// disables everything only in CFR mode. Not being ready keeps Filter, Search and the Delete
// buttons but disables New and Edit. A plain project only hides history. Without a current testee,
// testee Edit and Filter are off. Without testees, Search is off.
const ButtonCase kButtonCases[] = {
    {"everything", [](TesteesPageState&) {}, true, true, true, true, true, true, true, true},
    {"run in progress", [](TesteesPageState& s) { s.running = true; }, false, false, false, false, false, false, false,
     false},
    {"nobody logged in", [](TesteesPageState& s) { s.loggedIn = s.ready = false; }, false, false, false, false, false,
     false, false, false},
    {"plain mode, nobody logged in",
     [](TesteesPageState& s) {
       // With CFR mode off, a missing login still leaves every button enabled; only the history
       // buttons are hidden, because the project's CFR flag is cleared too.
       s.loggedIn = false;
       s.cfrMode = false;
     },
     true, true, true, true, true, true, true, false},
    {"project closed", [](TesteesPageState& s) { s.open = false; }, false, false, false, false, false, false, false,
     false},
    {"not ready", [](TesteesPageState& s) { s.ready = false; }, false, false, false, false, true, true, true, true},
    {"plain project", [](TesteesPageState& s) { s.cfrProject = false; }, true, true, true, true, true, true, true,
     false},
    {"no current testee", [](TesteesPageState& s) { s.hasTestee = false; }, true, true, true, false, false, true, true,
     true},
    {"no current code", [](TesteesPageState& s) { s.hasCode = false; }, true, false, true, true, true, true, true,
     true},
    {"no testees", [](TesteesPageState& s) { s.testeeCount = 0; }, true, true, true, true, true, false, true, true},
    {"user may not delete", [](TesteesPageState& s) { s.mayDelete = false; }, true, true, true, true, true, true, false,
     true},
};

}  // namespace

TEST(TesteesPageRules, ButtonsFollowTheOperatorsStateAndTheCurrentRows) {
  for (const ButtonCase& k : kButtonCases) {
    SCOPED_TRACE(k.name);
    TesteesPageState s = Everything();
    k.change(s);
    // The rules read only the state they are given, so each case can call them on its own state.
    const TesteesPageControls c = TesteesPageRules(s);
    EXPECT_EQ(c.codeNew.enabled, k.codeNew);
    EXPECT_EQ(c.codeEdit.enabled, k.codeEdit);
    EXPECT_EQ(c.testeeNew.enabled, k.testeeNew);
    EXPECT_EQ(c.testeeEdit.enabled, k.testeeEdit);
    EXPECT_EQ(c.filterTree.enabled, k.filter);
    EXPECT_EQ(c.search.enabled, k.search);
    EXPECT_EQ(c.history.shown, k.history);
    // The changes button is shown under the same conditions as the history button.
    EXPECT_EQ(c.changes.shown, k.history);
    // A Delete button is shown only with its current row and a user who may delete.
    EXPECT_EQ(c.codeDelete.shown, k.deletes && s.hasCode);
    EXPECT_EQ(c.testeeDelete.shown, k.deletes && s.hasTestee);
    // Every button is always shown, but the Delete and history buttons.
    EXPECT_TRUE(c.codeNew.shown && c.codeEdit.shown && c.testeeNew.shown && c.testeeEdit.shown && c.search.shown &&
                c.filterTree.shown);
  }
}

// Once shown, history is enabled by changes anywhere in the project. The changes button also needs
// changes for the current testee and a current testee.
TEST(TesteesPageRules, HistoryButtonsNeedChangesToBeEnabled) {
  TesteesPageState s = Everything();
  s.anyChanges = s.testeeChanges = false;
  TesteesPageControls c = TesteesPageRules(s);
  EXPECT_TRUE(c.history.shown);
  EXPECT_FALSE(c.history.enabled);
  EXPECT_TRUE(c.changes.shown);
  EXPECT_FALSE(c.changes.enabled);

  s.anyChanges = true;
  c = TesteesPageRules(s);
  EXPECT_TRUE(c.history.enabled);
  // Changes elsewhere in the project do not enable the current testee's changes button.
  EXPECT_FALSE(c.changes.enabled);

  s.testeeChanges = true;
  s.hasTestee = false;
  // The testee has changes, but with no current testee the button stays disabled.
  EXPECT_FALSE(TesteesPageRules(s).changes.enabled);
  s.hasTestee = true;
  EXPECT_TRUE(TesteesPageRules(s).changes.enabled);
}

// A list is enabled only while it has rows, and a run disables the testee list even when it has
// rows.
TEST(TesteesPageRules, ListsAreEnabledOnlyWithRows) {
  TesteesPageState s = Everything();
  EXPECT_TRUE(TesteesPageRules(s).codeListEnabled);
  EXPECT_TRUE(TesteesPageRules(s).testeeListEnabled);
  s.codeCount = 0;
  s.testeeCount = 0;
  EXPECT_FALSE(TesteesPageRules(s).codeListEnabled);
  EXPECT_FALSE(TesteesPageRules(s).testeeListEnabled);
  s = Everything();
  s.running = true;
  EXPECT_FALSE(TesteesPageRules(s).testeeListEnabled);
}

// The totals come from the code and testee counts in the state and are dropped once the project is
// closed.
TEST(TesteesPageRules, CaptionsShowTheTotalsOnlyForAnOpenProject) {
  TesteesPageState s = Everything();
  EXPECT_EQ(TesteesPageRules(s).codeCaption, "Testee codes in project (total 2)");
  EXPECT_EQ(TesteesPageRules(s).testeeCaption, "Testees in project (total 3)");
  s.open = false;
  EXPECT_EQ(TesteesPageRules(s).codeCaption, "Testee codes in project");
  EXPECT_EQ(TesteesPageRules(s).testeeCaption, "Testees in project");
}

TEST(TesteesPageRules, AWrittenRecordRefreshesItsListsAndTheUsersWhenOneWasAdded) {
  // A written testee gives flags 2 and a written code gives flags 4. When users were added, each
  // goes up by one (3 and 5) and the users tree is refreshed as well.
  EXPECT_EQ(TesteeWrittenNotice(false).viewFlags, 2);
  EXPECT_FALSE(TesteeWrittenNotice(false).treeUsers);
  EXPECT_EQ(TesteeWrittenNotice(true).viewFlags, 3);
  EXPECT_TRUE(TesteeWrittenNotice(true).treeUsers);
  EXPECT_EQ(TesteeCodeWrittenNotice(false).viewFlags, 4);
  EXPECT_EQ(TesteeCodeWrittenNotice(true).viewFlags, 5);
  EXPECT_TRUE(TesteeCodeWrittenNotice(true).treeUsers);
}

}  // namespace qel
