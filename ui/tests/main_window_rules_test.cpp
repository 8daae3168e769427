// The main window's rules without a window: toolbar and Project menu by
// mode, the enabling of the view's commands, captions, tooltips and the
// help and About texts by language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/MainWindowRules.h"

namespace qel {
namespace {

std::vector<int> Commands(const std::vector<QelCommandEntry>& entries) {
  std::vector<int> out;
  for (const QelCommandEntry& e : entries) out.push_back(e.command);
  return out;
}

TEST(MainWindowRules, ToolbarByMode) {
  const auto plain = ToolbarEntries(false);
  ASSERT_EQ(plain.size(), 11u);
  EXPECT_STREQ(plain.back().tooltip, "New Qel project");
  const auto cfr = ToolbarEntries(true);
  ASSERT_EQ(cfr.size(), 18u);
  EXPECT_EQ(cfr.back().command, kCmdCompareUsers);
  EXPECT_EQ(Commands(cfr),
            (std::vector<int>{kCmdFileNew, kCmdFileOpen, kCmdFileSave, 0, kCmdFilePrint, kCmdFilePrintPreview, 0,
                              kCmdAppAbout, kCmdContextHelp, 0, kCmdProjectNew, kCmdProjectConvert, 0, kCmdSystemUsers,
                              0, kCmdAddLoggedUser, kCmdLoginProjectUser, kCmdCompareUsers}));
  EXPECT_EQ(cfr[8].menuText, nullptr) << "context help has no menu item";
}

TEST(MainWindowRules, ProjectMenuByMode) {
  EXPECT_EQ(Commands(ProjectMenuEntries(false)),
            (std::vector<int>{kCmdProjectNew, kCmdProjectPassword, kCmdProjectProperties}));
  const auto cfr = ProjectMenuEntries(true);
  std::vector<std::string> texts;
  for (const QelCommandEntry& e : cfr) texts.push_back(e.menuText ? e.menuText : "-");
  EXPECT_EQ(texts,
            (std::vector<std::string>{"&New...", "Pass&word...", "&Properties...", "-", "&Convert to CFR compliant...",
                                      "&Login as project's user...", "&Add logged user to project",
                                      "Compare project and workstation &&users"}));
  for (bool mode : {false, true}) {
    for (int command : Commands(ProjectMenuEntries(mode))) {
      EXPECT_NE(command, kCmdProjectCompact);
      EXPECT_NE(command, kCmdProjectUsers);
    }
  }
}

TEST(MainWindowRules, CommandEnabling) {
  MainViewState noPath;
  noPath.hasProject = true;
  noPath.logged = true;
  for (int command : {kCmdProjectNew, kCmdProjectCompact, kCmdProjectPassword, kCmdProjectProperties}) {
    EXPECT_TRUE(IsMainViewCommandEnabled(noPath, command)) << command;
  }
  for (int command : {kCmdProjectConvert, kCmdLoginProjectUser, kCmdAddLoggedUser, kCmdCompareUsers}) {
    EXPECT_FALSE(IsMainViewCommandEnabled(noPath, command)) << command;
  }

  MainViewState plainProject = noPath;
  plainProject.projectPath = "/p/a.qep";
  plainProject.cfrProject = false;
  EXPECT_TRUE(IsMainViewCommandEnabled(plainProject, kCmdProjectConvert));
  EXPECT_FALSE(IsMainViewCommandEnabled(plainProject, kCmdCompareUsers));

  MainViewState cfrProject = plainProject;
  cfrProject.cfrProject = true;
  EXPECT_FALSE(IsMainViewCommandEnabled(cfrProject, kCmdProjectConvert));
  EXPECT_TRUE(IsMainViewCommandEnabled(cfrProject, kCmdAddLoggedUser));
  cfrProject.logged = false;
  EXPECT_FALSE(IsMainViewCommandEnabled(cfrProject, kCmdAddLoggedUser));
  EXPECT_TRUE(IsMainViewCommandEnabled(cfrProject, kCmdLoginProjectUser));
  // Nobody logged in: no new project in 21 CFR mode; outside it one needs no login.
  EXPECT_FALSE(IsMainViewCommandEnabled(cfrProject, kCmdProjectNew));
  EXPECT_TRUE(IsMainViewCommandEnabled(cfrProject, kCmdProjectPassword));
  MainViewState plainModeNobody = cfrProject;
  plainModeNobody.cfrMode = false;
  EXPECT_TRUE(IsMainViewCommandEnabled(plainModeNobody, kCmdProjectNew));

  MainViewState running = plainProject;
  running.running = true;
  for (int command : {kCmdProjectNew, kCmdProjectProperties, kCmdProjectConvert, kCmdProjectUsers}) {
    EXPECT_FALSE(IsMainViewCommandEnabled(running, command)) << command;
  }
  MainViewState plainMode = plainProject;
  plainMode.cfrMode = false;
  EXPECT_FALSE(IsMainViewCommandEnabled(plainMode, kCmdSystemUsers));
  EXPECT_FALSE(IsMainViewCommandEnabled(plainMode, kCmdProjectUsers));
  EXPECT_TRUE(IsMainViewCommandEnabled(plainMode, kCmdProjectNew));
}

TEST(MainWindowRules, CaptionsAndTooltips) {
  MainViewState state;
  EXPECT_EQ(WorkingProjectCaption(state), "Working project");
  state.hasProject = true;
  state.cfrProject = true;
  EXPECT_EQ(WorkingProjectCaption(state), "Working project (21CFR part11)");
  state.cfrMode = false;
  EXPECT_EQ(WorkingProjectCaption(state), "Working project (21CFR part11) CANNOT BE PROCESSED!");
  EXPECT_EQ(LoggedUserText(""), "<- Login (21CFR part11)");
  EXPECT_EQ(LoggedUserText("anna"), "anna");
  EXPECT_EQ(MainViewTooltip(kIdLogin, true), "Press to logout as current user");
  EXPECT_EQ(MainViewTooltip(kIdLogin, false), "Press to login as Qel user");
  EXPECT_EQ(MainViewTooltip(kIdHelp, false), "Click me!");
  EXPECT_EQ(MainViewTooltip(kIdTabs, false), "Select Tab for necessary operations on working project");
  EXPECT_EQ(MainViewTooltip(4242, true), "");
}

TEST(MainWindowRules, HelpAndAboutTextsByLanguage) {
  const struct {
    int page, base, dutch, italian;
  } pages[] = {{0, 217, 271, 361}, {1, 218, 272, 332}, {2, 221, 273, 333},
               {3, 220, 274, 334}, {4, 219, 275, 335}, {5, 222, 276, 336}};
  for (const auto& p : pages) {
    EXPECT_EQ(MainViewPageHelpText(p.page, 0), p.base);
    EXPECT_EQ(MainViewPageHelpText(p.page, 1), p.base);
    EXPECT_EQ(MainViewPageHelpText(p.page, 2), p.dutch);
    EXPECT_EQ(MainViewPageHelpText(p.page, 3), p.italian);
  }
  EXPECT_EQ(MainViewPageHelpText(6, 0), 0) << "the Import page has no help text";
  EXPECT_EQ(MainViewGeneralHelpText(1), 246);
  EXPECT_EQ(MainViewGeneralHelpText(2), 285);
  EXPECT_EQ(MainViewGeneralHelpText(3), 337);
  EXPECT_STREQ(AboutPageCaption(6), "FrameOfReference");
  EXPECT_EQ(AboutPageCaption(7), nullptr);
  for (int page = 0; page < kAboutPages; ++page) {
    EXPECT_EQ(AboutPageText(page, 3), AboutPageText(page, 1)) << "Italian shows the English pages";
    EXPECT_EQ(AboutPageText(page, 0), AboutPageText(page, 1));
    EXPECT_NE(AboutPageText(page, 2), AboutPageText(page, 1));
  }
  EXPECT_EQ(AboutPageText(2, 2), 28);
  EXPECT_EQ(AboutPageText(6, 1), 212);
}

// Click-for-help: the view's controls with a pop-up and their topics; the
// tabs and "Help" have none (and nothing else does).
TEST(MainWindowRules, HelpPopupTopicsOfTheMainView) {
  const struct {
    int control, topic;
  } cases[] = {{kIdProjectPathLabel, 1},
               {kIdBrowseProject, 2},
               {kIdProjectPath, 3},
               {kIdRefreshTree, 4},
               {kIdHelp, 0},
               {kIdTabs, 0},
               {kIdLogin, 0},
               {kIdViewUsers, 0},
               {0, 0},
               {4242, 0}};
  for (const auto& c : cases) EXPECT_EQ(MainViewHelpPopupTopic(c.control), c.topic) << c.control;
}

// A pop-up file's topic is the text from its ".topic" line to the next
// one, as it stands within (line breaks, paragraphs), without the blank
// lines around it; a topic the file lacks gives nothing.
TEST(MainWindowRules, HelpPopupTextOfATopic) {
  const std::string file =
      "; pop-ups of the main view\r\n"
      ".topic 1\r\n"
      "\r\n"
      "First line.\r\n"
      "Second line.\r\n"
      "\r\n"
      "Second paragraph.\r\n"
      "\r\n"
      ".topic 12 \n"
      "Twelve.\n"
      ".topic 2\n"
      "Two, the last.";
  const struct {
    int topic;
    const char* text;
  } cases[] = {
      {1, "First line.\nSecond line.\n\nSecond paragraph."}, {12, "Twelve."}, {2, "Two, the last."}, {3, ""}, {0, ""}};
  for (const auto& c : cases) EXPECT_EQ(HelpPopupText(file, c.topic), c.text) << c.topic;
  EXPECT_EQ(HelpPopupText("", 1), "");
  EXPECT_EQ(HelpPopupText(".topic 1", 1), "") << "a topic with no text";
}

// The lock keys' panes read their names while on, nothing while off.
TEST(MainWindowRules, LockKeyPanes) {
  const struct {
    LockKey key;
    int pane;
    const char* text;
  } cases[] = {{LockKey::kCaps, 1, "CAP"}, {LockKey::kNum, 2, "NUM"}, {LockKey::kScroll, 3, "SCRL"}};
  for (const auto& c : cases) {
    EXPECT_EQ(LockKeyPane(c.key), c.pane);
    EXPECT_EQ(LockKeyPaneText(c.key, true), c.text);
    EXPECT_EQ(LockKeyPaneText(c.key, false), "");
    EXPECT_LT(c.pane, kStatusPaneCount);
  }
}

// The two tool tips that read as they stand.
TEST(MainWindowRules, TooltipsOfTheUsersButtonAndThePathLabel) {
  EXPECT_EQ(MainViewTooltip(kIdViewUsers, false), "View list of users of working project");
  EXPECT_EQ(MainViewTooltip(kIdProjectPathLabel, true), "Path of currenly selected Qel project file (working project)");
}

TEST(MainWindowRules, HelpPercentClamps) {
  EXPECT_EQ(ClampHelpPercent(150), 100);
  EXPECT_EQ(ClampHelpPercent(10), 20);
  EXPECT_EQ(ClampHelpPercent(55), 55);
}

// The tree pane at the first start: each text from where the tree puts it
// (18 to the root's lines, 15 a level, a 16-pixel icon and 4 to the text),
// the widest one and 8 pixels more, within a quarter of the screen.
TEST(MainWindowRules, OpeningTreePaneFitsItsTexts) {
  const struct {
    const char* name;
    std::vector<TreePaneText> texts;
    TreePaneIndents tree;
    int screen;
    int width;
  } cases[] = {
      // "TesteeCodes [000]" under the root: 68 + 120, where 100 pixels cut "Testees" and "Models".
      {"GroupUnderTheRoot", {{1, 120}, {1, 87}, {1, 77}}, {}, 1024, 196},
      // A text at the root's level starts an indent further left.
      {"AWiderTextAtTheRoot", {{0, 158}, {1, 120}}, {}, 1024, 219},
      {"WithoutIcons", {{1, 120}}, {18, 15, 0}, 1024, 176},
      {"DeeperIndents", {{1, 120}}, {18, 20, 32}, 1280, 222},
      // A long project path takes no more than a quarter of the screen.
      {"QuarterOfTheScreen", {{0, 600}, {1, 120}}, {}, 1024, 256},
      {"QuarterOfASmallScreen", {{1, 120}}, {}, 640, 160},
      {"NothingToShow", {}, {}, 1024, 10},
      {"NoScreen", {{1, 120}}, {}, 0, 10},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OpeningTreePaneWidth(c.texts, c.tree, c.screen), c.width) << c.name;
  }
}

}  // namespace
}  // namespace qel
