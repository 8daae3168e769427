/*
 * Loads the plug-in list once per test program: every file in the output folder whose name starts
 * with "Qel" and ends in ".qet". The files load in sorted path order through CTaskLibrary::Load
 * with the shared host, and files that fail to load are dropped. The helpers search that list by
 * code, by default flags, or for Z-score variables. The fixture copies the list into its services
 * and requires at least 20 plug-ins. TearDown lets events left by a test run before the next one
 * starts.
 */
#include "editors/tests/EditorFixture.h"

#include <wx/app.h>

#include <algorithm>
#include <filesystem>

#include "engine/rundlg/tests/RunDlgTestSupport.h"
#include "include/qel/Resources.h"
#include "tests/support/gui/WxPump.h"

namespace qel {

namespace test {

const TaskLibraryList& ProgramLibraries() {
  // The list is built by the lambda on first call only and is never freed, so it stays valid for
  // every test.
  static TaskLibraryList* libraries = [] {
    auto* list = new TaskLibraryList;
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(QEL_OUTPUT_DIR)) {
      const std::string name = entry.path().filename().string();
      // rfind from position 0 is a prefix test on the file name.
      if (name.rfind("Qel", 0) == 0 && entry.path().extension() == ".qet") paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    // The resources are set before the first Load, so every plug-in loads with them.
    Host().SetProgramResources(&QelModuleResources());
    for (const std::string& path : paths) {
      auto* library = new CTaskLibrary;  // lives as long as the program, as the program's table
      library->host = &Host();
      if (library->Load(path.c_str(), false)) {
        list->push_back(library);
      } else {
        delete library;
      }
    }
    return list;
  }();
  return *libraries;
}

CTaskLibrary* ProgramLibrary(const std::string& code) { return FindLibraryByCode(ProgramLibraries(), code); }

CExpModelTask DefaultTask(const CTaskLibrary& library) {
  CExpModelTask task;
  task.SetFromModelTask(library.modelDefault);
  return task;
}

CTaskLibrary* LibraryWithFlags(uint32_t flags, uint32_t responseType) {
  for (CTaskLibrary* library : ProgramLibraries()) {
    // 0xFFFFFFFF accepts any response type; otherwise the default task's response type must match.
    const bool keys = responseType == 0xFFFFFFFF || ResponseTypeOf(library->defaultTaskType) == responseType;
    if ((library->defaultTaskFlags & flags) == flags && keys) return library;
  }
  return nullptr;
}

std::vector<ZVariable> LibrariesWithZVariables() {
  std::vector<ZVariable> found;
  for (CTaskLibrary* library : ProgramLibraries()) {
    CExpModelTask task = DefaultTask(*library);
    task.library = library;
    for (int i = 0; i < task.GetScoreVariableCount(); ++i) {
      if (!task.HasZScore(i)) continue;
      // Only the first Z-score variable of each plug-in is recorded; the break moves on to the
      // next plug-in.
      found.push_back(ZVariable{library, i});
      break;
    }
  }
  return found;
}

void EditorFixture::SetUp() {
  m_services.libraries = ProgramLibraries();
  m_services.runData = &RunData();
  m_services.host = &Host();
  // A failed ASSERT in SetUp stops the test before its body runs.
  ASSERT_GE(m_services.libraries.size(), 20u) << "the program's plug-ins are built";
}

void EditorFixture::TearDown() {
  Pump(20);
  wxTheApp->ProcessIdle();
}

}  // namespace test

}  // namespace qel
