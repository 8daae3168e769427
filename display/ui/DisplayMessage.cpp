/*
 * Shows message boxes and sounds beeps for the display, and lets callers install handlers that
 * take over either one. One mutex guards both handlers. Each call copies the current handler under
 * the lock and runs it after the lock is released, so a handler may install a replacement without
 * deadlock. ShowMessage opens a box only on the main thread. On any other thread it queues the box
 * for later, or prints it when there is no app, and returns the default answer at once.
 */
#include "display/ui/DisplayMessage.h"

#include "common/Prompt.h"
#include "common/ui/WxText.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <cstdio>
#include <mutex>

namespace qel {

namespace display {

namespace {

std::mutex g_mutex;
MessageHandler g_messageHandler;
BeepHandler g_beepHandler;

// The low nibble picks the buttons and the next nibble the icon. For example,
// kMsgYesNo|kMsgDefault2|kMsgIconQuestion gives wxYES_NO|wxNO_DEFAULT|wxICON_QUESTION.
long WxStyle(unsigned style) {
  long s = (style & 0xF) == kMsgYesNo ? wxYES_NO : wxOK;
  if ((style & 0xF) == kMsgYesNo && (style & kMsgDefault2)) s |= wxNO_DEFAULT;
  switch (style & 0xF0) {
    case kMsgIconStop:
      s |= wxICON_ERROR;
      break;
    case kMsgIconQuestion:
      s |= wxICON_QUESTION;
      break;
    default:
      break;
  }
  return s;
}

}  // namespace

// Returns the handler it replaces, so a caller can put it back later; an empty handler brings back
// the wx box.
MessageHandler SetMessageHandler(MessageHandler handler) {
  std::lock_guard<std::mutex> lock(g_mutex);
  MessageHandler previous = std::move(g_messageHandler);
  g_messageHandler = std::move(handler);
  return previous;
}

BeepHandler SetBeepHandler(BeepHandler handler) {
  std::lock_guard<std::mutex> lock(g_mutex);
  BeepHandler previous = std::move(g_beepHandler);
  g_beepHandler = std::move(handler);
  return previous;
}

int ShowMessage(const std::string& text, const std::string& caption, unsigned style, wxWindow* parent) {
  MessageHandler handler;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    handler = g_messageHandler;
  }
  const bool yesNo = (style & 0xF) == kMsgYesNo;
  if (!wxIsMainThread()) {
    // Never a message box on another thread: the user-interface thread shows
    // it later, and the default button answers now.
    if (wxTheApp) {
      // The queued call runs on the main thread with no parent and uses whichever handler is
      // installed when it runs.
      wxTheApp->CallAfter([text, caption, style] { ShowMessage(text, caption, style, nullptr); });
    } else {
      std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
    // For example, kMsgYesNo|kMsgDefault2 answers No at once.
    return yesNo ? ((style & kMsgDefault2) ? kMsgAnswerNo : kMsgAnswerYes) : kMsgAnswerOk;
  }
  if (handler) return handler(text, caption, style);
  const int answer = wxMessageBox(ToWx(FitPromptText(text)), ToWx(caption), WxStyle(style), parent);
  // Any other answer, such as an OK box being closed, is reported as Ok.
  if (answer == wxYES) return kMsgAnswerYes;
  if (answer == wxNO) return kMsgAnswerNo;
  return kMsgAnswerOk;
}

void Beep() {
  BeepHandler handler;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    handler = g_beepHandler;
  }
  if (handler) {
    handler();
  } else {
    wxBell();
  }
}

}  // namespace display

}  // namespace qel
