// QelUninstall: sets the access rights of files of the program folder, or
// removes the installed product through the package manager
// (tools/uninstall/UninstallCommand.h). It reports nothing and always exits
// with status 0; only the removal window, shown when the removal is not
// quiet, tells the operator how the removal ended.
#include <wx/app.h>
#include <wx/init.h>

#include <string>

#include "common/ProgramFolder.h"
#include "tools/uninstall/UninstallCommand.h"
#include "tools/uninstall/ui/RemovalDialog.h"

using namespace qel;
using namespace qel::uninstall;

namespace {

// The operator confirms in the removal window first; without a display
// nothing is removed.
void RemoveWithWindow(int argc, char** argv, const std::string& package) {
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv)) return;
  {
    CRemovalDialog dialog(nullptr, kProductName, package, [&package](std::string* output) {
      return RunCommand(BuildRemovalCommand(package, false), output);
    });
    dialog.ShowModal();
  }
  wxEntryCleanup();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string commandLine = JoinArguments(argc, argv);
  if (IsPermissionForm(commandLine)) {
    // Without the program folder there is nothing to change.
    const std::string folder = ProgramFolder();
    if (!folder.empty()) RunPermissionForm(folder, commandLine, nullptr);
    return 0;
  }
  const std::string package = PackageOfProductCode(FindProductCode(commandLine));
  if (package.empty()) return 0;
  if (IsQuietRemoval(commandLine)) {
    StartCommand(BuildRemovalCommand(package, true));
  } else {
    RemoveWithWindow(argc, argv, package);
  }
  return 0;
}
