// The administration dialogs' icons under the X server: each dialog carries
// its own window icon, the pictures differ from one another, and the browse
// and pick buttons show their pictures with their tips and their names for
// screen readers kept.
#include <atk/atk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/tooltip.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "admin/TesteeForms.h"
#include "admin/tests/AdminTestProject.h"
#include "admin/ui/AdminIcons.h"
#include "admin/ui/DlgHistory.h"
#include "admin/ui/DlgModelsAvailable.h"
#include "admin/ui/DlgProject.h"
#include "admin/ui/DlgTestee.h"
#include "admin/ui/DlgTesteeCode.h"
#include "admin/ui/DlgTesteeSearch.h"
#include "admin/ui/DlgUser.h"
#include "admin/ui/DlgUsers.h"
#include "core/users/UserRecord.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"

namespace qel {

namespace test {
namespace {

constexpr AdminIcon kEveryIcon[] = {
    AdminIcon::kTestee,       AdminIcon::kBrowse,        AdminIcon::kProject,        AdminIcon::kTestees,
    AdminIcon::kScores,       AdminIcon::kModels,        AdminIcon::kTesteeCode,     AdminIcon::kUser,
    AdminIcon::kPickUser,     AdminIcon::kUsers,         AdminIcon::kTesteesHistory, AdminIcon::kHistory,
    AdminIcon::kScoreUpdates, AdminIcon::kTesteeUpdates, AdminIcon::kAssessments,
};

// The picture's pixels with their opacity, for comparing two pictures.
std::string Pixels(const wxBitmap& bitmap) {
  const wxImage image = bitmap.ConvertToImage();
  std::string out(reinterpret_cast<const char*>(image.GetData()), image.GetWidth() * image.GetHeight() * 3);
  if (image.HasAlpha())
    out.append(reinterpret_cast<const char*>(image.GetAlpha()), image.GetWidth() * image.GetHeight());
  return out;
}

// How much of the picture is drawn (not transparent).
double Covered(const wxBitmap& bitmap) {
  const wxImage image = bitmap.ConvertToImage();
  if (!image.HasAlpha()) return 1.0;
  const int n = image.GetWidth() * image.GetHeight();
  int drawn = 0;
  for (int i = 0; i < n; ++i) drawn += image.GetAlpha()[i] > 0;
  return static_cast<double>(drawn) / n;
}

// Every picture is drawn at each size a window asks for, covers a good part
// of its square, and no two icons look alike.
TEST(AdminIcons, EachIconIsDrawnAndDiffersFromTheOthers) {
  std::set<std::string> seen;
  for (const AdminIcon icon : kEveryIcon) {
    SCOPED_TRACE(static_cast<int>(icon));
    for (const int size : {16, 24, 32, 48}) {
      const wxBitmap picture = DrawAdminIcon(icon, size);
      ASSERT_TRUE(picture.IsOk());
      EXPECT_EQ(picture.GetWidth(), size);
      EXPECT_GT(Covered(picture), 0.25) << size;
    }
    EXPECT_TRUE(seen.insert(Pixels(DrawAdminIcon(icon, 32))).second) << "drawn like another icon";
  }
}

class DialogIconsTest : public testing::Test {
 protected:
  void TearDown() override { Pump(20); }
  AdminTestProject m_project;
  NoLoadedTasks m_tasks;
  PromptRecorder m_messages{kAnswerCancel};
};

// Each dialog carries the icon of its kind (a history form the icon of its
// history), at the sizes a window manager asks for.
TEST_F(DialogIconsTest, EachDialogCarriesItsIcon) {
  const std::vector<CUserRecord> users;
  const CDlgScoreHistory::ScoreViewer noViewer;
  struct Case {
    const char* name;
    AdminIcon icon;
    std::function<wxDialog*()> make;
  };
  const Case cases[] = {
      {"project", AdminIcon::kProject,
       [&] { return new CDlgProject(nullptr, nullptr, ProjectDlgMode::kOpenBrowse, m_tasks); }},
      {"user", AdminIcon::kUser,
       [&] { return new CDlgUser(nullptr, users, nullptr, UserDlgMode::kRegister, false, nullptr); }},
      {"users list", AdminIcon::kUsers, [&] { return new CDlgUsers(nullptr, users, nullptr, true, ""); }},
      {"users compared", AdminIcon::kUsers,
       [&] { return new CDlgUsersCompare(nullptr, users, users, true, "Study", "Study"); }},
      {"testee", AdminIcon::kTestee,
       [&] { return new CDlgTestee(nullptr, &m_project, RecordMode::kNew, NewTesteeRecord()); }},
      {"testee code", AdminIcon::kTesteeCode,
       [&] { return new CDlgTesteeCode(nullptr, RecordMode::kNew, CTesteeCodeInfo(), &m_project); }},
      {"testee search", AdminIcon::kTestees,
       [&] {
         return new CDlgTesteeSearch(nullptr, &m_project, "", nullptr, {false, false, true});
       }},
      {"testees", AdminIcon::kTestees, [&] { return new CDlgTesteeHistory(nullptr, &m_project, "", false); }},
      {"testees history", AdminIcon::kTesteesHistory,
       [&] { return new CDlgTesteeHistory(nullptr, &m_project, "", true); }},
      {"testee updates", AdminIcon::kTesteeUpdates, [&] { return new CDlgTesteeUpdates(nullptr, &m_project, "T07"); }},
      {"assessments", AdminIcon::kAssessments,
       [&] { return new CDlgAssessmentHistory(nullptr, &m_project, false, "", "", ""); }},
      {"assessments history", AdminIcon::kHistory,
       [&] { return new CDlgAssessmentHistory(nullptr, &m_project, true, "", "", ""); }},
      {"scores", AdminIcon::kScores,
       [&] { return new CDlgScoreHistory(nullptr, &m_project, false, "", "", "", noViewer); }},
      {"scores history", AdminIcon::kHistory,
       [&] { return new CDlgScoreHistory(nullptr, &m_project, true, "", "", "", noViewer); }},
      {"score updates", AdminIcon::kScoreUpdates,
       [&] { return new CDlgAssessmentScoreHistory(nullptr, &m_project, "T07", "M", "T", 1, -1); }},
      {"models", AdminIcon::kModels, [&] { return new CDlgModelsAvailable(nullptr, &m_project, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wxDialog* dialog = c.make();
    const wxIconBundle& icons = dialog->GetIcons();
    EXPECT_GE(icons.GetIconCount(), 4u);
    for (const int size : {16, 32, 48}) {
      const wxIcon icon = icons.GetIconOfExactSize(size);
      ASSERT_TRUE(icon.IsOk()) << size;
      wxBitmap shown;
      shown.CopyFromIcon(icon);
      EXPECT_EQ(Pixels(shown), Pixels(DrawAdminIcon(c.icon, size))) << size;
    }
    dialog->Destroy();
  }
}

std::string AccessibleName(wxWindow* control) {
  AtkObject* accessible = gtk_widget_get_accessible(control->GetHandle());
  const char* name = accessible ? atk_object_get_name(accessible) : nullptr;
  return name ? name : "";
}

// The project dialog's two browse buttons and the user dialog's pick button
// show their pictures where they read "..."; each keeps its tip, and
// "..." stays the name a screen reader says.
TEST_F(DialogIconsTest, TheBrowseAndPickButtonsShowTheirPicturesAndKeepTipAndName) {
  auto* project = new CDlgProject(nullptr, nullptr, ProjectDlgMode::kCompact, m_tasks);
  project->Start();
  project->Show();
  const std::vector<CUserRecord> users;
  auto* user = new CDlgUser(nullptr, users, nullptr, UserDlgMode::kRegister, false, nullptr);
  user->Show();
  Pump(30);
  struct Case {
    wxWindow* dialog;
    int id;
    AdminIcon icon;
    const char* tip;
  };
  const Case cases[] = {
      {project, CDlgProject::kIdBrowse, AdminIcon::kBrowse, "Select existing Qel project file"},
      {project, CDlgProject::kIdBrowseNew, AdminIcon::kBrowse, "Select path of the new Qel project file"},
      {user, CDlgUser::kIdPick, AdminIcon::kPickUser, "Pick a user from the list of users"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* button = FindControl<wxBitmapButton>(c.dialog, c.id);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsShown());
    EXPECT_EQ(Pixels(button->GetBitmap()), Pixels(DrawAdminIcon(c.icon, kAdminButtonIconSize)));
    ASSERT_NE(button->GetToolTip(), nullptr);
    EXPECT_EQ(button->GetToolTip()->GetTip(), c.tip);
    EXPECT_EQ(AccessibleName(button), "...");
    // The picture stands whole in the button.
    EXPECT_GE(button->GetSize().x, kAdminButtonIconSize);
    EXPECT_GE(button->GetSize().y, kAdminButtonIconSize);
  }
  project->Destroy();
  user->Destroy();
}

}  // namespace
}  // namespace test

}  // namespace qel
