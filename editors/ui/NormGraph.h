// The norm curve the Variables page shows for a variable with a Z-score:
// the score dialog's drawing, which sits above the editors, handed in
// through EditorServices. Called on the user-interface thread only.
#pragma once

class wxWindow;

namespace qel {

class CExpModelTask;

class INormGraph {
 public:
  // The program-wide age range of the norm graph back to 0 to 80 years in
  // 8 ten-year divisions.
  virtual void ResetAgeRange() = 0;
  // Draws the norm curve of the task's Z variable (a row of its variable
  // table), without a testee, into the window; called from the window's
  // paint handler. Divisions of 0 or less draw nothing.
  virtual void DrawInWindow(const CExpModelTask& task, int zIndex, int divisions, wxWindow* target) = 0;

 protected:
  ~INormGraph() = default;
};

}  // namespace qel
