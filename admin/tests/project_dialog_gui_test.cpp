// The project dialog under the X server on real project files: creating a
// CFR project with a password, opening it with no, a wrong and the right
// password, converting a plain copy, compacting, changing the password and
// reading the properties; each file is read back with the sqlcipher and
// sqlite3 shells.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "admin/tests/AdminOperator.h"
#include "admin/ui/DlgProject.h"
#include "admin/ui/DlgUser.h"
#include "admin/ui/DlgUsers.h"
#include "common/AtomicFile.h"
#include "project/QelProject.h"
#include "project/TaskAvailability.h"
#include "project/TesteeInfo.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/gui/ModalDrive.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"

namespace qel {

namespace test {
namespace {

// Passed to every project and dialog in these tests; it answers true for any library name, the
// empty one included, so task availability never affects an outcome.
class AllTasksLoaded final : public ITaskAvailability {
 public:
  bool IsTaskLibraryLoaded(const std::string&) const override { return true; }
};

// status stays -1 when popen fails. Otherwise it holds pclose's wait status, which is 0 only for a
// shell that exited with 0. output gathers standard output and error together.
struct ShellResult {
  int status = -1;
  std::string output;
};

// Runs the script through a database shell ("sqlcipher" or "sqlite3") on the file.
ShellResult Shell(const TempFolder& folder, const char* tool, const std::string& file, const std::string& script) {
  // The script goes through a file and a redirection rather than an argument, so multi-line
  // scripts and dot commands such as .dump work; each call overwrites the same script.sql.
  const std::string scriptFile = folder.File("script.sql");
  // The temporary stream is flushed and closed at the end of this statement, before popen starts
  // the shell. The trailing newline ends the last line of the script.
  std::ofstream(scriptFile) << script << "\n";
  // Error text is redirected into the output, so failures such as "not a database" can be searched
  // for in output.
  const std::string command = std::string(tool) + " '" + file + "' < '" + scriptFile + "' 2>&1";
  ShellResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  // The shell's output is read in 512-byte chunks until fread returns 0 at end of stream; status
  // is set only after that, from pclose.
  char buffer[512];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  result.status = ::pclose(pipe);
  return result;
}

std::string Keyed(const std::string& key, const std::string& sql) {
  return key.empty() ? sql : "PRAGMA key='" + key + "';\n" + sql;
}

// A failed stat gives -1, so a missing file compares smaller than any real file.
off_t FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// The value is set directly with SetValue instead of keystrokes. The ASSERT only returns from this
// helper; the failure is recorded with the control id and the test goes on.
void Type(wxWindow* dialog, int id, const std::string& text) {
  auto* edit = FindControl<wxTextCtrl>(dialog, id);
  ASSERT_NE(edit, nullptr) << id;
  edit->SetValue(wxString::FromUTF8(text));
}

// A button event is sent straight to the control, with no mouse or keyboard, then Pump runs so the
// handler's prompts or closing are visible to the next checks.
void Press(wxWindow* dialog, int id) {
  wxWindow* button = dialog->FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  SendControlEvent(button, wxEVT_BUTTON, 0);
  Pump(20);
}

// The whole file is read as binary. A missing file gives an empty string, so a case with no file
// compares equal only while the path stays absent.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every recorded prompt is searched for the substring, so the check holds even when other prompts
// came after the one wanted.
bool AnyShown(const PromptRecorder& messages, const std::string& part) {
  for (const std::string& text : messages.ShownTexts()) {
    if (text.find(part) != std::string::npos) return true;
  }
  return false;
}

// Each test gets its own temp folder, prompt recorder and user record. m_dialog is the single
// project dialog currently open, or null.
class ProjectDialogTest : public testing::Test {
 protected:
  // Ann is only the candidate user; nothing is logged in until LogIn, and being logged in is what
  // makes the dialog create audited (21CFR) projects.
  void SetUp() override {
    m_user.m_id = "ann";
    m_user.m_firstName = "Ann";
    m_user.m_surname = "Smith";
    m_user.SetPassword("annpw");
  }
  // The logged user is static state shared across tests, so it is cleared here; otherwise the next
  // test would start logged in with a pointer into a destroyed fixture.
  void TearDown() override {
    CloseDialog();
    CQelProject::SetLoggedUser(nullptr);
  }
  // The address of m_user is stored, so the logged state is valid only while this fixture lives.
  void LogIn() { CQelProject::SetLoggedUser(&m_user); }
  // wx windows are destroyed through Destroy, not delete, and the pump lets that happen. The null
  // check makes a second call harmless.
  void CloseDialog() {
    if (m_dialog) m_dialog->Destroy();
    m_dialog = nullptr;
    Pump(10);
  }
  // The dialog on the project in the mode; shown when it needs the operator.
  int Open(ProjectDlgMode mode, CQelProject* project) {
    // Only one project dialog exists at a time; the previous one is destroyed first.
    CloseDialog();
    m_dialog = new CDlgProject(nullptr, project, mode, m_tasks);
    // Start returns 0 when the dialog needs the operator, and only then is it shown. Otherwise it
    // returns a result at once, as wxID_OK for a stored password or wxID_CANCEL for a missing
    // file.
    const int started = m_dialog->Start();
    if (started == 0) m_dialog->Show();
    Pump(30);
    return started;
  }
  // True only if the dialog hid itself with OK. A dialog still shown, or closed with another code,
  // counts as not ended.
  bool Ended() const { return !m_dialog->IsShown() && m_dialog->GetReturnCode() == wxID_OK; }
  // The dialog's info label as UTF-8; tests compare it whole or by prefix.
  std::string Info() const { return m_dialog->FindWindow(CDlgProject::kIdInfo)->GetLabel().utf8_string(); }

  // A plain project with testees, made by the project object.
  std::string MakePlainProject(const std::string& name, int testees) {
    // Arguments are path, institute "Neurology", comment "pilot" and an empty password. Callers
    // make it while no user is logged in, as the case loop does by logging out around it.
    const std::string path = m_folder.File(name);
    EXPECT_TRUE(CQelProject::CreateProject(path, "Neurology", "pilot", "", true, false));
    CQelProject project(m_tasks);
    EXPECT_TRUE(project.Open(path, false, false));
    // Testee ids T0 to T(n-1) with birth dates January 1+i, so every row differs. The apostrophe
    // in O'Neil later shows up escaped as O''Neil in a .dump.
    for (int i = 0; i < testees; ++i) {
      CTesteeInfo testee;
      testee.m_testee = "T" + std::to_string(i);
      testee.m_code = "Default";
      testee.m_firstName = "First";
      testee.m_surname = "O'Neil";
      testee.m_dateBirth = QelDateTime::FromDate(1980, 1, 1 + i, 0, 0);
      testee.m_comment = "pilot";
      // On failure the last prompt shown is printed, which usually says why the write was refused.
      EXPECT_TRUE(project.WriteTestee(testee, m_user, nullptr, false, false))
          << (m_messages.ShownTexts().empty() ? std::string() : m_messages.ShownTexts().back());
    }
    return path;
  }

  // Every file a test makes lives in this folder, including the shell's script.sql.
  TempFolder m_folder;
  AllTasksLoaded m_tasks;
  CUserRecord m_user;
  PromptRecorder m_messages;
  // Owned by wx, not by the fixture; released through CloseDialog.
  CDlgProject* m_dialog = nullptr;
};

// Logged in, so create mode offers the audited format.
TEST_F(ProjectDialogTest, CreatesACfrProjectWithAPasswordAndOpensItOnlyWithThatPassword) {
  LogIn();
  const std::string path = m_folder.File("audited.qep");
  CQelProject working(m_tasks);
  // Returns 0: create mode always needs the operator.
  ASSERT_EQ(Open(ProjectDlgMode::kCreate, &working), 0);
  EXPECT_EQ(m_dialog->GetTitle(), "Create new project (21CFR part11)");
  EXPECT_EQ(Info(), "You will create new empty Qel project (21CFR part11).\n");
  // In create mode the existing-path field is hidden; only the new-path field is used.
  EXPECT_FALSE(m_dialog->FindWindow(CDlgProject::kIdPath)->IsShown());
  EXPECT_EQ(m_dialog->FindWindow(CDlgProject::kIdNewPathLabel)->GetLabel(), "File path");
  // OK with an empty new path shows a prompt and keeps the dialog.
  Press(m_dialog, wxID_OK);
  EXPECT_EQ(m_messages.ShownTexts().back(), "Enter path of new project file!\n");
  Type(m_dialog, CDlgProject::kIdNewPath, path);
  Type(m_dialog, CDlgProject::kIdNewPassword, "s3cret");
  // The confirmation differs only in the case of its last letter, so the comparison is case
  // sensitive; the file must not exist afterwards.
  Type(m_dialog, CDlgProject::kIdConfirmation, "s3creT");
  Type(m_dialog, CDlgProject::kIdInstitute, "Neurology");
  Press(m_dialog, wxID_OK);
  EXPECT_EQ(m_messages.ShownTexts().back(), "Wrong confirmation of new password!");
  EXPECT_EQ(m_messages.Shown().back().style & kPromptIconStop, kPromptIconStop);
  EXPECT_TRUE(m_dialog->IsShown());
  EXPECT_NE(::access(path.c_str(), F_OK), 0);
  Type(m_dialog, CDlgProject::kIdConfirmation, "s3cret");
  Press(m_dialog, wxID_OK);
  EXPECT_TRUE(Ended());
  // That makes three prompts in total so far, which the count check further down relies on.
  EXPECT_EQ(m_messages.ShownTexts().back(), "Project (CFR compliant)\n\"" + path + "\"\nsuccesfully created!");

  // Only the key reads the file, in any program.
  const ShellResult keyed = Shell(m_folder, "sqlcipher", path,
                                  Keyed("s3cret", "SELECT name FROM sqlite_master WHERE name='StringsProject';"));
  // StringsProject exists only in the audited format (the plain test below finds none), so finding
  // it with the key proves both the encryption key and the format.
  EXPECT_EQ(keyed.status, 0) << keyed.output;
  EXPECT_EQ(keyed.output, "StringsProject\n");
  // Plain sqlite3 cannot read the encrypted header and reports "not a database".
  const ShellResult bare = Shell(m_folder, "sqlite3", path, "SELECT count(*) FROM sqlite_master;");
  EXPECT_NE(bare.output.find("not a database"), std::string::npos) << bare.output;
  // A key differing by one letter's case fails the same way as no key.
  const ShellResult wrong = Shell(m_folder, "sqlcipher", path, Keyed("s3creT", "SELECT count(*) FROM sqlite_master;"));
  EXPECT_NE(wrong.output.find("not a database"), std::string::npos) << wrong.output;

  // Opening the stored path without its password asks for it.
  working.SetPath(path.c_str());
  // Clearing the stored password forces the dialog to ask for it.
  working.SetPassword("");
  ASSERT_EQ(Open(ProjectDlgMode::kOpenPath, &working), 0);
  EXPECT_EQ(Info(), "ENTER PROJECT's PASSWORD!");
  EXPECT_TRUE(m_dialog->FindWindow(CDlgProject::kIdPassword)->IsShown());
  // Still the three prompts from creation: the dialog's first, silent attempt without a password
  // added none.
  EXPECT_TRUE(m_messages.ShownTexts().size() == 3u);  // the silent first try shows nothing
  Type(m_dialog, CDlgProject::kIdPassword, "wrong");
  Press(m_dialog, wxID_OK);
  // A wrong password is reported with a \r\n line break and the dialog stays; the project is not
  // opened.
  EXPECT_EQ(m_messages.ShownTexts().back(), "Project \"" + path + "\"\r\nINVALID PASSWORD!");
  EXPECT_TRUE(m_dialog->IsShown());
  EXPECT_FALSE(working.IsOpenCfr());
  Type(m_dialog, CDlgProject::kIdPassword, "s3cret");
  Press(m_dialog, wxID_OK);
  EXPECT_TRUE(Ended());
  EXPECT_TRUE(working.IsOpenCfr());
  // The owner comes from the institute typed at creation, the creation user from the login.
  EXPECT_EQ(working.GetOwner(), "Neurology");
  EXPECT_EQ(working.GetCreationUser(), "ann");

  // With the password stored the path opens at once, without a window.
  EXPECT_EQ(Open(ProjectDlgMode::kOpenPath, &working), wxID_OK);
  EXPECT_FALSE(m_dialog->IsShown());
}

// OK in the open mode on a protected project without its password: the
// first try is silent and the dialog asks for the password itself; a wrong
// password then is told, the right one opens the project. The properties
// mode, browsing to the file, asks the same way. Typed and clicked as the
// operator does it.
TEST_F(ProjectDialogTest, TheFirstTryOnAProtectedProjectAsksForItsPasswordWithoutAStopBox) {
  // Real input is sent through the display; the test stops here if the operator is not usable.
  Operator op;
  ASSERT_TRUE(op.Ok());
  const std::string path = m_folder.File("locked.qep");
  // A protected project with password "k3y" and no comment.
  ASSERT_TRUE(CQelProject::CreateProject(path, "Neurology", "", "k3y", true, false));
  CQelProject working(m_tasks);
  ASSERT_EQ(Open(ProjectDlgMode::kOpenBrowse, &working), 0);
  // Later prompt counts are measured from here, so only prompts caused by this test's clicks
  // count.
  const size_t before = m_messages.Shown().size();
  op.Focus(m_dialog);
  op.Click(m_dialog->FindWindow(CDlgProject::kIdPath));
  op.Type(path);
  op.Click(m_dialog->FindWindow(wxID_OK));
  // Waits for either outcome, so a stop box ends the wait as early as the password request would.
  ASSERT_TRUE(PumpUntil([&] { return Info() == "ENTER PROJECT's PASSWORD!" || m_messages.Shown().size() > before; }));
  EXPECT_EQ(m_messages.ShownTexts().size(), before) << m_messages.ShownTexts().back();
  EXPECT_EQ(Info(), "ENTER PROJECT's PASSWORD!");
  EXPECT_TRUE(m_dialog->IsShown());
  EXPECT_TRUE(m_dialog->FindWindow(CDlgProject::kIdPassword)->IsShown());

  // Asked for it, a wrong password is told; the right one opens the project.
  auto typePassword = [&](const char* password) {
    // Click, select all with Ctrl+A and type, so the new text replaces any earlier password. The
    // wait is needed because real keystrokes arrive asynchronously; OK is clicked only once the
    // field holds exactly the text.
    op.Click(m_dialog->FindWindow(CDlgProject::kIdPassword));
    op.PressWith("Control_L", "a");
    op.Type(password);
    ASSERT_TRUE(
        PumpUntil([&] { return FindControl<wxTextCtrl>(m_dialog, CDlgProject::kIdPassword)->GetValue() == password; }));
    op.Click(m_dialog->FindWindow(wxID_OK));
  };
  typePassword("wrong");
  // The wrong password is the first prompt since before.
  ASSERT_TRUE(PumpUntil([&] { return m_messages.Shown().size() > before; }));
  EXPECT_EQ(m_messages.ShownTexts().back(), "Project \"" + path + "\"\r\nINVALID PASSWORD!");
  EXPECT_TRUE(m_dialog->IsShown());
  typePassword("k3y");
  ASSERT_TRUE(PumpUntil([&] { return Ended(); }));
  EXPECT_EQ(working.GetPath(), path);
  // Exactly one prompt across both tries: the INVALID PASSWORD box. A successful open shows none.
  EXPECT_EQ(m_messages.Shown().size(), before + 1);

  // The properties of the file chosen with the browse button: asked for the
  // password, no box.
  ASSERT_EQ(Open(ProjectDlgMode::kProperties, nullptr), 0);
  // The chooser is replaced so no native file dialog opens; it always returns the locked file. The
  // project is null in this mode.
  m_dialog->SetFileChooser([&](wxWindow*, bool, const std::string&) { return path; });
  op.Focus(m_dialog);
  op.Click(m_dialog->FindWindow(CDlgProject::kIdBrowse));
  ASSERT_TRUE(
      PumpUntil([&] { return Info() == "ENTER PROJECT's PASSWORD!" || m_messages.Shown().size() > before + 1; }));
  // Still one prompt: the browse led to the password request, not to a stop box.
  EXPECT_EQ(m_messages.Shown().size(), before + 1);
  EXPECT_EQ(Info(), "ENTER PROJECT's PASSWORD!");
}

// Return in a field presses OK, as in the user dialog: the file chosen
// with "..." names the caption, the password typed and Return open the
// project. In the comment, Return starts a new line.
TEST_F(ProjectDialogTest, ReturnPressesOkAndTheChosenFileNamesTheCaption) {
  // Needs the real operator, since Return must arrive as a key press.
  Operator op;
  ASSERT_TRUE(op.Ok());
  const std::string path = m_folder.File("locked.qep");
  ASSERT_TRUE(CQelProject::CreateProject(path, "Neurology", "", "k3y", true, false));
  CQelProject working(m_tasks);
  ASSERT_EQ(Open(ProjectDlgMode::kOpenBrowse, &working), 0);
  // The chooser returns the locked file, so browsing fills the path without a native dialog.
  m_dialog->SetFileChooser([&](wxWindow*, bool, const std::string&) { return path; });
  op.Focus(m_dialog);
  op.Click(m_dialog->FindWindow(CDlgProject::kIdBrowse));
  // The caption is prefixed with the file's stem, "locked" from locked.qep.
  ASSERT_TRUE(PumpUntil([&] { return m_dialog->GetTitle() == "locked: Open existing project"; }))
      << m_dialog->GetTitle();
  // The focus is in the password field: typed, then Return.
  op.Type("wrong");
  // Browsing put the focus in the password field, so typing needs no click; the wait covers
  // asynchronous keystrokes.
  ASSERT_TRUE(
      PumpUntil([&] { return FindControl<wxTextCtrl>(m_dialog, CDlgProject::kIdPassword)->GetValue() == "wrong"; }));
  op.Press("Return");
  // Return tried the wrong password, and the dialog went back to asking for it.
  ASSERT_TRUE(PumpUntil([&] { return Info() == "ENTER PROJECT's PASSWORD!"; })) << "Return tried the password";
  EXPECT_TRUE(m_dialog->IsShown());
  op.Click(m_dialog->FindWindow(CDlgProject::kIdPassword));
  op.PressWith("Control_L", "a");
  op.Type("k3y");
  ASSERT_TRUE(
      PumpUntil([&] { return FindControl<wxTextCtrl>(m_dialog, CDlgProject::kIdPassword)->GetValue() == "k3y"; }));
  // This time Return opens the project and ends the dialog.
  op.Press("Return");
  ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << "Return opened the project";
  EXPECT_EQ(working.GetPath(), path);
  EXPECT_TRUE(working.IsOpen());

  // Creating: Return in the comment is a new line of it, not OK.
  ASSERT_EQ(Open(ProjectDlgMode::kCreate, &working), 0);
  // The same working project, now open, is handed to create mode.
  op.Focus(m_dialog);
  op.Click(m_dialog->FindWindow(CDlgProject::kIdComment));
  op.Type("a");
  op.Press("Return");
  op.Type("b");
  ASSERT_TRUE(
      PumpUntil([&] { return FindControl<wxTextCtrl>(m_dialog, CDlgProject::kIdComment)->GetValue() == "a\nb"; }));
  EXPECT_TRUE(m_dialog->IsShown());
}

// Project > New with a department and a comment of 300 characters typed:
// OK says which field holds at most how many characters and creates
// nothing; texts of 255 characters are created and read back from the
// file as typed, in either format.
TEST_F(ProjectDialogTest, ANewProjectTakesTextsAsLongAsItsRowsAndSaysWhichFieldIsTooLong) {
  // Every round types through the operator, so fields get real keystrokes.
  Operator op;
  ASSERT_TRUE(op.Ok());
  // Plain first, while logged out; the audited round logs in, and the login then stays for the
  // rest of the test.
  for (const bool audited : {false, true}) {
    SCOPED_TRACE(audited ? "audited" : "plain");
    if (audited) LogIn();
    const std::string path = m_folder.File(audited ? "long_audited.qep" : "long_plain.qep");
    CQelProject working(m_tasks);
    ASSERT_EQ(Open(ProjectDlgMode::kCreate, &working), 0);
    op.Focus(m_dialog);
    // Select-all then type replaces the field's text. The wait compares UTF-8 text, since
    // keystrokes arrive asynchronously; an ASSERT here returns only from the lambda.
    auto typeInto = [&](int id, const std::string& text) {
      op.Click(m_dialog->FindWindow(id));
      op.PressWith("Control_L", "a");
      op.Type(text);
      ASSERT_TRUE(PumpUntil([&] { return FindControl<wxTextCtrl>(m_dialog, id)->GetValue().utf8_string() == text; }))
          << id;
    };
    typeInto(CDlgProject::kIdNewPath, path);
    // 300 characters, over the 255-character limit of both fields.
    typeInto(CDlgProject::kIdInstitute, std::string(300, 'i'));
    typeInto(CDlgProject::kIdComment, std::string(300, 'c'));
    const size_t told = m_messages.Shown().size();
    // Return in the one-line institute field presses OK, as the Return test shows.
    op.Click(m_dialog->FindWindow(CDlgProject::kIdInstitute));
    op.Press("Return");
    ASSERT_TRUE(PumpUntil([&] { return m_messages.Shown().size() > told; }));
    // Both fields that are too long are reported in one prompt, one line each, institute first.
    EXPECT_EQ(m_messages.ShownTexts().back(),
              "'Department/Institute' holds at most 255 characters!\n'Comment' holds at most 255 characters!\n");
    EXPECT_TRUE(m_dialog->IsShown());
    EXPECT_NE(::access(path.c_str(), F_OK), 0) << "nothing is created";

    // 25 characters of prefix plus 230 'n' make exactly 255, the largest length accepted.
    const std::string institute = "Dept. of Neuropsychology " + std::string(230, 'n');
    // 254 'c' plus "!" is 255; the final "!" shows no character was cut off.
    const std::string comment = std::string(254, 'c') + "!";
    typeInto(CDlgProject::kIdInstitute, institute);
    typeInto(CDlgProject::kIdComment, comment);
    op.Click(m_dialog->FindWindow(wxID_OK));
    ASSERT_TRUE(PumpUntil([&] { return Ended(); })) << m_messages.ShownTexts().back();
    // Audited files keep the texts in StringsProject.String1 under Institute and Comment; plain
    // ones in Owner.Text under User and Comment. Descending order puts Institute or User before
    // Comment, so both formats give institute then comment.
    const std::string sql = audited ? "SELECT String1 FROM StringsProject WHERE CodeString IN ('Institute', 'Comment') "
                                      "ORDER BY CodeString DESC;"
                                    : "SELECT Text FROM Owner WHERE Code IN ('User', 'Comment') ORDER BY Code DESC;";
    // The audited file was made without a password, so sqlcipher reads it with no key.
    const ShellResult stored = Shell(m_folder, audited ? "sqlcipher" : "sqlite3", path, sql);
    EXPECT_EQ(stored.output, institute + "\n" + comment + "\n");
    // Closed before the next round so its Open starts clean.
    CloseDialog();
  }
}

// Nobody is logged in, so creation falls back to the plain format.
TEST_F(ProjectDialogTest, CreatingWithoutALoginMakesAPlainProjectAndSaysSo) {
  const std::string path = m_folder.File("plain.qep");
  CQelProject working(m_tasks);
  ASSERT_EQ(Open(ProjectDlgMode::kCreate, &working), 0);
  EXPECT_EQ(m_dialog->GetTitle(), "Create new project");
  // The info text tells that a login is needed for the audited format.
  EXPECT_EQ(Info(),
            "You will create new empty Qel project.\nTo create CFR compliant project  (21CFR part11) you must login!");
  Type(m_dialog, CDlgProject::kIdNewPath, path);
  Press(m_dialog, wxID_OK);
  EXPECT_TRUE(Ended());
  // No StringsProject table: the file is plain.
  const ShellResult tables =
      Shell(m_folder, "sqlite3", path, "SELECT count(*) FROM sqlite_master WHERE name='StringsProject';");
  EXPECT_EQ(tables.output, "0\n") << tables.output;

  // Creating over an existing project replaces it by the complete new file,
  // which keeps the old file's permissions.
  ASSERT_EQ(Shell(m_folder, "sqlite3", path, "INSERT INTO TesteeCode VALUES('Old','', '');").status, 0);
  // The file gains an extra 'Old' testee code and mode 0640, so replacing it can be told apart
  // from editing it.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(Open(ProjectDlgMode::kCreate, &working), 0);
  Type(m_dialog, CDlgProject::kIdNewPath, path);
  Type(m_dialog, CDlgProject::kIdInstitute, "Second");
  // The recorder answers Yes to the question about replacing the file.
  m_messages.SetAnswer(kAnswerYes);
  Press(m_dialog, wxID_OK);
  EXPECT_TRUE(AnyShown(m_messages, "already exists. Do you want to replace it?"));
  EXPECT_TRUE(Ended());
  // Only the new file's default code remains: the old file was replaced, not merged.
  EXPECT_EQ(Shell(m_folder, "sqlite3", path, "SELECT group_concat(Code) FROM TesteeCode;").output, "Default\n");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The permission bits of the replaced file are kept, as this check shows.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The plain source is made before LogIn; the converted copy is audited because the login happens
// before conversion.
TEST_F(ProjectDialogTest, ConvertsAPlainCopyIntoAProtectedCfrProject) {
  const std::string plain = MakePlainProject("plain.qep", 3);
  const std::string cfr = m_folder.File("converted.qep");
  LogIn();
  CQelProject working(m_tasks);
  working.SetPath(plain.c_str());
  ASSERT_EQ(Open(ProjectDlgMode::kConvert, &working), 0);
  // The caption is prefixed with the source's stem, "plain".
  EXPECT_EQ(m_dialog->GetTitle(), "plain: Convert existing project to new version (21CFR part11)");
  // A second name of the same file is the same file.
  const std::string alias = m_folder.File("alias.qep");
  // A symbolic link gives the source a second name; the refusal below shows the dialog compares
  // files, not spellings.
  ASSERT_EQ(::symlink(plain.c_str(), alias.c_str()), 0);
  Type(m_dialog, CDlgProject::kIdNewPath, alias);
  Press(m_dialog, wxID_OK);
  EXPECT_EQ(m_messages.ShownTexts().back(), "Can't copy project to itself!");
  Type(m_dialog, CDlgProject::kIdNewPath, cfr);
  Type(m_dialog, CDlgProject::kIdNewPassword, "k2");
  Type(m_dialog, CDlgProject::kIdConfirmation, "k2");
  Press(m_dialog, wxID_OK);
  EXPECT_TRUE(Ended());
  EXPECT_TRUE(AnyShown(m_messages, "converted into CFR compliant project"));

  // Both queries run in one script: 1 means the audited table exists, 3 that all testees were
  // copied. Audited files name the table Testees, plain ones Testee.
  const ShellResult rows = Shell(
      m_folder, "sqlcipher", cfr,
      Keyed("k2", "SELECT count(*) FROM sqlite_master WHERE name='StringsProject';\nSELECT count(*) FROM Testees;"));
  EXPECT_EQ(rows.output, "1\n3\n") << rows.output;
  // The plain project is as it was.
  const ShellResult source = Shell(m_folder, "sqlite3", plain, "SELECT count(*) FROM Testee;");
  // The source still has its three testees under the plain table name.
  EXPECT_EQ(source.output, "3\n") << source.output;

  // A compacted audited project keeps every row, history and row counter.
  working.SetPath(cfr.c_str());
  // Compacting an audited, protected file needs its password in kIdPassword and a new one for the
  // copy; the same k2 is used on both sides.
  ASSERT_EQ(Open(ProjectDlgMode::kCompact, &working), 0);
  const std::string compacted = m_folder.File("converted_compact.qep");
  Type(m_dialog, CDlgProject::kIdPassword, "k2");
  Type(m_dialog, CDlgProject::kIdNewPath, compacted);
  Type(m_dialog, CDlgProject::kIdNewPassword, "k2");
  Type(m_dialog, CDlgProject::kIdConfirmation, "k2");
  Press(m_dialog, wxID_OK);
  EXPECT_TRUE(Ended());
  // The dumps of source and copy must match text for text, so every row and counter survived.
  const ShellResult before = Shell(m_folder, "sqlcipher", cfr, Keyed("k2", ".dump"));
  EXPECT_NE(before.output.find("StringsProject"), std::string::npos);
  EXPECT_EQ(Shell(m_folder, "sqlcipher", compacted, Keyed("k2", ".dump")).output, before.output);
}

// A typed path where a file stands is asked about before the new project
// replaces it, in every mode that writes a new file, as the file chooser
// asks about a chosen one: No (the default) keeps the file and the dialog,
// Yes replaces it. A name without an extension gets ".qep".
TEST_F(ProjectDialogTest, ATypedPathWhereAFileStandsIsAskedAboutBeforeItIsReplaced) {
  // What stands at the path before OK: nothing, a text file, or a plain project.
  enum class Existing { kNone, kText, kProject };
  struct Case {
    const char* name;
    ProjectDlgMode mode;
    Existing existing;
    const char* typed;
    const char* file;  // the file written
    // The answer the recorder gives to the replace question, and kAnswerOk where no question
    // should come.
    int answer;
  };
  // Each mode is tried with No and Yes over both kinds of file; the last three cases check that
  // ".qep" is appended, including a case that then finds an existing project.
  const Case cases[] = {
      {"create over a text file, No", ProjectDlgMode::kCreate, Existing::kText, "clinic-notes.txt", "clinic-notes.txt",
       kAnswerNo},
      {"create over a text file, Yes", ProjectDlgMode::kCreate, Existing::kText, "clinic-notes.txt", "clinic-notes.txt",
       kAnswerYes},
      {"create over a project, No", ProjectDlgMode::kCreate, Existing::kProject, "target.qep", "target.qep", kAnswerNo},
      {"create over a project, Yes", ProjectDlgMode::kCreate, Existing::kProject, "target.qep", "target.qep",
       kAnswerYes},
      {"convert over a text file, No", ProjectDlgMode::kConvert, Existing::kText, "clinic-notes.txt",
       "clinic-notes.txt", kAnswerNo},
      {"convert over a project, Yes", ProjectDlgMode::kConvert, Existing::kProject, "target.qep", "target.qep",
       kAnswerYes},
      {"compact over a project, No", ProjectDlgMode::kCompact, Existing::kProject, "target.qep", "target.qep",
       kAnswerNo},
      {"compact over a text file, Yes", ProjectDlgMode::kCompact, Existing::kText, "clinic-notes.txt",
       "clinic-notes.txt", kAnswerYes},
      {"create, no extension", ProjectDlgMode::kCreate, Existing::kNone, "study", "study.qep", kAnswerOk},
      {"convert, no extension", ProjectDlgMode::kConvert, Existing::kNone, "study", "study.qep", kAnswerOk},
      {"compact, no extension, over a project, No", ProjectDlgMode::kCompact, Existing::kProject, "target",
       "target.qep", kAnswerNo},
  };
  // Made while logged out, so it is plain. Every convert and compact case reads from it; its two
  // testees are counted in copies.
  const std::string source = MakePlainProject("source.qep", 2);
  LogIn();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder caseN, so cases cannot see each other's files.
    const std::string folder = "case" + std::to_string(n++);
    std::filesystem::create_directory(m_folder.File(folder));
    const std::string path = m_folder.File(folder + "/" + c.file);
    if (c.existing == Existing::kText) std::ofstream(path) << "clinic notes of Tuesday\n";
    if (c.existing == Existing::kProject) {
      // Logged out just for making the blocking project, so it is plain; logged in again because
      // conversion needs a login.
      CQelProject::SetLoggedUser(nullptr);
      MakePlainProject(folder + "/" + c.file, 3);
      LogIn();
    }
    // Snapshot for the byte comparison; empty when no file stands there.
    const std::string old = Bytes(path);
    CQelProject working(m_tasks);
    working.SetPath(source.c_str());
    ASSERT_EQ(Open(c.mode, &working), 0);
    Type(m_dialog, CDlgProject::kIdNewPath, m_folder.File(folder + "/" + c.typed));
    m_messages.SetAnswer(c.answer);
    const size_t before = m_messages.Shown().size();
    Press(m_dialog, wxID_OK);
    // Even after a No, the field shows the full path with ".qep" appended when the typed name had
    // no extension, e.g. "study" becomes ".../study.qep".
    EXPECT_EQ(FindControl<wxTextCtrl>(m_dialog, CDlgProject::kIdNewPath)->GetValue().utf8_string(), path);
    const std::vector<PromptRecorder::Prompt> shown = m_messages.Shown();
    // Every case shows at least one prompt: the question, or a success message.
    ASSERT_GT(shown.size(), before);
    if (c.existing == Existing::kNone) {
      // With nothing at the path, no prompt may mention replacing.
      for (size_t i = before; i < shown.size(); ++i) EXPECT_EQ(shown[i].text.find("already exists"), std::string::npos);
    } else {
      // The question is the first prompt after OK, naming the path with its extension added.
      EXPECT_EQ(shown[before].text, "File \"" + path + "\" already exists. Do you want to replace it?");
      EXPECT_EQ(shown[before].style, kPromptYesNo | kPromptIconWarning | kPromptDefault2);
    }
    // No: the question is the only prompt, the dialog stays and the file is byte for byte as
    // before.
    if (c.answer == kAnswerNo) {
      EXPECT_EQ(shown.size(), before + 1);
      EXPECT_TRUE(m_dialog->IsShown());
      EXPECT_TRUE(Bytes(path) == old) << "the file was changed";
    } else {
      EXPECT_TRUE(Ended());
      // Logged in, create and convert write audited files; compact keeps the plain source format.
      // No password was typed, so plain sqlite3 reads either format. A new project has 0 testees,
      // a copy of the source has 2.
      const bool audited = c.mode != ProjectDlgMode::kCompact;
      const int testees = c.mode == ProjectDlgMode::kCreate ? 0 : 2;
      EXPECT_EQ(
          Shell(m_folder, "sqlite3", path, audited ? "SELECT count(*) FROM Testees;" : "SELECT count(*) FROM Testee;")
              .output,
          std::to_string(testees) + "\n");
      // The written file must be a sound database, not a partly overwritten one.
      EXPECT_EQ(Shell(m_folder, "sqlite3", path, "PRAGMA integrity_check;").output, "ok\n");
    }
    CloseDialog();
  }
}

// No LogIn in this test, and conversion always writes the audited format.
TEST_F(ProjectDialogTest, ConvertingNeedsALogin) {
  const std::string plain = MakePlainProject("plain.qep", 1);
  CQelProject working(m_tasks);
  working.SetPath(plain.c_str());
  ASSERT_EQ(Open(ProjectDlgMode::kConvert, &working), 0);
  Type(m_dialog, CDlgProject::kIdNewPath, m_folder.File("cfr.qep"));
  Press(m_dialog, wxID_OK);
  EXPECT_TRUE(m_dialog->IsShown());
  // Refused with the login message, the dialog stays, and no file is made.
  EXPECT_EQ(m_messages.ShownTexts().back(), "To create CFR compliant project  (21CFR part11) you must login!");
  EXPECT_NE(::access(m_folder.File("cfr.qep").c_str(), F_OK), 0);
}

// The open project's file typed as the new file ("clinic1" for
// clinic1.qep, spelled through "./"): the dialog says in words that it is
// the project that is open, asks no question of replacing it and stays;
// the file keeps its testees and the open project goes on storing.
TEST_F(ProjectDialogTest, TheOpenProjectIsNeverReplacedByANewCompactedOrConvertedOne) {
  // Both are made while logged out, so both are plain; clinic1 gets 3 testees.
  const std::string open = MakePlainProject("clinic1.qep", 3);
  const std::string other = MakePlainProject("other.qep", 1);
  LogIn();
  CQelProject working(m_tasks);
  // Opened directly by the test, not through the dialog, so it is the open project.
  ASSERT_TRUE(working.Open(open, false, false));
  // The open file spelled through "./" and without ".qep", so matching it needs both normalizing
  // and the extension.
  const std::string typed = (m_folder.Path() / "." / "clinic1").string();
  struct Case {
    ProjectDlgMode mode;
    const char* made;
  };
  // Counts testees in clinic1.qep: 3 from MakePlainProject, plus one per round.
  int testees = 3;
  // Create, compact and convert in turn, each labelled with the word the message uses for its
  // result.
  for (const Case& c :
       {Case{ProjectDlgMode::kCreate, "A new project"}, Case{ProjectDlgMode::kCompact, "A compacted project"},
        Case{ProjectDlgMode::kConvert, "A converted project"}}) {
    SCOPED_TRACE(c.made);
    // Create works on the working project; compact and convert on the
    // Projects page's chosen file.
    CQelProject chosen(m_tasks);
    // Compact and convert read other.qep, so the open file is only the target, never the source.
    chosen.SetPath(other.c_str());
    ASSERT_EQ(Open(c.mode, c.mode == ProjectDlgMode::kCreate ? &working : &chosen), 0);
    Type(m_dialog, CDlgProject::kIdNewPath, typed);
    m_messages.SetAnswer(kAnswerYes);  // were it asked, the operator would say Yes
    const size_t before = m_messages.Shown().size();
    Press(m_dialog, wxID_OK);
    const std::vector<PromptRecorder::Prompt> shown = m_messages.Shown();
    // Exactly one prompt, the stop message; no replace question came, although the answer would
    // have been Yes.
    ASSERT_EQ(shown.size(), before + 1);
    // The message repeats the path as typed with ".qep" added, not the resolved path.
    EXPECT_EQ(shown.back().text, "File \"" + typed + ".qep\" is the project that is open.\n" + c.made +
                                     " cannot take its place: choose another file.\n");
    EXPECT_EQ(shown.back().style & kPromptIconStop, kPromptIconStop);
    EXPECT_TRUE(m_dialog->IsShown());
    CTesteeInfo testee;
    testee.m_testee = "T" + std::to_string(testees++);
    testee.m_code = "Default";
    testee.m_dateBirth = QelDateTime::FromDate(1980, 1, 1, 0, 0);
    // A write after the refusal shows the open project still stores; the row count read from the
    // file by sqlite3 must follow it.
    EXPECT_TRUE(working.WriteTestee(testee, m_user, nullptr, false, false));
    EXPECT_EQ(Shell(m_folder, "sqlite3", open, "SELECT count(*) FROM Testee;").output, std::to_string(testees) + "\n");
    CloseDialog();
  }
}

// The source is plain, so no passwords are involved until the last part.
TEST_F(ProjectDialogTest, CompactsIntoASmallerFileWithTheSameContents) {
  const std::string plain = MakePlainProject("bulky.qep", 5);
  // Mass deletes leave free pages behind.
  const ShellResult filled = Shell(m_folder, "sqlite3", plain,
                                   "CREATE TABLE Scratch(x BLOB);\n"
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)\n"
                                   "INSERT INTO Scratch SELECT randomblob(2000) FROM n;\n"
                                   "DROP TABLE Scratch;");
  // 400 rows of 2000 random bytes, about 800 KB, are inserted and then dropped, leaving that space
  // as free pages inside the file.
  ASSERT_EQ(filled.status, 0) << filled.output;
  const std::string compacted = m_folder.File("compact.qep");
  CQelProject working(m_tasks);
  working.SetPath(plain.c_str());
  ASSERT_EQ(Open(ProjectDlgMode::kCompact, &working), 0);
  // Typing the source's own path is refused like any copy onto itself.
  Type(m_dialog, CDlgProject::kIdNewPath, plain);
  Press(m_dialog, wxID_OK);
  EXPECT_EQ(m_messages.ShownTexts().back(), "Can't copy project to itself!");
  Type(m_dialog, CDlgProject::kIdNewPath, compacted);
  const size_t before = m_messages.Shown().size();
  Press(m_dialog, wxID_OK);
  EXPECT_TRUE(Ended());
  // No password on either side: only the compaction is told.
  ASSERT_EQ(m_messages.Shown().size(), before + 1);
  // The message names the source and the compacted file, each on its own line.
  EXPECT_EQ(m_messages.ShownTexts().back(),
            "Project\n\"" + plain + "\"\nsuccesfully compacted into project\n\"" + compacted + "\".\n");
  // Dropping the free pages must shrink the file to under a quarter of its size.
  EXPECT_LT(FileSize(compacted) * 4, FileSize(plain));
  const std::string dump = ".dump";
  // sqlcipher with no key also reads plain files, so one tool serves here and for the protected
  // copy.
  const ShellResult a = Shell(m_folder, "sqlcipher", plain, dump);
  const ShellResult b = Shell(m_folder, "sqlcipher", compacted, dump);
  EXPECT_EQ(a.status, 0);
  // Shows the dump includes testee rows, with the apostrophe escaped.
  EXPECT_NE(a.output.find("O''Neil"), std::string::npos);
  EXPECT_EQ(a.output, b.output);

  // Compacting into a protected copy tells the new password as well.
  const std::string protectedCopy = m_folder.File("protected.qep");
  ASSERT_EQ(Open(ProjectDlgMode::kCompact, &working), 0);
  Type(m_dialog, CDlgProject::kIdNewPath, protectedCopy);
  Type(m_dialog, CDlgProject::kIdNewPassword, "p9");
  Type(m_dialog, CDlgProject::kIdConfirmation, "p9");
  Press(m_dialog, wxID_OK);
  EXPECT_TRUE(Ended());
  // The last prompt tells the password change for the copy.
  EXPECT_EQ(m_messages.ShownTexts().back(), "Password of project\n\"" + protectedCopy + "\"\nsuccesfully changed.\n");
  // Decrypted with p9, the copy's dump equals the source's.
  EXPECT_EQ(Shell(m_folder, "sqlcipher", protectedCopy, Keyed("p9", dump)).output, a.output);
}

// Logged in, so the project made below is audited and protected.
TEST_F(ProjectDialogTest, ACompactionThatFailsIsNeverToldAsDone) {
  LogIn();
  const std::string path = m_folder.File("locked.qep");
  // Password "right", while the dialog will be given "wrong".
  ASSERT_TRUE(CQelProject::CreateProject(path, "Neurology", "", "right", true, false));
  const std::string target = m_folder.File("target.qep");
  // Text that must survive the failed compaction unchanged.
  std::ofstream(target) << "an older file that must stay";
  CQelProject working(m_tasks);
  working.SetPath(path.c_str());
  ASSERT_EQ(Open(ProjectDlgMode::kCompact, &working), 0);
  Type(m_dialog, CDlgProject::kIdPassword, "wrong");
  Type(m_dialog, CDlgProject::kIdNewPath, target);
  Type(m_dialog, CDlgProject::kIdNewPassword, "new");
  Type(m_dialog, CDlgProject::kIdConfirmation, "new");
  m_messages.SetAnswer(kAnswerYes);  // the older file may be replaced: the compaction fails all the same
  Press(m_dialog, wxID_OK);
  EXPECT_TRUE(m_dialog->IsShown());
  // Reported with the prefix "Project compacting:" and a \r\n break; the dialog stays.
  EXPECT_EQ(m_messages.ShownTexts().back(), "Project compacting: " + path + "\r\nINVALID PASSWORD!");
  // No success text appears in any prompt, earlier ones included.
  EXPECT_FALSE(AnyShown(m_messages, "succesfully"));
  // The first line read back must be the old text.
  std::ifstream kept(target);
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "an older file that must stay");
}

// A users list, a norms file or a text file chosen on the Projects page and
// compacted, given a password or converted: the dialog says which file is
// not a project, as opening it does, and stays; the file is left byte for
// byte and nothing is made.
TEST_F(ProjectDialogTest, AFileThatIsNoProjectIsNeitherCompactedNorConvertedNorGivenAPassword) {
  // Each file made anew, in a folder of its own, for each mode.
  const struct {
    // File name, extension included, created in each case's folder.
    const char* name;
    const char* sql;  // none: a text file
  } kFiles[] = {
      {"Qel.qeu",
       "CREATE TABLE Users (Id VARCHAR(50), Fname VARCHAR(50), Sname VARCHAR(50));"
       "INSERT INTO Users VALUES ('ann', 'Ann', 'Smith');"},
      {"Qel.qen",
       "CREATE TABLE Zfunctions (Task VARCHAR(255), Function VARCHAR(255), FunIndex INTEGER, "
       "AgeMinIndex INTEGER, AgeMaxIndex INTEGER, Num INTEGER, \"Values\" BLOB);"},
      {"notes.txt", nullptr},
  };
  // Without it, convert would fail for lack of a login before checking the file.
  LogIn();  // a conversion needs one
  int n = 0;
  for (const auto& kind : kFiles) {
    // Compact, password and convert for each of the three files: nine cases.
    for (const ProjectDlgMode mode : {ProjectDlgMode::kCompact, ProjectDlgMode::kPassword, ProjectDlgMode::kConvert}) {
      // The mode is printed as its integer value in the trace.
      SCOPED_TRACE(std::string(kind.name) + " in mode " + std::to_string(static_cast<int>(mode)));
      // A fresh folder per case, so the count of entries below is exact.
      const std::filesystem::path folder = m_folder.Path() / ("case" + std::to_string(n++));
      std::filesystem::create_directory(folder);
      const std::string file = (folder / kind.name).string();
      if (kind.sql) {
        // sqlite3 creates the file and its one table, so the file is a valid database that is not
        // a project.
        ASSERT_EQ(Shell(m_folder, "sqlite3", file, kind.sql).status, 0);
      } else {
        std::ofstream(file) << "Clinic notes of Tuesday: three testees, one retest.\n";
      }
      const std::string before = Bytes(file);
      CQelProject chosen(m_tasks);
      chosen.SetPath(file.c_str());
      ASSERT_EQ(Open(mode, &chosen), 0);
      // Password mode writes in place and has no new path.
      if (mode != ProjectDlgMode::kPassword) Type(m_dialog, CDlgProject::kIdNewPath, (folder / "made.qep").string());
      Type(m_dialog, CDlgProject::kIdNewPassword, "new");
      Type(m_dialog, CDlgProject::kIdConfirmation, "new");
      const size_t shown = m_messages.Shown().size();
      Press(m_dialog, wxID_OK);
      EXPECT_TRUE(m_dialog->IsShown());
      const std::vector<std::string> texts = m_messages.ShownTexts();
      // Only prompts from this press are compared; min keeps the slice inside the list. Exactly
      // one prompt, naming the file, is expected.
      EXPECT_EQ(
          std::vector<std::string>(texts.begin() + static_cast<ptrdiff_t>(std::min(shown, texts.size())), texts.end()),
          std::vector<std::string>{"File \"" + file + "\"\nis not a Qel project!"});
      // The chosen file is byte for byte as before.
      EXPECT_TRUE(Bytes(file) == before);
      // The folder holds only the chosen file: no made.qep and no leftover copy.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
      CloseDialog();
    }
  }
}

// Made while logged out, so the project is plain and has no password.
TEST_F(ProjectDialogTest, ChangesThePasswordSoThatOnlyTheNewOneOpensTheFile) {
  const std::string path = MakePlainProject("study.qep", 2);
  CQelProject working(m_tasks);
  working.SetPath(path.c_str());
  ASSERT_EQ(Open(ProjectDlgMode::kPassword, &working), 0);
  // The caption is prefixed with the stem "study".
  EXPECT_EQ(m_dialog->GetTitle(), "study: Change password of existing project");
  // Neither password typed: OK only prompts.
  Press(m_dialog, wxID_OK);
  EXPECT_EQ(m_messages.ShownTexts().back(), "Enter old and/or new password!");
  // An unprotected project gets a password.
  Type(m_dialog, CDlgProject::kIdNewPassword, "first");
  // An empty old password works because the file had none.
  Type(m_dialog, CDlgProject::kIdConfirmation, "first");
  Press(m_dialog, wxID_OK);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(m_messages.ShownTexts().back(), "Password of project\n\"" + path + "\"\nsuccesfully changed.\n");
  EXPECT_EQ(working.GetPassword(), "first");  // the working project opens with it from now on
  // Plain sqlite3 can no longer read the file.
  EXPECT_NE(Shell(m_folder, "sqlite3", path, "SELECT count(*) FROM Testee;").output.find("not a database"),
            std::string::npos);
  // With the new key, both testees are readable.
  EXPECT_EQ(Shell(m_folder, "sqlcipher", path, Keyed("first", "SELECT count(*) FROM Testee;")).output, "2\n");

  // A wrong old password changes nothing and says why.
  ASSERT_EQ(Open(ProjectDlgMode::kPassword, &working), 0);
  // "guess" is not the current password "first".
  Type(m_dialog, CDlgProject::kIdPassword, "guess");
  Type(m_dialog, CDlgProject::kIdNewPassword, "second");
  Type(m_dialog, CDlgProject::kIdConfirmation, "second");
  Press(m_dialog, wxID_OK);
  EXPECT_TRUE(m_dialog->IsShown());
  // Reported with the prefix "Setting password:"; the dialog stays open.
  EXPECT_EQ(m_messages.ShownTexts().back(), "Setting password: " + path + "\r\nINVALID PASSWORD!");
  // The file still opens with the old key, so nothing was changed.
  EXPECT_EQ(Shell(m_folder, "sqlcipher", path, Keyed("first", "SELECT count(*) FROM Testee;")).output, "2\n");

  // The right one: the old key no longer opens the file, the new one does.
  Type(m_dialog, CDlgProject::kIdPassword, "first");
  // The new password fields still hold "second" from the failed try; only the old one was retyped.
  Press(m_dialog, wxID_OK);
  EXPECT_TRUE(Ended());
  EXPECT_NE(
      Shell(m_folder, "sqlcipher", path, Keyed("first", "SELECT count(*) FROM Testee;")).output.find("not a database"),
      std::string::npos);
  EXPECT_EQ(Shell(m_folder, "sqlcipher", path, Keyed("second", "SELECT count(*) FROM Testee;")).output, "2\n");
  // No copy is left behind beside the file.
  std::vector<std::string> names;
  // Names are gathered first and then checked, so each offending name is printed on failure.
  for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
    names.push_back(entry.path().filename().string());
  }
  // No name in the folder contains the temporary-file marker used for replacements.
  for (const std::string& name : names) EXPECT_EQ(name.find(CFileReplacement::kTempMarker), std::string::npos) << name;
}

// Logged in, so the project is audited; its password is "pw".
TEST_F(ProjectDialogTest, PropertiesAskForThePasswordThenShowTheProject) {
  LogIn();
  const std::string path = m_folder.File("props.qep");
  ASSERT_TRUE(CQelProject::CreateProject(path, "Neurology", "first study", "pw", true, false));
  CQelProject working(m_tasks);
  working.SetPath(path.c_str());
  ASSERT_EQ(Open(ProjectDlgMode::kProperties, &working), 0);
  // Properties of a protected project start by asking for the password, with OK shown and the
  // institute field hidden.
  EXPECT_EQ(Info(), "ENTER PROJECT's PASSWORD!");
  EXPECT_TRUE(m_dialog->FindWindow(wxID_OK)->IsShown());
  EXPECT_FALSE(m_dialog->FindWindow(CDlgProject::kIdInstitute)->IsShown());
  Type(m_dialog, CDlgProject::kIdPassword, "pw");
  Press(m_dialog, wxID_OK);
  // Stays open after reading and shows what it read.
  EXPECT_TRUE(m_dialog->IsShown());  // the properties mode stays and shows what it read
  EXPECT_EQ(m_dialog->GetTitle(), "Project props properties");
  // rfind at position 0 is a prefix test: the info starts with "Version: ".
  EXPECT_EQ(Info().rfind("Version: ", 0), 0u) << Info();
  EXPECT_NE(Info().find(", CFR compliant\n"), std::string::npos) << Info();
  // The counts show one user, the creator.
  EXPECT_NE(Info().find("User: ann\nTestees: 0, Models: 0, Tasks: 0, Scores: 0, Users: 1"), std::string::npos)
      << Info();
  auto* institute = FindControl<wxTextCtrl>(m_dialog, CDlgProject::kIdInstitute);
  EXPECT_TRUE(institute->IsShown());
  // Shown but read-only, filled from the file.
  EXPECT_FALSE(institute->IsEditable());
  EXPECT_EQ(institute->GetValue(), "Neurology");
  // After reading, OK is hidden and the users button is offered; the responses-history button
  // stays hidden for this project.
  EXPECT_FALSE(m_dialog->FindWindow(wxID_OK)->IsShown());
  EXPECT_TRUE(m_dialog->FindWindow(CDlgProject::kIdUsers)->IsShown());
  EXPECT_FALSE(m_dialog->FindWindow(CDlgProject::kIdResponsesHistory)->IsShown());
  // The working project was only read from, never opened by the dialog.
  EXPECT_FALSE(working.IsOpenCfr());
}

// "Details" shows the properties read, with the file and what the
// project holds, in one message; it waits for the password like the rest.
TEST_F(ProjectDialogTest, DetailsTellTheFileAndWhatTheProjectHolds) {
  // Plain and unprotected, with two testees.
  const std::string path = MakePlainProject("details.qep", 2);
  CQelProject working(m_tasks);
  working.SetPath(path.c_str());
  ASSERT_EQ(Open(ProjectDlgMode::kProperties, &working), 0);
  // With no password needed, the Details button is offered at once.
  wxWindow* details = m_dialog->FindWindow(CDlgProject::kIdDetails);
  ASSERT_NE(details, nullptr);
  EXPECT_TRUE(details->IsShown());
  const size_t before = m_messages.Shown().size();
  // One press gives exactly one prompt, an information box.
  Press(m_dialog, CDlgProject::kIdDetails);
  ASSERT_EQ(m_messages.Shown().size(), before + 1);
  const auto shown = m_messages.Shown().back();
  // The caption ends in the file's stem, "details".
  EXPECT_EQ(shown.caption, "Project details details");
  EXPECT_EQ(shown.style & kPromptIconInfo, kPromptIconInfo);
  // The text starts with the file line and a size line equal to the file's size from stat.
  EXPECT_EQ(shown.text.rfind("File: " + path + "\nSize: " + std::to_string(FileSize(path)) + " bytes\n", 0), 0u)
      << shown.text;
  // Each line is searched as a substring with its surrounding newlines, so the order of these
  // lines is not checked.
  for (const char* line : {"\nPassword: none\n", "\nFormat: plain, version ", "\nDepartment/Institute: Neurology\n",
                           "\nComment: pilot\n", "\nTestees: 2\n", "\nTestee codes: 1\n", "\nModels: 0\n"}) {
    EXPECT_NE(shown.text.find(line), std::string::npos) << line << " in " << shown.text;
  }
  EXPECT_EQ(shown.text.find("Kept changes"), std::string::npos) << "a plain project keeps none";
  EXPECT_TRUE(m_dialog->IsShown());

  // A protected audited project: no details until the password opened it.
  LogIn();
  // Made while logged in, so it is audited, with password "pw".
  const std::string audited = m_folder.File("audited.qep");
  ASSERT_TRUE(CQelProject::CreateProject(audited, "Neurology", "", "pw", true, false));
  CQelProject other(m_tasks);
  other.SetPath(audited.c_str());
  ASSERT_EQ(Open(ProjectDlgMode::kProperties, &other), 0);
  // Hidden until the password has opened the project.
  EXPECT_FALSE(m_dialog->FindWindow(CDlgProject::kIdDetails)->IsShown());
  Type(m_dialog, CDlgProject::kIdPassword, "pw");
  Press(m_dialog, wxID_OK);
  ASSERT_TRUE(m_dialog->FindWindow(CDlgProject::kIdDetails)->IsShown());
  Press(m_dialog, CDlgProject::kIdDetails);
  const std::string text = m_messages.Shown().back().text;
  // " by ann" checks that the creator's id is told.
  for (const char* line : {"\nPassword: protected\n", "\nFormat: audited (21CFR part11), version ", " by ann\n",
                           "\nUsers: 1\n", "\nKept changes of testees: 0\n", "\nKept changes of scores: 0\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
  }
}

// Logged in, so the listed project is audited and protected.
TEST_F(ProjectDialogTest, TheUsersListAndThePropertiesButtonsOpenTheInstalledWindows) {
  LogIn();
  const std::string path = m_folder.File("listed.qep");
  ASSERT_TRUE(CQelProject::CreateProject(path, "Neurology", "", "pw", true, false));
  std::vector<std::string> opened;
  // The installed windows only record what they were given: the users count or the project name.
  SetProjectWindow(ProjectWindow::kUsers, [&](wxWindow*, CQelProject& project) {
    opened.push_back("users " + std::to_string(project.GetUserCount()));
  });
  SetProjectWindow(ProjectWindow::kTestees,
                   [&](wxWindow*, CQelProject& project) { opened.push_back("testees " + project.GetName()); });
  CQelProject working(m_tasks);
  working.SetPath(path.c_str());
  // Without the password the users list waits for it.
  ASSERT_EQ(Open(ProjectDlgMode::kUsersList, &working), 0);
  // Users-list mode on a protected project waits for the password first.
  EXPECT_EQ(Info(), "ENTER PROJECT's PASSWORD!");
  Type(m_dialog, CDlgProject::kIdPassword, "pw");
  Press(m_dialog, wxID_OK);
  // The dialog ends, then the users window is called once with a project holding one user, the
  // creator.
  EXPECT_TRUE(Ended());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "users 1");
  // With it, the list opens at once.
  working.SetPassword("pw");
  // With the stored password, the dialog returns wxID_OK without showing and calls the window
  // again.
  EXPECT_EQ(Open(ProjectDlgMode::kUsersList, &working), wxID_OK);
  EXPECT_EQ(opened.size(), 2u);

  // Properties show a button only for the windows installed above.
  ASSERT_EQ(Open(ProjectDlgMode::kProperties, &working), 0);
  EXPECT_TRUE(m_dialog->FindWindow(CDlgProject::kIdTestees)->IsShown());
  EXPECT_FALSE(m_dialog->FindWindow(CDlgProject::kIdModels)->IsShown());  // no window installed
  Press(m_dialog, CDlgProject::kIdTestees);
  // The name is the file stem, "listed".
  EXPECT_EQ(opened.back(), "testees listed");
  // Uninstalled because the lambdas refer to this test's local vector, which is gone after the
  // test.
  SetProjectWindow(ProjectWindow::kUsers, nullptr);
  SetProjectWindow(ProjectWindow::kTestees, nullptr);
}

// Nobody is logged in; the project is plain.
TEST_F(ProjectDialogTest, BrowsingOpensTheChosenProject) {
  const std::string path = MakePlainProject("chosen.qep", 1);
  CQelProject working(m_tasks);
  ASSERT_EQ(Open(ProjectDlgMode::kOpenBrowse, &working), 0);
  // No file is chosen yet, so the caption carries no stem.
  EXPECT_EQ(m_dialog->GetTitle(), "Open existing project");
  EXPECT_TRUE(m_dialog->FindWindow(CDlgProject::kIdBrowse)->IsEnabled());
  // OK with an empty path only prompts.
  Press(m_dialog, wxID_OK);
  EXPECT_EQ(m_messages.ShownTexts().back(), "Enter path of project file!\n");
  // The chooser must be asked for a file to open, not to save.
  m_dialog->SetFileChooser([&](wxWindow*, bool save, const std::string&) {
    EXPECT_FALSE(save);
    return path;
  });
  // The chosen path fills the field and renames the caption.
  Press(m_dialog, CDlgProject::kIdBrowse);
  EXPECT_EQ(FindControl<wxTextCtrl>(m_dialog, CDlgProject::kIdPath)->GetValue().utf8_string(), path);
  EXPECT_EQ(m_dialog->GetTitle(), "chosen: Open existing project") << "the caption names the file chosen";
  Press(m_dialog, wxID_OK);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(working.GetPath(), path);
  // The opened project shows the one testee written by MakePlainProject.
  EXPECT_EQ(working.GetTesteeCount(), 1);

  // A stored path that is gone closes the dialog at once, telling why.
  working.SetPath(m_folder.File("moved.qep").c_str());
  // Prompts are counted from here so the message about the missing file can be found.
  size_t shown = m_messages.Shown().size();
  // A path that no longer exists makes Start return wxID_CANCEL without showing the dialog.
  EXPECT_EQ(Open(ProjectDlgMode::kOpenPath, &working), wxID_CANCEL);
  // The open result code the project reports when its file is missing.
  EXPECT_EQ(working.GetOpenResult(), 2);  // the file was not found
  ASSERT_GT(m_messages.Shown().size(), shown);
  EXPECT_NE(m_messages.ShownTexts().back().find("moved.qep"), std::string::npos);

  // A missing file is told and the dialog stays.
  ASSERT_EQ(Open(ProjectDlgMode::kOpenBrowse, &working), 0);
  // A typed path to a missing file in browse mode keeps the dialog open and prompts.
  Type(m_dialog, CDlgProject::kIdPath, m_folder.File("gone.qep"));
  const size_t before = m_messages.Shown().size();
  Press(m_dialog, wxID_OK);
  EXPECT_TRUE(m_dialog->IsShown());
  EXPECT_GT(m_messages.Shown().size(), before);
}

// Logged in, so the project is audited; ann is its creator and only user.
TEST_F(ProjectDialogTest, TheUserDialogRegistersProjectUsersThroughTheProject) {
  LogIn();
  const std::string path = m_folder.File("users.qep");
  ASSERT_TRUE(CQelProject::CreateProject(path, "Neurology", "", "pw", true, false));
  CQelProject project(m_tasks);
  project.SetPath(path.c_str());
  project.SetPassword("pw");
  // The stored password opens the project without asking.
  auto* dialog = new CDlgUser(nullptr, &project, nullptr, UserDlgMode::kRegister, false, m_tasks);
  // The user dialog is made directly, not through Open, so the test destroys it itself.
  dialog->Show();
  Pump(30);
  // The stored password let the dialog read the project's users without asking.
  ASSERT_TRUE(dialog->UsersLoaded());
  EXPECT_EQ(dialog->GetTitle(), "Project users: Register new user");
  // One user, the creator ann.
  ASSERT_EQ(dialog->Users().size(), 1u);  // the creator
  Type(dialog, CDlgUser::kIdUserId, "ann");
  Type(dialog, CDlgUser::kIdNewPassword, "pw2");
  Type(dialog, CDlgUser::kIdConfirmation, "pw2");
  Type(dialog, CDlgUser::kIdFirstName, "Ann");
  Type(dialog, CDlgUser::kIdSurname, "Smith");
  // The creator's Id is taken: the project's users show it; nothing is written.
  const size_t shown = m_messages.ShownTexts().size();
  // Saving a taken id opens the modal users list. ModalDrive checks it shows ann's row with the
  // duplicate notice and closes it with Cancel.
  wxTEST_DIALOG(Press(dialog, CDlgUser::kIdSave), ModalDrive<CDlgUsers>([](CDlgUsers* list) {
                  EXPECT_EQ(list->GetTitle(), "Project users: Search for user ann");
                  EXPECT_EQ(list->GetFoundRow(), 0);
                  EXPECT_TRUE(list->FindWindow(CDlgUsers::kIdNotice)->IsShown());
                  EXPECT_EQ(list->FindWindow(CDlgUsers::kIdNotice)->GetLabel(),
                            "! Duplicate User Id, try another one !");
                  return wxID_CANCEL;
                }));
  // The duplicate is shown only in the list; no prompt box appears.
  EXPECT_EQ(m_messages.ShownTexts().size(), shown);
  EXPECT_TRUE(dialog->IsShown());
  // The project still has only its creator.
  EXPECT_EQ(project.GetUsers().size(), 1u);
  // Only the id changes; the other fields keep their typed values.
  Type(dialog, CDlgUser::kIdUserId, "bo");
  Press(dialog, CDlgUser::kIdSave);
  // The message names the user and the project's path, then the dialog closes with OK.
  EXPECT_EQ(m_messages.ShownTexts().back(), "User \"bo\"\nsuccessfully registered in\nproject \"" + path + "\"!");
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
  EXPECT_TRUE(project.IsUser("bo"));
  // Destroyed here, since it is not held in m_dialog.
  dialog->Destroy();
  Pump(10);

  // The file holds the new user with a salted hash, never the typed text.
  const ShellResult users =
      Shell(m_folder, "sqlcipher", path, Keyed("pw", "SELECT Id || '|' || substr(PWD, 1, 7) FROM Users ORDER BY Id;"));
  // The first 7 characters of each stored PWD are the "pbkdf2:" prefix, for both users.
  EXPECT_EQ(users.output, "ann|pbkdf2:\nbo|pbkdf2:\n") << users.output;
  const ShellResult typed =
      Shell(m_folder, "sqlcipher", path, Keyed("pw", "SELECT count(*) FROM Users WHERE PWD LIKE '%pw2%';"));
  EXPECT_EQ(typed.output, "0\n");

  // Logging in as a project user checks the stored hash.
  auto* login = new CDlgUser(nullptr, &project, nullptr, UserDlgMode::kLogin, false, m_tasks);
  // A login dialog on the same project, which still holds its stored password.
  login->Show();
  Pump(30);
  Type(login, CDlgUser::kIdUserId, "bo");
  // The project's password "pw" is not bo's user password.
  Type(login, CDlgUser::kIdPassword, "pw");
  Press(login, wxID_OK);
  // A wrong user password is reported and the dialog stays.
  EXPECT_EQ(m_messages.ShownTexts().back(), "Wrong 'User password!'\n");
  Type(login, CDlgUser::kIdPassword, "pw2");
  Press(login, wxID_OK);
  EXPECT_EQ(login->GetReturnCode(), wxID_OK);
  // The record returned is the project user bo.
  EXPECT_EQ(login->Record().m_id, "bo");
  login->Destroy();
  Pump(10);
}

}  // namespace
}  // namespace test

}  // namespace qel
