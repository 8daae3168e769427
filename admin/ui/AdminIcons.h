// The administration dialogs' own icons, drawn by the program: each
// dialog's window icon (a testee, a group of testees, a testee code's tag,
// a project's file drum, a user with a key, the users, the models, the
// assessments, the scores, and the histories as those with a clock) and
// the pictures of the browse button (an open folder) and of the user
// dialog's pick button (a list of users). Each is drawn at the size asked
// for; the numbers are the icons' resource numbers.
#pragma once

#include <wx/bitmap.h>
#include <wx/bmpbuttn.h>
#include <wx/iconbndl.h>

namespace qel {

enum class AdminIcon : int {
  kTestee = 164,
  kBrowse = 184,
  kProject = 189,
  kTestees = 31235,
  kScores = 31236,
  kModels = 31238,
  kTesteeCode = 31247,
  kUser = 31321,
  kPickUser = 31340,
  kUsers = 31347,
  kTesteesHistory = 31349,
  kHistory = 31350,
  kScoreUpdates = 31352,
  kTesteeUpdates = 31353,
  kAssessments = 31357,
};

constexpr int kAdminButtonIconSize = 16;

wxBitmap DrawAdminIcon(AdminIcon icon, int size);
// The icon as a window's icon, at the sizes a window manager asks for.
wxIconBundle AdminWindowIcons(AdminIcon icon);

// A button that shows the icon where a text stood; name is the text it
// had, which stays its accessible name (what a screen reader says).
wxBitmapButton* NewIconButton(wxWindow* parent, int id, AdminIcon icon, const char* name);

}  // namespace qel
