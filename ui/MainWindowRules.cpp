/*
 * Keeps the main window's rules as plain functions over data, with no window involved. The toolbar
 * and the Project menu are copied out of one fixed command table by mode. Command enabling and the
 * captions are computed from a MainViewState snapshot, and tooltips, status-pane texts and help or
 * About text numbers are looked up by control, page and language. HelpPopupText pulls one topic
 * out of the pop-up file that MainViewHelpPopupTopic points into, and OpeningTreePaneWidth sizes
 * the tree pane from measured text widths. No function keeps state between calls.
 */
#include "ui/MainWindowRules.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace qel {

namespace {

// Language codes compared with the caller's language; any other value falls back to the default
// texts.
constexpr int kLanguageDutch = 2;
constexpr int kLanguageItalian = 3;

// The whole toolbar in display order. Plain mode takes the first kToolbarEntriesPlain entries,
// ending with the Project New button, and CFR mode takes all of them. ProjectMenuEntries copies
// entries from here, so a command's menu text and prompts match its button. A null menu text, as
// for context help, means the button has no menu item, and the doubled ampersand in a menu text
// shows a literal '&'.
constexpr QelCommandEntry kToolbar[kToolbarEntriesCfr] = {
    {kCmdFileNew, "&New Model\tCtrl+N", "New Qel model", "Create a new Qel model"},
    {kCmdFileOpen, "&Open Model...\tCtrl+O", "Open Qel model", "Open an existing Qel model"},
    {kCmdFileSave, "&Save Model\tCtrl+S", "Save Qel model", "Save the active Qel model"},
    {0, nullptr, nullptr, nullptr},
    {kCmdFilePrint, "&Print Model...\tCtrl+P", "Print Qel model", "Print the active Qel model"},
    {kCmdFilePrintPreview, "Print Model Pre&view", "Print Preview", "Display full pages"},
    {0, nullptr, nullptr, nullptr},
    {kCmdAppAbout, "&About Qel...", "About", "Display program information, version number and copyright"},
    {kCmdContextHelp, nullptr, "Help", "Display help for clicked on buttons, menus and windows"},
    {0, nullptr, nullptr, nullptr},
    {kCmdProjectNew, "&New...", "New Qel project", "Create a new Qel project"},
    {kCmdProjectConvert, "&Convert to CFR compliant...", "Convert current Qel project to CFR version",
     "Convert current Qel project to CFR version"},
    {0, nullptr, nullptr, nullptr},
    {kCmdSystemUsers, "Users...", "Update Qel Users for this Qel Workstation", "Update Qel Users"},
    {0, nullptr, nullptr, nullptr},
    {kCmdAddLoggedUser, "&Add logged user to project", "Add logged user to current project",
     "Add logged user to current project"},
    {kCmdLoginProjectUser, "&Login as project's user...",
     "Login as user from current project and add user to workstation users list", "Login as user from current project"},
    {kCmdCompareUsers, "Compare project and workstation &&users",
     "Compare users from current project and from Qel workstation",
     "Compare users from current project and from Qel workstation"},
};

// Linear lookup by command id. The returned reference points into static storage, so it stays
// valid. An unknown id yields an all-null entry with command 0, which reads as a separator.
const QelCommandEntry& Entry(int command) {
  for (const QelCommandEntry& entry : kToolbar) {
    if (entry.command == command) return entry;
  }
  static const QelCommandEntry kNone{0, nullptr, nullptr, nullptr};
  return kNone;
}

}  // namespace

std::vector<QelCommandEntry> ToolbarEntries(bool cfrMode) {
  // Example: plain mode copies entries 0 through 10, from New Model to the Project New button.
  const int count = cfrMode ? kToolbarEntriesCfr : kToolbarEntriesPlain;
  return std::vector<QelCommandEntry>(std::begin(kToolbar), std::begin(kToolbar) + count);
}

std::vector<QelCommandEntry> ProjectMenuEntries(bool cfrMode) {
  // New reuses the toolbar entry; Password and Properties carry no tooltip.
  std::vector<QelCommandEntry> items = {
      Entry(kCmdProjectNew),
      {kCmdProjectPassword, "Pass&word...", nullptr, "Change the password of the working project"},
      {kCmdProjectProperties, "&Properties...", nullptr, "Show the properties of the working project"},
  };
  // CFR mode appends Convert, Login, Add and Compare in that order, which differs from their
  // toolbar order.
  if (cfrMode) {
    items.push_back({0, nullptr, nullptr, nullptr});
    items.push_back(Entry(kCmdProjectConvert));
    items.push_back(Entry(kCmdLoginProjectUser));
    items.push_back(Entry(kCmdAddLoggedUser));
    items.push_back(Entry(kCmdCompareUsers));
  }
  return items;
}

bool CanRunProjectCommand(const MainViewState& state, bool needPath) {
  // No project command runs while a run is in progress. With needPath the project must also have a
  // path, so an empty path gives false.
  if (state.running) return false;
  return !needPath || !state.projectPath.empty();
}

bool IsMainViewCommandEnabled(const MainViewState& s, int command) {
  const bool cfrProject = s.cfrProject;
  // The CFR commands split on whether the open project is already in CFR format. Convert is only
  // for a non-CFR project with a user logged in. Login and Compare are for a CFR project, with or
  // without a login. Add needs both a CFR project and a login. The testee commands follow the page
  // flags alone and ignore a run. Commands not listed stay enabled.
  switch (command) {
    // In 21 CFR mode nobody makes a project without a login.
    case kCmdProjectNew:
      return CanRunProjectCommand(s, false) && (!s.cfrMode || s.logged);
    case kCmdProjectCompact:
    case kCmdProjectPassword:
    case kCmdProjectProperties:
      return CanRunProjectCommand(s, false);
    case kCmdProjectUsers:
      return CanRunProjectCommand(s, false) && s.cfrMode;
    case kCmdProjectConvert:
      return CanRunProjectCommand(s, true) && s.cfrMode && s.logged && !cfrProject;
    case kCmdLoginProjectUser:
    case kCmdCompareUsers:
      return CanRunProjectCommand(s, true) && s.cfrMode && cfrProject;
    case kCmdAddLoggedUser:
      return CanRunProjectCommand(s, true) && s.cfrMode && s.logged && cfrProject;
    case kCmdTesteeNew:
      return s.testeesPageNewTestee;
    case kCmdTesteeNewCode:
      return s.testeesPageNewCode;
    case kCmdSystemUsers:
      return s.cfrMode;
    default:
      return true;
  }
}

std::string WorkingProjectCaption(const MainViewState& state) {
  std::string caption = "Working project";
  // The CFR note appears only when a project object exists, so cfrProject without a project leaves
  // the plain caption. Example: a CFR project outside CFR mode gives "Working project (21CFR
  // part11) CANNOT BE PROCESSED!".
  if (state.hasProject && state.cfrProject) {
    caption += " (21CFR part11)";
    if (!state.cfrMode) caption += " CANNOT BE PROCESSED!";
  }
  return caption;
}

std::string LoggedUserText(const std::string& userId) {
  return userId.empty() ? std::string("<- Login (21CFR part11)") : userId;
}

std::string MainViewTooltip(int control, bool logged) {
  constexpr const char* kLoginFirst = "Press 'User login' button to login as Qel user";
  // Login-dependent controls switch text on logged. The user icon and the working-project label
  // fall to the default and get an empty tooltip.
  switch (control) {
    case kIdLogin:
      return logged ? "Press to logout as current user" : "Press to login as Qel user";
    case kIdUserView:
      return logged ? "View currently logged user data" : kLoginFirst;
    case kIdViewUsers:
      return "View list of users of working project";
    case kIdLoggedUser:
      return logged ? "Currently logged user Id" : kLoginFirst;
    case kIdBrowseProject:
      return "Select existing Qel project and set it as current working project";
    case kIdProjectPath:
      return "Currently selected working project";
    case kIdTabs:
      return "Select Tab for necessary operations on working project";
    case kIdRefreshTree:
      return "Refresh view of full content (project tree) of working project";
    case kIdProjectPathLabel:
      return "Path of currenly selected Qel project file (working project)";
    case kIdHelp:
      return "Click me!";
    default:
      return std::string();
  }
}

// Pane 0 is the message pane, so the lock keys take panes 1 to 3. The trailing 0 covers a LockKey
// value outside the enumerators.
int LockKeyPane(LockKey key) {
  switch (key) {
    case LockKey::kCaps:
      return 1;
    case LockKey::kNum:
      return 2;
    case LockKey::kScroll:
      return 3;
  }
  return 0;
}

std::string LockKeyPaneText(LockKey key, bool on) {
  // An off key clears its pane rather than keeping the last text.
  if (!on) return std::string();
  switch (key) {
    case LockKey::kCaps:
      return "CAP";
    case LockKey::kNum:
      return "NUM";
    case LockKey::kScroll:
      return "SCRL";
  }
  return std::string();
}

int MainViewHelpPopupTopic(int control) {
  struct Popup {
    int control, topic;
  };
  // A pop-up needs a topic name and a number: "Help" has a number (5) but
  // no name, the tabs a name but no number; neither shows one.
  static constexpr Popup kPopups[] = {
      {kIdProjectPathLabel, 1},
      {kIdBrowseProject, 2},
      {kIdProjectPath, 3},
      {kIdRefreshTree, 4},
  };
  // Linear search of the table; controls not listed, such as the tabs and Help, get 0, meaning no
  // pop-up.
  for (const Popup& popup : kPopups) {
    if (popup.control == control) return popup.topic;
  }
  return 0;
}

std::string HelpPopupText(const std::string& file, int topic) {
  constexpr const char* kTopic = ".topic";
  std::string text;
  bool inTopic = false;
  size_t blankLines = 0;  // blank lines seen since the text's last line
  size_t at = 0;
  // Walks the file one line at a time. The <= bound also visits the text after the last newline,
  // so a final unterminated line is read; when the file ends in a newline this extra line is
  // empty.
  while (at <= file.size()) {
    size_t end = file.find('\n', at);
    if (end == std::string::npos) end = file.size();
    std::string line = file.substr(at, end - at);
    at = end + 1;
    // Drops a carriage return so files with CRLF line ends parse the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A header is any line starting with ".topic". Reaching another header while inside the wanted
    // topic ends it, so only the first matching topic is returned.
    if (line.rfind(kTopic, 0) == 0) {
      if (inTopic) break;
      const std::string number = line.substr(std::char_traits<char>::length(kTopic));
      const size_t first = number.find_first_not_of(" \t");
      const size_t last = number.find_last_not_of(" \t");
      // The number after the header is trimmed of spaces and tabs and compared as text. ".topic  3
      // " matches topic 3, but ".topic 03" does not, and a header without a number never matches.
      inTopic = first != std::string::npos && number.substr(first, last - first + 1) == std::to_string(topic);
      continue;
    }
    if (!inTopic) continue;
    // Blank lines are only counted here and are written out when the next text line arrives, so
    // blank lines before the first line and after the last are dropped.
    if (line.find_first_not_of(" \t") == std::string::npos) {
      ++blankLines;
      continue;
    }
    // Example: the lines "A", "", "", "B" give "A\n\n\nB", which is the two held blank lines plus
    // the line break before B.
    if (!text.empty()) text.append(blankLines + 1, '\n');
    blankLines = 0;
    text += line;
  }
  return text;
}

int MainViewGeneralHelpText(int language) {
  // Picks a help text number by language; the number is passed on and not interpreted here.
  if (language == kLanguageDutch) return 285;
  if (language == kLanguageItalian) return 337;
  return 246;
}

int MainViewPageHelpText(int page, int language) {
  struct PageTexts {
    int base, dutch, italian;
  };
  static constexpr PageTexts kTexts[kMainViewPages] = {
      {217, 271, 361}, {218, 272, 332}, {221, 273, 333}, {220, 274, 334}, {219, 275, 335}, {222, 276, 336},
  };
  // Pages outside 0 to 5 get 0.
  if (page < 0 || page >= kMainViewPages) return 0;
  if (language == kLanguageDutch) return kTexts[page].dutch;
  if (language == kLanguageItalian) return kTexts[page].italian;
  return kTexts[page].base;
}

const char* AboutPageCaption(int page) {
  static constexpr const char* kCaptions[kAboutPages] = {"Copyright", "License", "Users",           "Publications",
                                                         "Award",     "About",   "FrameOfReference"};
  return page >= 0 && page < kAboutPages ? kCaptions[page] : nullptr;
}

int AboutPageText(int page, int language) {
  struct PageTexts {
    int dutch, other;
  };
  // Copyright and License are 390 and 391: 205 and 206 are the editors' feedback texts.
  static constexpr PageTexts kTexts[kAboutPages] = {{25, 390}, {26, 391}, {28, 200}, {27, 201},
                                                    {22, 203}, {21, 204}, {24, 212}};
  if (page < 0 || page >= kAboutPages) return 0;
  // Only Dutch has its own About texts; Italian and every other language take the default column.
  return language == kLanguageDutch ? kTexts[page].dutch : kTexts[page].other;
}

int ClampHelpPercent(int percent) {
  constexpr int kMin = 20;
  constexpr int kMax = 100;
  // Example: 5 becomes 20, 150 becomes 100 and 60 stays 60.
  return percent < kMin ? kMin : (percent > kMax ? kMax : percent);
}

int OpeningTreePaneWidth(const std::vector<TreePaneText>& texts, const TreePaneIndents& tree, int screenWidth) {
  constexpr int kMinPane = 10;
  int widest = 0;
  for (const TreePaneText& text : texts) {
    // The tree's lines at the root take one indent before the root's own.
    const int left = tree.spacing + tree.indent * (text.level + 1) + (tree.icon > 0 ? tree.icon + kTreeIconTextGap : 0);
    widest = std::max(widest, left + text.width);
  }
  const int wanted = widest + kTreePaneMargin;
  // Continuing the example, 168 plus the margin gives 176, which a 1920-pixel screen (cap 480)
  // leaves as is. The minimum is applied last, so below a 40-pixel screen the cap drops under 10
  // and 10 wins. With no texts the width is the margin, 8, raised to 10.
  return std::max(kMinPane, std::min(wanted, screenWidth / 4));
}

}  // namespace qel
