/*
 * Builds the controls the task dialog and the model editor share as children of the given dialog.
 * It attaches their tips and forwards their clicks, and the window's close box, to the
 * TaskParActions callbacks. Each callback is copied into its handler, so the actions object need
 * not outlive the constructor. ShowPart and ShowButtons later bring the part display and the
 * button states up to date.
 */
#include "editors/ui/TaskParControls.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <utility>

#include "common/ui/WxText.h"
#include "editors/ui/UpDown.h"

namespace qel {

namespace {
constexpr int kPartNameWidth = 180;
}  // namespace

CTaskParControls::CTaskParControls(wxDialog* dialog, const TaskParActions& actions)
    : part(new wxButton(dialog, kIdPart, "Part")),
      partName(new wxTextCtrl(dialog, kIdPartName, "", wxDefaultPosition, wxSize(kPartNameWidth, -1), wxTE_READONLY)),
      // The up arrow goes to the next part: a part step of -1.
      partSpin(new CUpDown(dialog, kIdPartSpin, [step = actions.stepPart](int arrow) { step(-arrow); })),
      signals(new wxButton(dialog, kIdSignals, "Instruct")),
      practice(new wxButton(dialog, kIdPractice, "Practice")),
      help(new wxButton(dialog, kIdHelp, "Help")),
      ok(new wxButton(dialog, wxID_OK, "OK")),
      close(new wxButton(dialog, wxID_CANCEL, "Close")) {
  const std::pair<wxWindow*, const char*> tips[] = {{ok, "Close dialog with subsequent saving of changes"},
                                                    {close, "Cancel changes and close dialog"},
                                                    {partSpin, "Select part of task"},
                                                    {signals, "View task signals"},
                                                    {practice, "Run PRACTICE assessment"},
                                                    {partName, "Current part of task"},
                                                    {help, "Click me!"}};
  for (const auto& [control, text] : tips) control->SetToolTip(text);
  // Each action must be non-empty by the time its button is clicked, because calling an empty
  // std::function throws.
  const std::pair<wxButton*, std::function<void()>> clicks[] = {{signals, actions.runSignals},
                                                                {practice, actions.runPractice},
                                                                {help, actions.help},
                                                                {ok, actions.ok},
                                                                {close, actions.cancel}};
  for (const auto& [button, action] : clicks) button->Bind(wxEVT_BUTTON, [action](wxCommandEvent&) { action(); });
  // A close that can be vetoed is refused and handed to cancel, so only cancel closes the dialog.
  // A close that cannot be vetoed goes on to default handling.
  dialog->Bind(wxEVT_CLOSE_WINDOW, [cancel = actions.cancel](wxCloseEvent& e) {
    if (e.CanVeto()) {
      e.Veto();
      cancel();
    } else {
      e.Skip();
    }
  });
}

void CTaskParControls::ShowPart(const std::string& caption, const std::string& name, int currentPart, int parts) {
  part->SetLabel(ToWx(caption));
  partName->ChangeValue(ToWx(name));
  // The part is 0-based but the up-down counts from 1, so part 0 of 3 shows position 1.
  partSpin->ShowPosition(currentPart + 1, parts);
  // With a single part there is nothing to step through.
  partSpin->Show(parts > 1);
}

void CTaskParControls::ShowButtons(bool runShown, bool runEnabled, bool okShown, bool okEnabled) {
  // Both run buttons always share one state.
  for (wxButton* run : {signals, practice}) {
    run->Show(runShown);
    run->Enable(runEnabled);
  }
  ok->Show(okShown);
  ok->Enable(okEnabled);
}

// Any id other than kIdSignals focuses the practice button.
void CTaskParControls::FocusRunButton(int id) { (id == kIdSignals ? signals : practice)->SetFocus(); }

}  // namespace qel
