/*
 * Turns the dialog's mode and the state the dialog feeds in (project name, password needed,
 * properties read, project kind, browse offers) into captions, explanatory text, control layout
 * and OK's messages, all without a window. Layout is the hub: Validate recomputes it so that only
 * the fields on show are checked. The free functions build the properties and details texts from
 * CProjectInfo, and SetProperties caches them. Before writing a new file the dialog calls
 * CompleteNewPath, then MustAskToReplace, which skips the question for the path that
 * SetConfirmedNewPath recorded.
 */
#include "admin/ProjectForm.h"

#include <openssl/crypto.h>

#include "admin/RecordLimits.h"

#include <cstdio>

namespace qel {

namespace {

constexpr const char* kDefaultVersion = "3.00";
constexpr const char* kCfrCompliant = ", CFR compliant";

// Linear membership test of mode in the list; an empty list gives false.
bool Is(ProjectDlgMode mode, std::initializer_list<ProjectDlgMode> modes) {
  for (ProjectDlgMode m : modes) {
    if (m == mode) return true;
  }
  return false;
}

// What a mode that writes a new file makes, as its refusal names it.
const char* MadeProject(ProjectDlgMode mode) {
  switch (mode) {
    case ProjectDlgMode::kCompact:
      return "A compacted project";
    case ProjectDlgMode::kConvert:
      return "A converted project";
    // Among the modes Validate passes in (create, compact, convert), only kCreate reaches this
    // branch.
    default:
      return "A new project";
  }
}

// Only empty text shows as "<Unknown>"; any other text, even spaces alone, passes as it stands.
std::string OrUnknown(const std::string& text) { return text.empty() ? std::string(kUnknownText) : text; }

// OPENSSL_cleanse overwrites the bytes in a way the compiler may not drop, before clear() sets the
// size to zero; clear() alone would leave the typed password in the buffer.
void Wipe(std::string& text) {
  if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
  text.clear();
}

}  // namespace

std::string NewProjectFilePath(const std::string& typed) {
  // Only '/' separates folders here; e.g. "dir/proj" gives the name "proj", which has no dot, so
  // the result is "dir/proj.qep", while "dir/proj.old" is kept as typed.
  const size_t slash = typed.find_last_of('/');
  const std::string name = slash == std::string::npos ? typed : typed.substr(slash + 1);
  // A leading dot names a hidden file; it is no extension.
  if (name.empty() || name.find('.', 1) != std::string::npos) return typed;
  return typed + "." + kProjectFileExtension;
}

std::string ReplaceFileQuestion(const std::string& path) {
  return "File \"" + path + "\" already exists. Do you want to replace it?";
}

// The defaults hold unless the project has a version text; without one, the creation fields and
// the user count stay "<Unknown>" even when set, and no CFR suffix is added.
std::string ProjectPropertiesText(const CProjectInfo& info) {
  std::string version = kDefaultVersion;
  std::string created = kUnknownText;
  std::string user = kUnknownText;
  std::string users = kUnknownText;
  if (!info.versionText.empty()) {
    version = info.versionText;
    // The project's own format decides: the two formats count their
    // version numbers apart.
    if (info.isCfr) version += kCfrCompliant;
    const std::string when = info.creationDate.empty() && info.creationTime.empty()
                                 ? std::string()
                                 : info.creationDate + " " + info.creationTime;
    created = OrUnknown(when);
    user = OrUnknown(info.creationUser);
    users = std::to_string(info.users);
  }
  // 160 bytes holds the fixed words plus four ten-digit counts; snprintf truncates rather than
  // overrunning.
  char counts[160];
  std::snprintf(counts, sizeof counts, "Testees: %u, Models: %u, Tasks: %u, Scores: %u, Users: ", info.testees,
                info.models, info.tasks, info.scores);
  return "Version: " + version + "\n Created: " + created + "\n User: " + user + "\n" + counts + users;
}

// Date and time are joined by a space only when the time is present; e.g. date "D", empty time and
// user "U" give "D by U". A user without a date or time is dropped.
std::string ProjectDetailsText(const CProjectInfo& info) {
  auto count = [](uint32_t n) { return std::to_string(n); };
  std::string created = info.creationDate.empty() && info.creationTime.empty()
                            ? std::string()
                            : info.creationDate + (info.creationTime.empty() ? "" : " " + info.creationTime);
  if (!created.empty() && !info.creationUser.empty()) created += " by " + info.creationUser;
  std::string text;
  text += "File: " + OrUnknown(info.path) + "\n";
  // A negative fileSize (the -1 default) prints "<Unknown>"; zero prints "0 bytes".
  text += "Size: " + (info.fileSize >= 0 ? std::to_string(info.fileSize) + " bytes" : std::string(kUnknownText)) + "\n";
  text += "Last written: " + OrUnknown(info.lastWritten) + "\n";
  text += std::string("Password: ") + (info.passwordProtected ? "protected" : "none") + "\n";
  text += std::string("Format: ") + (info.isCfr ? "audited (21CFR part11)" : "plain") + ", version " +
          (info.versionText.empty() ? std::string(kDefaultVersion) : info.versionText) + "\n";
  text += "Created: " + OrUnknown(created) + "\n";
  // Owner and comment print as they stand, even when empty, unlike the fields above that fall back
  // to "<Unknown>".
  text += "Department/Institute: " + info.owner + "\n";
  text += "Comment: " + info.comment + "\n";
  text += "Testees: " + count(info.testees) + "\n";
  text += "Testee codes: " + count(info.testeeCodes) + "\n";
  text += "Models: " + count(info.models) + "\n";
  text += "Tasks: " + count(info.tasks) + "\n";
  text += "Scores: " + count(info.scores) + "\n";
  // Users and kept-change counts appear only for an audited project, so a plain project gets 13
  // lines and an audited one 16.
  if (info.isCfr) {
    text += "Users: " + count(info.users) + "\n";
    text += "Kept changes of testees: " + count(info.testeeChanges) + "\n";
    text += "Kept changes of scores: " + count(info.scoreChanges) + "\n";
  }
  return text;
}

std::string ProjectDetailsCaption(const std::string& projectName) { return "Project " + projectName + " details"; }

CProjectForm::CProjectForm(ProjectDlgMode mode, bool loggedIn, bool cfrMode)
    : m_mode(mode), m_loggedIn(loggedIn), m_cfrMode(cfrMode) {}

// Only the three password fields are wiped; paths and other texts are released in the usual way.
CProjectForm::~CProjectForm() {
  Wipe(m_fields.password);
  Wipe(m_fields.newPassword);
  Wipe(m_fields.confirmation);
}

void CProjectForm::SetProjectKind(bool isCfr, bool hasTesteeHistory, bool hasScoreHistory) {
  m_isCfr = isCfr;
  m_hasTesteeHistory = hasTesteeHistory;
  m_hasScoreHistory = hasScoreHistory;
}

// Caches both texts so that Caption, InfoText and DetailsText need no project, and seeds institute
// and comment from it; isCfr here overwrites what SetProjectKind set, so whichever runs later
// wins.
void CProjectForm::SetProperties(const CProjectInfo& info) {
  m_properties = ProjectPropertiesText(info);
  m_details = ProjectDetailsText(info);
  m_propertiesRead = true;
  m_isCfr = info.isCfr;
  m_fields.institute = info.owner;
  m_fields.comment = info.comment;
}

void CProjectForm::SetBrowseOffered(bool path, bool newPath) {
  m_mayBrowsePath = path;
  m_mayBrowseNewPath = newPath;
}

// The prefix is "Name: " only when a name is known; properties mode names the project in full only
// once properties were read and no password is pending.
std::string CProjectForm::Caption() const {
  const std::string prefix = m_projectName.empty() ? std::string() : m_projectName + ": ";
  switch (m_mode) {
    case ProjectDlgMode::kProperties:
      if (m_propertiesRead && !m_passwordRequired) return "Project " + m_projectName + " properties";
      return prefix + "Select project to view it's properties";
    case ProjectDlgMode::kUsersList:
      return prefix + "Select project to view it's users list";
    case ProjectDlgMode::kOpenBrowse:
    case ProjectDlgMode::kOpenPath:
      return prefix + "Open existing project";
    case ProjectDlgMode::kCreate:
      // A logged-in user creates a CFR project, so only then does the caption carry the 21CFR
      // suffix.
      return prefix + "Create new project" + (m_loggedIn ? kCfrSuffix : "");
    case ProjectDlgMode::kCompact:
      return prefix + "Compact existing project";
    case ProjectDlgMode::kPassword:
      return prefix + "Change password of existing project";
    case ProjectDlgMode::kConvert:
      return prefix + "Convert existing project to new version" + kCfrSuffix;
  }
  // Reached only for a value outside the eight enumerators.
  return prefix;
}

std::string CProjectForm::InfoText() const {
  // A pending password replaces the text in the four modes that open an existing project to read
  // it; create, compact, password and convert keep their own texts.
  if (m_passwordRequired && Is(m_mode, {ProjectDlgMode::kProperties, ProjectDlgMode::kUsersList,
                                        ProjectDlgMode::kOpenBrowse, ProjectDlgMode::kOpenPath})) {
    return kEnterPasswordText;
  }
  switch (m_mode) {
    case ProjectDlgMode::kProperties:
      return m_propertiesRead ? m_properties : std::string();
    case ProjectDlgMode::kUsersList:
      return "The only CFR compliant Qel projects contain list of users.";
    case ProjectDlgMode::kOpenBrowse:
    case ProjectDlgMode::kOpenPath:
      return "You will open existing Qel project.\nThis project will be current working project.";
    case ProjectDlgMode::kCreate: {
      std::string text = std::string("You will create new empty Qel project") + (m_loggedIn ? kCfrSuffix : "") + ".\n";
      // An operator who is not logged in, in a program keeping the CFR rules, is told that the CFR
      // kind needs a login.
      if (!m_loggedIn && m_cfrMode)
        text += std::string("To create CFR compliant project ") + kCfrSuffix + " you must login!";
      return text;
    }
    case ProjectDlgMode::kCompact:
      return "If you performed much deletions from this project then\n"
             "compacting will create new project file of decreased size and after that\n"
             "all data not deleted from old project will be copied to new compacted project.";
    case ProjectDlgMode::kPassword:
      return "You can change password of Qel project.\nEnter old password, new password and confirm new password.";
    case ProjectDlgMode::kConvert:
      return std::string("This procedure will convert selected Qel project\ninto CFR compliant Qel project") +
             kCfrSuffix + ".\n";
  }
  return std::string();
}

CProjectFormLayout CProjectForm::Layout() const {
  CProjectFormLayout l;
  const bool properties = m_mode == ProjectDlgMode::kProperties;
  const bool create = m_mode == ProjectDlgMode::kCreate;
  const bool showDetails = properties || create;
  // Every mode but create works on an existing file.
  l.path = !create;
  // With create excluded, this shows the path's browse button in every path mode except
  // properties, where it shows only while the path is empty.
  l.browsePath = l.path && (!showDetails || m_fields.path.empty());
  l.browsePathEnabled = m_mayBrowsePath;
  l.browseNewEnabled = m_mayBrowseNewPath;
  // Properties asks for a password only when the last open said one is needed; create has no old
  // password; every other mode shows the field.
  l.password = properties ? m_passwordRequired : !create;
  l.newPath = Is(m_mode, {ProjectDlgMode::kCreate, ProjectDlgMode::kCompact, ProjectDlgMode::kConvert});
  l.newPathLabelIsPath = create;
  l.newPassword = Is(
      m_mode, {ProjectDlgMode::kCreate, ProjectDlgMode::kCompact, ProjectDlgMode::kPassword, ProjectDlgMode::kConvert});
  l.newPasswordLabelIsPassword = create;
  // Institute and comment show in properties and create, and are hidden while a password is
  // pending.
  l.details = showDetails && !m_passwordRequired;
  l.detailsReadOnly = properties;
  // OK shows in every mode but properties, where it appears only to submit a pending password.
  l.ok = !properties || m_passwordRequired;
  // The buttons open lists of a project that was read.
  l.detailButtons = properties && l.details && m_propertiesRead;
  // Each history button needs the users button, which needs a CFR program and an audited project;
  // e.g. properties read, CFR program, plain project: the detail buttons show, the users and
  // history buttons do not.
  l.usersButton = l.detailButtons && m_cfrMode && m_isCfr;
  l.testeesHistory = l.usersButton && m_hasTesteeHistory;
  l.scoresHistory = l.usersButton && m_hasScoreHistory;
  // Create starts at the new file's browse button; other modes start at the path's browse button
  // when no path is given, else at the password.
  if (create) {
    l.focus = CProjectFormLayout::Focus::kBrowseNew;
  } else if (m_fields.path.empty()) {
    l.focus = CProjectFormLayout::Focus::kBrowsePath;
  } else {
    l.focus = CProjectFormLayout::Focus::kPassword;
  }
  return l;
}

// Messages accumulate in a fixed order, so several problems are reported together; an empty result
// means every check passed.
std::string CProjectForm::Validate(const SameFileTest& sameFile, const FileInUseTest& inUse) const {
  const CProjectFormLayout l = Layout();
  const CProjectFormFields& f = m_fields;
  const bool distinct = Is(m_mode, {ProjectDlgMode::kCompact, ProjectDlgMode::kConvert});
  std::string text;
  if (l.path && f.path.empty()) text += "Enter path of project file!\n";
  if (l.newPath && f.newPath.empty()) text += "Enter path of new project file!\n";
  // Compact and convert must not write onto their source; an empty sameFile skips this check, as
  // an empty inUse skips the next one.
  const bool toItself = distinct && !f.path.empty() && !f.newPath.empty() && sameFile && sameFile(f.path, f.newPath);
  if (toItself) text += "Can't copy project to itself!";
  const FileInUse held = l.newPath && !f.newPath.empty() && inUse ? inUse(f.newPath) : FileInUse::kNone;
  // When the target is the source, the in-use refusal is left out, since the self-copy message
  // already refuses it.
  if (held != FileInUse::kNone && !toItself) text += FileInUseRefusal(f.newPath, held, MadeProject(m_mode)) + "\n";
  // The texts a new project keeps in its header rows.
  if (l.details && !l.detailsReadOnly) {
    text += LengthMessage(f.institute, kMaxProjectTextLength, "Department/Institute");
    text += LengthMessage(f.comment, kMaxProjectTextLength, "Comment");
  }
  // Compared byte for byte; two empty fields match, so no new password at all passes this check.
  if (l.newPassword && f.newPassword != f.confirmation) text += "Wrong confirmation of new password!";
  // Password mode needs at least one of the three fields; an old password alone passes.
  if (m_mode == ProjectDlgMode::kPassword && f.password.empty() && f.newPassword.empty() && f.confirmation.empty()) {
    text += "Enter old and/or new password!";
  }
  return text;
}

bool CProjectForm::WritesNewFile() const {
  return Is(m_mode, {ProjectDlgMode::kCreate, ProjectDlgMode::kCompact, ProjectDlgMode::kConvert});
}

void CProjectForm::CompleteNewPath() {
  // Other modes leave newPath alone; call this before MustAskToReplace, or the existence test sees
  // the typed path rather than the completed one.
  if (WritesNewFile()) m_fields.newPath = NewProjectFilePath(m_fields.newPath);
}

bool CProjectForm::MustAskToReplace(const FileExistsTest& exists) const {
  // A path equal to the one the file chooser confirmed is not asked about again; an empty exists
  // test means no question.
  if (!WritesNewFile() || m_fields.newPath.empty() || m_fields.newPath == m_confirmedNewPath) return false;
  return exists && exists(m_fields.newPath);
}

}  // namespace qel
