// The controls the task dialog and the model editor have alike: the part
// button with the part's name and up-down, the "view task signals" and
// practice buttons, Help, OK and Close, with their ids, captions, tips and
// handlers. Each dialog places them in its own sizers and keeps them (a
// page of its notebook may use the same ids for controls of its own).
#pragma once

#include <functional>
#include <string>

class wxButton;
class wxDialog;
class wxTextCtrl;

namespace qel {

class CUpDown;

// What the dialog does for each of the controls.
struct TaskParActions {
  std::function<void(int delta)> stepPart;  // -1 the next part, +1 the previous
  std::function<void()> runSignals;
  std::function<void()> runPractice;
  std::function<void()> help;
  std::function<void()> ok;
  std::function<void()> cancel;  // Close, Esc and the window's close box
};

struct CTaskParControls {
  enum ControlId : int {
    kIdPartSpin = 1045,
    kIdPart = 1049,
    kIdSignals = 1089,
    kIdPractice = 1090,
    kIdPartName = 1118,
    kIdHelp = 1301,
  };

  // Made as children of the dialog, their handlers bound.
  CTaskParControls(wxDialog* dialog, const TaskParActions& actions);

  // The part caption ("Part", "Part %d from %d" or nothing), the part's
  // name and the up-down at the current part (0-based) of the parts, shown
  // when there is more than one.
  void ShowPart(const std::string& caption, const std::string& name, int currentPart, int parts);
  void ShowButtons(bool runShown, bool runEnabled, bool okShown, bool okEnabled);
  // The run button that started the run (by its id) takes the focus again.
  void FocusRunButton(int id);

  wxButton* part;
  wxTextCtrl* partName;
  CUpDown* partSpin;
  wxButton* signals;
  wxButton* practice;
  wxButton* help;
  wxButton* ok;
  wxButton* close;
};

}  // namespace qel
