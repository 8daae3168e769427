#include "app/ui/PromptBox.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include "common/Prompt.h"
#include "common/ui/WxText.h"

namespace qel {

namespace {
constexpr unsigned kButtonsMask = 0xF;
constexpr unsigned kIconMask = 0xF0;
}  // namespace

long PromptBoxStyle(unsigned promptStyle) {
  long style = 0;
  switch (promptStyle & kButtonsMask) {
    case kPromptOkCancel:
      style = wxOK | wxCANCEL;
      break;
    case kPromptYesNoCancel:
      style = wxYES_NO | wxCANCEL;
      break;
    case kPromptYesNo:
    case kPromptRetryDiscard:  // the two buttons are labelled "Retry" and "Discard"
      style = wxYES_NO;
      break;
    default:
      style = wxOK;
      break;
  }
  switch (promptStyle & kIconMask) {
    case kPromptIconStop:
      style |= wxICON_ERROR;
      break;
    case kPromptIconQuestion:
      style |= wxICON_QUESTION;
      break;
    case kPromptIconWarning:
      style |= wxICON_WARNING;
      break;
    case kPromptIconInfo:
      style |= wxICON_INFORMATION;
      break;
    default:
      break;
  }
  if (promptStyle & kPromptDefault2) style |= (style & wxYES_NO) ? wxNO_DEFAULT : wxCANCEL_DEFAULT;
  // The third button is Cancel wherever there is one.
  if ((promptStyle & kPromptDefault3) && (style & wxCANCEL)) style |= wxCANCEL_DEFAULT;
  return style;
}

int PromptAnswerOf(int boxResult, unsigned promptStyle) {
  // Only the Discard button discards: a box closed otherwise asks again later.
  if ((promptStyle & kButtonsMask) == kPromptRetryDiscard) return boxResult == wxID_NO ? kAnswerCancel : kAnswerRetry;
  switch (boxResult) {
    case wxID_YES:
      return kAnswerYes;
    case wxID_NO:
      return kAnswerNo;
    case wxID_CANCEL:
      return kAnswerCancel;
    default:
      return kAnswerOk;
  }
}

wxWindow* PromptBoxParent() {
  // A window that stays above the others (the testee's screen during a run,
  // the run dialog) would cover a box of the main window's: the box goes
  // over the one shown last, a frame before a dialog.
  wxTopLevelWindow* frame = nullptr;
  wxTopLevelWindow* dialog = nullptr;
  for (wxWindow* window : wxTopLevelWindows) {
    auto* top = wxDynamicCast(window, wxTopLevelWindow);
    if (!top || !top->IsShown() || !top->HasFlag(wxSTAY_ON_TOP) || top->IsBeingDeleted()) continue;
    (wxDynamicCast(top, wxDialog) ? dialog : frame) = top;
  }
  if (frame) return frame;
  if (dialog) return dialog;
  return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

void InstallPromptBoxes() {
  SetPromptHandler([](const std::string& text, const std::string& caption, unsigned style) {
    wxWindow* parent = PromptBoxParent();
    long boxStyle = PromptBoxStyle(style);
    if (parent && parent->HasFlag(wxSTAY_ON_TOP)) boxStyle |= wxSTAY_ON_TOP;
    // Long lines (a path, an error of the database engine) are broken: the
    // box fits the screen.
    wxMessageDialog box(parent, ToWx(FitPromptText(text)), ToWx(caption), boxStyle);
    if ((style & kButtonsMask) == kPromptRetryDiscard) box.SetYesNoLabels("Retry", "Discard");
    const int answer = PromptAnswerOf(box.ShowModal(), style);
    // A window manager gives the keyboard of a closed box to a window of its
    // choosing, which can be the main window under the testee's screen: the
    // window the box was shown over takes it back.
    if (auto* over = wxDynamicCast(parent, wxTopLevelWindow); over && over->HasFlag(wxSTAY_ON_TOP) && over->IsShown()) {
      over->Raise();
    }
    return answer;
  });
  SetPromptPoster([](const std::string& text, const std::string& caption, unsigned style) {
    if (wxTheApp) wxTheApp->CallAfter([text, caption, style] { ShowPrompt(text, caption, style); });
  });
}

}  // namespace qel
