// The project dialog's rules without a window: the captions and texts of
// the eight modes, which fields each shows, every check of OK with its
// message, the same-file test by filesystem identity and the project
// information text.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "admin/ProjectForm.h"
#include "common/AtomicFile.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

using Mode = ProjectDlgMode;

// Validate receives this as its same-file test wherever the cases need no filesystem. Two paths
// then count as one file only when their texts match byte for byte, so "/a.qep" and "/A.qep" are
// different files.
bool TextsEqual(const std::string& a, const std::string& b) { return a == b; }

// One row of the caption table: the mode, whether someone is logged in, the name given to
// SetProjectName before Caption is read, and the exact caption expected.
struct CaptionCase {
  Mode mode;
  bool loggedIn;
  const char* name;
  const char* caption;
};

// The rows show how a caption is built. A non-empty name adds "Name: " in front of the mode's
// text, and an empty name adds nothing. Logging in adds "(21CFR part11)" to the Create caption
// only. The Convert caption carries that suffix whether or not anyone is logged in.
TEST(ProjectForm, CaptionsByModeNameAndLogin) {
  const CaptionCase cases[] = {
      {Mode::kProperties, false, "", "Select project to view it's properties"},
      {Mode::kProperties, false, "Study", "Study: Select project to view it's properties"},
      {Mode::kUsersList, false, "Study", "Study: Select project to view it's users list"},
      {Mode::kOpenBrowse, false, "", "Open existing project"},
      {Mode::kOpenPath, false, "Study", "Study: Open existing project"},
      {Mode::kCreate, false, "", "Create new project"},
      {Mode::kCreate, true, "", "Create new project (21CFR part11)"},
      {Mode::kCompact, false, "Study", "Study: Compact existing project"},
      {Mode::kPassword, false, "Study", "Study: Change password of existing project"},
      {Mode::kConvert, false, "", "Convert existing project to new version (21CFR part11)"},
      {Mode::kConvert, true, "Old", "Old: Convert existing project to new version (21CFR part11)"},
  };
  // Each row gets a fresh form with the third constructor argument true. The mode's number is
  // streamed on failure so that the broken row can be found.
  for (const CaptionCase& c : cases) {
    CProjectForm form(c.mode, c.loggedIn, true);
    form.SetProjectName(c.name);
    EXPECT_EQ(form.Caption(), c.caption) << static_cast<int>(c.mode);
  }
}

// SetPasswordRequired(true) replaces the text with the password request in the open and users-list
// modes. The password mode keeps its own two-line text, so the request does not take over every
// mode.
TEST(ProjectForm, InfoTextsAndThePasswordRequest) {
  CProjectForm open(Mode::kOpenPath, false, true);
  EXPECT_EQ(open.InfoText(), "You will open existing Qel project.\nThis project will be current working project.");
  open.SetPasswordRequired(true);
  EXPECT_EQ(open.InfoText(), "ENTER PROJECT's PASSWORD!");

  CProjectForm users(Mode::kUsersList, false, true);
  EXPECT_EQ(users.InfoText(), "The only CFR compliant Qel projects contain list of users.");
  users.SetPasswordRequired(true);
  EXPECT_EQ(users.InfoText(), "ENTER PROJECT's PASSWORD!");

  // Modes beyond opening keep their own texts while a password is asked.
  CProjectForm password(Mode::kPassword, false, true);
  password.SetPasswordRequired(true);
  EXPECT_EQ(password.InfoText(),
            "You can change password of Qel project.\nEnter old password, new password and confirm new password.");

  CProjectForm compact(Mode::kCompact, false, true);
  EXPECT_EQ(compact.InfoText(),
            "If you performed much deletions from this project then\n"
            "compacting will create new project file of decreased size and after that\n"
            "all data not deleted from old project will be copied to new compacted project.");
  CProjectForm convert(Mode::kConvert, true, true);
  EXPECT_EQ(convert.InfoText(),
            "This procedure will convert selected Qel project\ninto CFR compliant Qel project (21CFR part11).\n");
}

// Create's text depends on two constructor flags. Logged in, it gives the audited text. Logged out
// with the third argument true, it adds the line telling the user to log in. Logged out with that
// argument false, it gives the plain first line alone.
TEST(ProjectForm, CreatingTellsWhetherTheProjectWillBeAudited) {
  CProjectForm logged(Mode::kCreate, true, true);
  EXPECT_EQ(logged.InfoText(), "You will create new empty Qel project (21CFR part11).\n");
  CProjectForm nobody(Mode::kCreate, false, true);
  EXPECT_EQ(nobody.InfoText(),
            "You will create new empty Qel project.\nTo create CFR compliant project  (21CFR part11) you must login!");
  CProjectForm plainProgram(Mode::kCreate, false, false);
  EXPECT_EQ(plainProgram.InfoText(), "You will create new empty Qel project.\n");
}

// Per-mode visibility. Create shows neither the path nor the password, only the new path, new
// password and details. Properties shows the path and details but no OK. Compact and Convert show
// all four path and password fields.
TEST(ProjectForm, FieldsShownByMode) {
  struct Shown {
    Mode mode;
    bool path, password, newPath, newPassword, details, ok;
  };
  const Shown cases[] = {
      {Mode::kProperties, true, false, false, false, true, false},
      {Mode::kUsersList, true, true, false, false, false, true},
      {Mode::kOpenBrowse, true, true, false, false, false, true},
      {Mode::kOpenPath, true, true, false, false, false, true},
      {Mode::kCreate, false, false, true, true, true, true},
      {Mode::kCompact, true, true, true, true, false, true},
      {Mode::kPassword, true, true, false, true, false, true},
      {Mode::kConvert, true, true, true, true, false, true},
  };
  for (const Shown& c : cases) {
    CProjectForm form(c.mode, false, true);
    // Layout returns the visibility flags as a value, so each mode's flags are read once from a
    // fresh form.
    const CProjectFormLayout l = form.Layout();
    const int m = static_cast<int>(c.mode);
    EXPECT_EQ(l.path, c.path) << m;
    EXPECT_EQ(l.password, c.password) << m;
    EXPECT_EQ(l.newPath, c.newPath) << m;
    EXPECT_EQ(l.newPassword, c.newPassword) << m;
    EXPECT_EQ(l.details, c.details) << m;
    EXPECT_EQ(l.ok, c.ok) << m;
    // newPathLabelIsPath must be set for Create and for no other mode.
    EXPECT_EQ(l.newPathLabelIsPath, c.mode == Mode::kCreate) << m;
  }
}

// The same Properties form is driven through three states. With only a path, it shows no browse or
// detail buttons. While a password is required, it shows the password and OK and hides the
// details. After the password request is cleared and SetProperties runs, the details show
// read-only and Institute is copied from info.owner.
TEST(ProjectForm, PropertiesModeAsksForAPasswordAndShowsItsButtons) {
  CProjectForm form(Mode::kProperties, true, true);
  form.Fields().path = "/data/study.qep";
  EXPECT_FALSE(form.Layout().browsePath);  // a given project is not changed here
  EXPECT_FALSE(form.Layout().detailButtons);
  form.SetPasswordRequired(true);
  CProjectFormLayout l = form.Layout();
  EXPECT_TRUE(l.password && l.ok);
  EXPECT_FALSE(l.details);
  form.SetPasswordRequired(false);
  CProjectInfo info;
  info.versionText = "01.00";
  info.isCfr = true;
  info.owner = "Neurology";
  form.SetProjectName("study");
  // With these kind arguments and a logged-in form, the users button and testees history are
  // offered while scores history is not, as the checks below assert.
  form.SetProjectKind(true, true, false);
  form.SetProperties(info);
  l = form.Layout();
  EXPECT_EQ(form.Caption(), "Project study properties");
  EXPECT_EQ(form.Fields().institute, "Neurology");
  EXPECT_TRUE(l.details && l.detailsReadOnly && l.detailButtons && l.usersButton && l.testeesHistory);
  EXPECT_FALSE(l.scoresHistory || l.ok || l.password);

  // Outside 21 CFR mode the project's users are not offered.
  CProjectForm plainMode(Mode::kProperties, false, false);
  plainMode.Fields().path = "/data/study.qep";
  plainMode.SetProjectKind(true, true, true);
  plainMode.SetProperties(info);
  EXPECT_TRUE(plainMode.Layout().detailButtons);
  EXPECT_FALSE(plainMode.Layout().usersButton || plainMode.Layout().testeesHistory);
}

// Focus follows the fields. With path browsing offered and the path empty, focus is on the browse
// button; typing a path moves it to the password. SetBrowseOffered(true, false) enables only the
// path's browse button. Create starts on the new path's browse button.
TEST(ProjectForm, FocusAndBrowseButtons) {
  CProjectForm open(Mode::kOpenBrowse, false, true);
  open.SetBrowseOffered(true, false);
  EXPECT_EQ(open.Layout().focus, CProjectFormLayout::Focus::kBrowsePath);
  EXPECT_TRUE(open.Layout().browsePath && open.Layout().browsePathEnabled);
  EXPECT_FALSE(open.Layout().browseNewEnabled);
  open.Fields().path = "/p.qep";
  EXPECT_EQ(open.Layout().focus, CProjectFormLayout::Focus::kPassword);
  CProjectForm create(Mode::kCreate, false, true);
  EXPECT_EQ(create.Layout().focus, CProjectFormLayout::Focus::kBrowseNew);
}

// One OK attempt: the five typed texts and the exact text Validate returns, where an empty message
// means OK is accepted.
struct ValidationCase {
  Mode mode;
  const char* path;
  const char* password;
  const char* newPath;
  const char* newPassword;
  const char* confirmation;
  const char* message;  // empty: valid
};

// Messages stack in a fixed order. Each missing-path line ends in a newline, so Compact with
// nothing typed gets both lines. The self-copy and confirmation messages have no newline and run
// together, as in the Convert row. The password mode needs an old or a new password. Confirmation
// is compared only in modes that show the new password.
TEST(ProjectForm, EveryCheckOfOk) {
  const ValidationCase cases[] = {
      {Mode::kOpenBrowse, "", "", "", "", "", "Enter path of project file!\n"},
      {Mode::kOpenBrowse, "/a.qep", "", "", "", "", ""},
      // Fields a mode does not show are not checked.
      {Mode::kOpenPath, "/a.qep", "", "", "x", "y", ""},
      {Mode::kCreate, "", "", "", "", "", "Enter path of new project file!\n"},
      {Mode::kCreate, "", "", "/n.qep", "pw", "pW", "Wrong confirmation of new password!"},
      {Mode::kCreate, "", "", "/n.qep", "pw", "pw", ""},
      {Mode::kCompact, "", "", "", "", "", "Enter path of project file!\nEnter path of new project file!\n"},
      {Mode::kCompact, "/a.qep", "", "/a.qep", "", "", "Can't copy project to itself!"},
      {Mode::kCompact, "/a.qep", "", "/b.qep", "", "", ""},
      {Mode::kConvert, "/a.qep", "", "/A.qep", "", "", ""},  // different texts, different files
      {Mode::kConvert, "/a.qep", "", "/a.qep", "n", "",
       "Can't copy project to itself!Wrong confirmation of new password!"},
      {Mode::kPassword, "/a.qep", "", "", "", "", "Enter old and/or new password!"},
      {Mode::kPassword, "/a.qep", "", "", "new", "new", ""},
      {Mode::kPassword, "/a.qep", "old", "", "", "", ""},
      {Mode::kPassword, "", "", "", "a", "b", "Enter path of project file!\nWrong confirmation of new password!"},
  };
  for (const ValidationCase& c : cases) {
    // Every case uses a fresh logged-out form, so no field or earlier message carries over between
    // rows.
    CProjectForm form(c.mode, false, true);
    CProjectFormFields& f = form.Fields();
    f.path = c.path;
    f.password = c.password;
    f.newPath = c.newPath;
    f.newPassword = c.newPassword;
    f.confirmation = c.confirmation;
    // The same-file test is a parameter of Validate, which lets a case choose plain text equality
    // here or filesystem identity further down.
    EXPECT_EQ(form.Validate(TextsEqual), c.message) << static_cast<int>(c.mode) << " " << c.path << " " << c.newPath;
  }
}

// A new project keeps its department and comment in header rows of 255
// characters (counted as characters, not bytes); a longer text is told by
// its field's name and limit before anything is created. The read-only
// texts of the properties mode are not checked.
TEST(ProjectForm, ANewProjectsInstituteAndCommentAreCheckedAgainstTheirRows) {
  std::string accented;
  for (int i = 0; i < 255; ++i) accented += "\xC3\xA9";  // 255 characters, 510 bytes
  const std::string full(255, 'x');
  const std::string over(256, 'x');
  const std::string instituteTold = "'Department/Institute' holds at most 255 characters!\n";
  const std::string commentTold = "'Comment' holds at most 255 characters!\n";
  // full and accented both sit exactly at 255 characters and pass, while 256 fails. accented with
  // one more character is 256 characters and is refused. When both texts are too long, the
  // Institute line comes before the Comment line. In Properties mode the lengths are ignored.
  struct Case {
    Mode mode;
    std::string institute;
    std::string comment;
    std::string message;
  } cases[] = {
      {Mode::kCreate, full, full, ""},
      {Mode::kCreate, accented, accented, ""},
      {Mode::kCreate, over, "", instituteTold},
      {Mode::kCreate, "", std::string(300, 'c'), commentTold},
      {Mode::kCreate, accented + "\xC3\xA9", over, instituteTold + commentTold},
      {Mode::kProperties, over, over, ""},
  };
  for (const Case& c : cases) {
    CProjectForm form(c.mode, false, true);
    CProjectFormFields& f = form.Fields();
    // Both paths are filled so that, whichever mode shows them, a missing path cannot add a
    // message and only the length checks can speak.
    f.path = "/a.qep";
    f.newPath = "/n.qep";
    f.institute = c.institute;
    f.comment = c.comment;
    EXPECT_EQ(form.Validate(TextsEqual), c.message) << c.institute.size() << " " << c.comment.size();
  }
  // Told before the password's confirmation, each on its own line.
  CProjectForm form(Mode::kCreate, false, true);
  form.Fields().newPath = "/n.qep";
  form.Fields().comment = over;
  form.Fields().newPassword = "a";
  // newPassword is "a" and the confirmation is left untouched, so the length line comes first,
  // followed by the confirmation message with no trailing newline.
  EXPECT_EQ(form.Validate(TextsEqual), commentTold + "Wrong confirmation of new password!");
}

// IsSameFile treats a symbolic link, a path through sub/.., and a hard link as the original file.
// A differently cased name that does not exist is another file, and so is an empty path. Two
// spellings of a file that does not exist yet still match.
TEST(ProjectForm, TheSameFileIsKnownByItsIdentity) {
  TempFolder folder;
  const std::string a = folder.File("study.qep");
  std::ofstream(a) << "x";
  const std::string link = folder.File("alias.qep");
  // ASSERT ends the test if the link, folder or hard link cannot be made, since the identity
  // checks below depend on them.
  ASSERT_EQ(::symlink(a.c_str(), link.c_str()), 0);
  ASSERT_EQ(::mkdir(folder.File("sub").c_str(), 0700), 0);
  const std::string dotted = folder.File("sub/../study.qep");
  const std::string hard = folder.File("hard.qep");
  ASSERT_EQ(::link(a.c_str(), hard.c_str()), 0);
  EXPECT_TRUE(IsSameFile(a, link));
  EXPECT_TRUE(IsSameFile(a, dotted));
  EXPECT_TRUE(IsSameFile(a, hard));
  EXPECT_FALSE(IsSameFile(a, folder.File("STUDY.qep")));  // another name on a case-keeping filesystem
  EXPECT_TRUE(IsSameFile(folder.File("new.qep"), folder.File("sub/../new.qep")));  // not there yet
  EXPECT_FALSE(IsSameFile(a, ""));

  // Given IsSameFile, Validate refuses to compact a project into a symbolic link that points back
  // to the source.
  CProjectForm form(Mode::kCompact, false, true);
  form.Fields().path = a;
  form.Fields().newPath = link;
  EXPECT_EQ(form.Validate(IsSameFile), "Can't copy project to itself!");
}

// A new file never takes the place of a file the program holds (the
// project that is open, the users list, the norms file): OK says so in
// words before any question of replacing it.
TEST(ProjectForm, ANewFileNeverTakesThePlaceOfAFileInUse) {
  // The second predicate of Validate tells what a path is in use as. Here it names one open
  // project and one users list; every other path is kNone.
  const auto inUse = [](const std::string& path) {
    if (path == "/d/clinic1.qep") return FileInUse::kProject;
    if (path == "/u/Qel.qeu") return FileInUse::kUsersList;
    return FileInUse::kNone;
  };
  struct Case {
    Mode mode;
    const char* path;
    const char* newPath;
    const char* message;
  };
  // The refusal quotes the path and names what the file is in use as. Its second line follows the
  // mode: new, compacted or converted project. Copying into itself gives only the self-copy
  // message. Password and OpenPath never consult the predicate, even on the open project's path.
  const Case cases[] = {
      {Mode::kCreate, "", "/d/clinic1.qep",
       "File \"/d/clinic1.qep\" is the project that is open.\n"
       "A new project cannot take its place: choose another file.\n"},
      {Mode::kCreate, "", "/u/Qel.qeu",
       "File \"/u/Qel.qeu\" is the workstation users list.\n"
       "A new project cannot take its place: choose another file.\n"},
      {Mode::kCompact, "/d/old.qep", "/d/clinic1.qep",
       "File \"/d/clinic1.qep\" is the project that is open.\n"
       "A compacted project cannot take its place: choose another file.\n"},
      {Mode::kConvert, "/d/old.qep", "/d/clinic1.qep",
       "File \"/d/clinic1.qep\" is the project that is open.\n"
       "A converted project cannot take its place: choose another file.\n"},
      // Into itself is told once, as before.
      {Mode::kCompact, "/d/clinic1.qep", "/d/clinic1.qep", "Can't copy project to itself!"},
      {Mode::kCreate, "", "/d/clinic2.qep", ""},
      // Modes that make no new file are not asked.
      {Mode::kPassword, "/d/clinic1.qep", "", "Enter old and/or new password!"},
      {Mode::kOpenPath, "/d/clinic1.qep", "", ""},
  };
  for (const Case& c : cases) {
    // The forms here are built logged in, unlike the earlier validation loops.
    CProjectForm form(c.mode, true, true);
    form.Fields().path = c.path;
    form.Fields().newPath = c.newPath;
    EXPECT_EQ(form.Validate(TextsEqual, inUse), c.message) << static_cast<int>(c.mode) << " " << c.newPath;
  }
}

// With versionText left unset, the summary shows version 3.00 and Users as <Unknown>, while the
// testee count of 2 still shows. An audited project adds ", CFR compliant" and the creation date,
// time and user. A plain project with versionText set shows Users as 0.
TEST(ProjectForm, PropertiesText) {
  CProjectInfo none;
  none.testees = 2;
  EXPECT_EQ(ProjectPropertiesText(none),
            "Version: 3.00\n Created: <Unknown>\n User: <Unknown>\nTestees: 2, Models: 0, Tasks: 0, Scores: 0, Users: "
            "<Unknown>");
  CProjectInfo cfr;
  cfr.versionText = "01.00";
  cfr.versionNumber = 1;  // the audited format counts from 1
  cfr.isCfr = true;
  cfr.creationDate = "2026-12-11";
  cfr.creationTime = "10:15:00";
  cfr.creationUser = "ann";
  cfr.testees = 3;
  cfr.models = 1;
  cfr.tasks = 4;
  cfr.scores = 5;
  cfr.users = 2;
  EXPECT_EQ(
      ProjectPropertiesText(cfr),
      "Version: 01.00, CFR compliant\n Created: 2026-12-11 10:15:00\n User: ann\nTestees: 3, Models: 1, Tasks: 4, "
      "Scores: 5, Users: 2");
  CProjectInfo plain;
  plain.versionText = "04.00";
  plain.versionNumber = 4;  // a plain file, whatever its number says
  EXPECT_EQ(
      ProjectPropertiesText(plain),
      "Version: 04.00\n Created: <Unknown>\n User: <Unknown>\nTestees: 0, Models: 0, Tasks: 0, Scores: 0, Users: 0");
}

// The text of "Details": every fact on its own line, what is not known said
// so, and the kept changes only for an audited project.
TEST(ProjectForm, DetailsText) {
  // Default information gives one line per fact, with <Unknown>, "none" or "plain, version 3.00",
  // and ends at Scores. The audited case adds " bytes" to the size and "by" with the user to the
  // creation line. After Scores it adds a Users line and the two kept-change lines.
  CProjectInfo none;
  EXPECT_EQ(ProjectDetailsText(none),
            "File: <Unknown>\nSize: <Unknown>\nLast written: <Unknown>\nPassword: none\nFormat: plain, version "
            "3.00\nCreated: <Unknown>\nDepartment/Institute: \nComment: \nTestees: 0\nTestee codes: 0\nModels: "
            "0\nTasks: 0\nScores: 0\n");
  CProjectInfo cfr;
  cfr.path = "/data/Study.qep";
  cfr.fileSize = 40960;
  cfr.lastWritten = "2026.12.11 10:20:00";
  cfr.passwordProtected = true;
  cfr.isCfr = true;
  cfr.versionText = "01.00";
  cfr.creationDate = "2026-12-11";
  cfr.creationTime = "10:15:00";
  cfr.creationUser = "ann";
  cfr.owner = "Neurology";
  cfr.comment = "first study";
  cfr.testees = 3;
  cfr.testeeCodes = 2;
  cfr.models = 1;
  cfr.tasks = 4;
  cfr.scores = 5;
  cfr.users = 2;
  cfr.testeeChanges = 6;
  cfr.scoreChanges = 7;
  EXPECT_EQ(ProjectDetailsText(cfr),
            "File: /data/Study.qep\nSize: 40960 bytes\nLast written: 2026.12.11 10:20:00\nPassword: protected\n"
            "Format: audited (21CFR part11), version 01.00\nCreated: 2026-12-11 10:15:00 by ann\n"
            "Department/Institute: Neurology\nComment: first study\nTestees: 3\nTestee codes: 2\nModels: 1\n"
            "Tasks: 4\nScores: 5\nUsers: 2\nKept changes of testees: 6\nKept changes of scores: 7\n");
  // The details caption puts the given name between "Project" and "details".
  EXPECT_EQ(ProjectDetailsCaption("Study"), "Project Study details");
}

// A typed new file path gets the extension of project files when its name
// has none, as the file chooser gives it.
TEST(ProjectForm, ATypedNewPathWithoutExtensionGetsTheProjectExtension) {
  struct Case {
    const char* typed;
    const char* path;
  };
  // The extension is added only when the last path part has no dot. A dot in a folder name does
  // not count, and a name starting with a dot, such as ".hidden", still gets one. An empty text
  // and a path ending in a slash are left as typed.
  const Case cases[] = {
      {"/data/Study", "/data/Study.qep"},
      {"Study", "Study.qep"},
      {"/data/Study.qep", "/data/Study.qep"},
      {"/data/clinic-notes.txt", "/data/clinic-notes.txt"},
      {"/data/2024.study/Study", "/data/2024.study/Study.qep"},
      {"/data/.hidden", "/data/.hidden.qep"},
      {"", ""},
      {"/data/", "/data/"},
  };
  for (const Case& c : cases) EXPECT_EQ(NewProjectFilePath(c.typed), c.path) << c.typed;
  // The replace question quotes the full path, extension included.
  EXPECT_EQ(ReplaceFileQuestion("/data/Study.qep"),
            "File \"/data/Study.qep\" already exists. Do you want to replace it?");
}

// OK asks before a new file replaces one in every mode that writes a new
// file, unless the file chooser asked about that very path.
TEST(ProjectForm, OkAsksBeforeANewFileReplacesOneUnlessTheChooserDid) {
  // Only "/data/Study.qep" exists as far as these checks are concerned.
  const auto stands = [](const std::string& path) { return path == "/data/Study.qep"; };
  // Every mode number below kProjectDlgModeCount is tried. Only Create, Compact and Convert write
  // a new file. Only those modes get the extension from CompleteNewPath and ask before replacing
  // the existing file. Once SetConfirmedNewPath records that same path, no question is asked.
  // "/data/Other.qep" does not exist, so it is never asked about.
  for (int m = 0; m < kProjectDlgModeCount; ++m) {
    const Mode mode = static_cast<Mode>(m);
    SCOPED_TRACE(m);
    const bool writes = mode == Mode::kCreate || mode == Mode::kCompact || mode == Mode::kConvert;
    CProjectForm form(mode, true, true);
    EXPECT_EQ(form.WritesNewFile(), writes);
    form.Fields().newPath = "/data/Study";
    form.CompleteNewPath();
    EXPECT_EQ(form.Fields().newPath, writes ? "/data/Study.qep" : "/data/Study");
    form.Fields().newPath = "/data/Study.qep";
    EXPECT_EQ(form.MustAskToReplace(stands), writes);
    form.SetConfirmedNewPath("/data/Study.qep");
    EXPECT_FALSE(form.MustAskToReplace(stands));
    form.Fields().newPath = "/data/Other.qep";
    EXPECT_FALSE(form.MustAskToReplace(stands));
  }
}

}  // namespace
}  // namespace test

}  // namespace qel
