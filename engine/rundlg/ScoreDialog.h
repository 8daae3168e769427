// The score dialog of a finished run, as the end of a run reaches it: the
// run dialog's owner hands one in (the program's shows the real dialog over
// the scores of the project the run stores into); the run session asks it
// through the run dialog. Without one no score dialog comes up and nothing
// is stored.
#pragma once

#include <string>

class wxWindow;

namespace qel {

class CExpModelTask;
class CTaskRunData;
class IRunProject;

// The dialog's modal result that stores the run (wxID_OK).
constexpr int kScoreDialogOk = 5100;

struct ScoreDialogRequest {
  wxWindow* parent = nullptr;       // the run dialog (it fills this in)
  CTaskRunData* runData = nullptr;  // read only: trial arrays and the computed variables
  IRunProject* project = nullptr;   // the project the run is stored into (may be null)
  std::string testeeCode;
  std::string modelName;
  CExpModelTask* task = nullptr;
  int part = 1;          // counted from 1
  bool savable = false;  // the run may be stored as a score
  bool practice = false;
};

class IScoreDialogFactory {
 public:
  virtual ~IScoreDialogFactory() = default;
  // Constructs the dialog with the request, shows it modally and destroys
  // it; the modal result (kScoreDialogOk: store the run).
  virtual int RunScoreDialog(const ScoreDialogRequest& request) = 0;
};

}  // namespace qel
