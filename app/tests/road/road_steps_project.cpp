// The road's steps on Project > New: over the project that is open, and
// with nobody logged in.
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <mutex>
#include <vector>

#include "app/tests/road/RoadSteps.h"
#include "app/tests/road/RoadStepsProject.h"
#include "common/Prompt.h"

namespace qel::road {

namespace {

// What the program's messages said while the object lives: the prompt
// service the program installed is wrapped, each text kept before the
// message box shows it to the operator as before.
class MessagesSeen {
 public:
  explicit MessagesSeen(Operator& op) : m_op(op), m_seen(std::make_shared<Seen>()) {
    m_op.OnMain([seen = m_seen] {
      seen->previous = SetPromptHandler([seen](const std::string& text, const std::string& caption, unsigned style) {
        {
          std::lock_guard<std::mutex> lock(seen->mutex);
          seen->texts.push_back(text);
        }
        return seen->previous ? seen->previous(text, caption, style) : DefaultPromptAnswer(style);
      });
      return true;
    });
  }
  ~MessagesSeen() {
    try {
      m_op.OnMain([seen = m_seen] {
        SetPromptHandler(seen->previous);
        return true;
      });
    } catch (const RoadFailure&) {
      // The program does not answer: the road has failed already.
    }
  }
  MessagesSeen(const MessagesSeen&) = delete;
  MessagesSeen& operator=(const MessagesSeen&) = delete;

  std::vector<std::string> Texts() const {
    std::lock_guard<std::mutex> lock(m_seen->mutex);
    return m_seen->texts;
  }

 private:
  struct Seen {
    std::mutex mutex;
    std::vector<std::string> texts;
    PromptHandler previous;
  };
  Operator& m_op;
  std::shared_ptr<Seen> m_seen;
};

// A command of the main window's Project menu, by its key.
void OnProjectMenu(Operator& op, const char* key) {
  op.PressWith("Alt_L", "p");
  op.PressKey(key);
  op.WaitMenusClosed();
}

// The Testees page lists both testees of the road.
bool ListsTheTestees(wxTopLevelWindow* top) {
  const std::vector<std::string> testees = ListRows(OnPage(kTesteesPage, CDlgTabTestee::kIdTestees)(top));
  return std::all_of(std::begin(kTestees), std::end(kTestees), [&](const char* id) { return Holds(testees, id); });
}

std::string SaidTexts(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += "[" + text + "]";
  return joined;
}

}  // namespace

void NewProjectOverTheOpenOne(Operator& op, const std::string& project) {
  op.SetStep("3 Project > New over the open project");
  op.WaitWindow(kFrameTitle);
  op.WaitProgram(ListsTheTestees, "the Testees page to list both testees");
  const fs::path file(project);
  const std::string typed = (file.parent_path() / "." / file.stem()).string();
  MessagesSeen seen(op);
  OnProjectMenu(op, "n");
  const XTopWindow dialog = op.WaitWindow(kCreateProjectTitle);
  op.TypeInto(CDlgProject::kIdNewPath, "File path", typed);
  op.TypeInto(CDlgProject::kIdNewPassword, "Password", kProjectPassword);
  op.TypeInto(CDlgProject::kIdConfirmation, "Confirm new password", kProjectPassword);
  op.Click(wxID_OK, "OK");
  op.AcknowledgeMessage("the open project is not replaced");
  const std::vector<std::string> expected = {"File \"" + typed + ".qep\" is the project that is open.\n" +
                                             "A new project cannot take its place: choose another file.\n"};
  if (seen.Texts() != expected) op.Fail("the program said " + SaidTexts(seen.Texts()));
  // The dialog stays with what was typed; the operator gives up.
  op.WaitWindow(kCreateProjectTitle);
  op.Click(wxID_CANCEL, "Cancel");
  op.WaitGone(dialog);
  op.WaitWindow(kFrameTitle);
  op.WaitProgram(ListsTheTestees, "the Testees page to list both testees still");
  const std::string stored = QueryProject(project, kProjectPassword, "SELECT count(*) FROM Testees;");
  if (stored != "2\n") op.Fail("the open project's file holds " + stored + " testees");
}

void NewProjectWithNobodyLoggedIn(Operator& op) {
  op.SetStep("3 Project > New with nobody logged in");
  op.WaitWindow(kFrameTitle);
  op.Click(kIdLogin, "User logout");
  op.WaitProgram(
      [](wxTopLevelWindow* top) {
        wxWindow* user = top->FindWindow(kIdLoggedUser);
        return user && user->GetLabel().utf8_string() == LoggedUserText(std::string());
      },
      "the main window to show nobody logged in");
  // Nobody makes a project without a login: the menu's "New..." and the
  // toolbar's "New Qel project" are greyed, and the menu's key opens nothing.
  op.PressWith("Alt_L", "p");
  op.WaitMenuShown();
  op.WaitProgram(
      [](wxTopLevelWindow* top) {
        auto* frame = wxDynamicCast(top, wxFrame);
        const int id = MenuId(kCmdProjectNew);
        return frame && frame->GetMenuBar() && !frame->GetMenuBar()->IsEnabled(id) && frame->GetToolBar() &&
               !frame->GetToolBar()->GetToolEnabled(id);
      },
      "Project > New... and the toolbar's \"New Qel project\" to be greyed");
  op.PressKey("n");
  op.PressKey("Escape");
  op.WaitMenusClosed();

  op.SetStep("3 log in again");
  op.WaitWindow(kFrameTitle);
  op.Click(kIdLogin, "User login");
  const XTopWindow login = op.WaitWindow(kLoginTitle);
  // The keys pressed before the login opened no project dialog.
  if (op.ProgramShows("Create new project")) op.Fail("Project > New opened the project dialog with nobody logged in");
  op.TypeInto(CDlgUser::kIdUserId, "User Id", kUserId);
  op.TypeInto(CDlgUser::kIdPassword, "User password", kUserPassword);
  op.Click(wxID_OK, "OK");
  op.WaitGone(login);
  op.WaitWindow(kFrameTitle);
  const std::string shown = op.ControlText(kFrameTitle, ById(kIdLoggedUser));
  if (shown != kUserId) op.Fail("the main window shows the user \"" + shown + "\", not \"" + kUserId + "\"");
}

}  // namespace qel::road
