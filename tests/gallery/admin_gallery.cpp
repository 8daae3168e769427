// The administration windows: every page of the "System Config" sheet.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bookctrl.h>

#include <string>

#include "admin/tests/AdminTestProject.h"
#include "admin/ui/DlgModelsAvailable.h"
#include "admin/ui/DlgTestee.h"
#include "admin/ui/DlgTesteeCode.h"
#include "admin/ui/DlgTesteeSearch.h"
#include "admin/ui/MySysCfg.h"
#include "core/settings/SystemSettings.h"
#include "core/ui/ListCtrlQel.h"
#include "engine/input/InputDevices.h"
#include "engine/sound/SoundDevices.h"
#include "project/ModelData.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/common/PromptRecorder.h"
#include "tests/support/gui/WxPump.h"
#include "ui/ui/ProjectLists.h"

namespace qel {

using namespace test;

namespace {

// Each page index from 0 to CMySysCfg::kPageCount - 1 gets its own sheet, opened on that page,
// snapped and destroyed. The same index picks the snapshot's name from names, so that array must
// stay in page order. Settings are reset and the input and sound devices are enumerated once,
// before any sheet is built.
TEST(AdminWindows, SystemConfigPages) {
  PromptRecorder messages;
  ResetSystemSettings();
  EnumInputDevices();
  EnumSoundDevices();
  const char* const names[CMySysCfg::kPageCount] = {"sys_config_button", "sys_config_sound", "sys_config_options"};
  for (int page = 0; page < CMySysCfg::kPageCount; ++page) {
    // The configuration is read again for every sheet, each with no parent window.
    auto* sheet = new CMySysCfg("System Config", nullptr, ReadSystemConfig(), page);
    ExpectDrawn(Snap(sheet, names[page]), names[page]);
    // On a top-level wx window, Destroy defers the deletion to the event loop, which is why every
    // Destroy in these tests is followed by Pump.
    sheet->Destroy();
    Pump(30);
  }
}

// A small study: two testee codes, a testee with one earlier birth date.
void FillStudy(AdminTestProject& project) {
  project.m_data.AddTesteeCode("Default", "Everyone", nullptr, QelDateTime::FromDate(2023, 9, 1), "admin");
  project.m_data.AddTesteeCode("Clinic", "Outpatients", nullptr, QelDateTime::FromDate(2023, 10, 2), "jdoe");
  project.m_data.AddTestee("T07", "Clinic", "Ben", "Jones", QelDateTime::FromDate(1975, 3, 2), 1, 0, nullptr, {});
  // The change records T07's birth date as 1 March 1975, one day before the 2 March on the
  // testee's record. It was filed by admin on 9 January 2024.
  project.m_data.AddTesteeChange("T07", QelDateTime::FromDate(1975, 3, 1), 1, "admin",
                                 QelDateTime::FromDate(2024, 1, 9));
}

// Three dialogs are snapped in turn: an empty new testee, T07 opened for viewing, and an empty new
// testee code.
TEST(AdminWindows, TesteeDialogs) {
  PromptRecorder messages;
  AdminTestProject project;
  FillStudy(project);
  auto* fresh = new CDlgTestee(nullptr, &project, RecordMode::kNew, NewTesteeRecord());
  ExpectDrawn(Snap(fresh, "testee_new"), "new testee");
  fresh->Destroy();
  // The viewed record repeats what FillStudy stored for T07 (code Clinic, 2 March 1975, preference
  // 1, sex 0) and adds a comment.
  CTesteeInfo stored;
  stored.m_testee = "T07";
  stored.m_code = "Clinic";
  stored.m_firstName = "Ben";
  stored.m_surname = "Jones";
  stored.m_dateBirth = QelDateTime::FromDate(1975, 3, 2);
  stored.m_preference = 1;
  stored.m_sex = 0;
  stored.m_comment = "Referred by the memory clinic.";
  auto* view = new CDlgTestee(nullptr, &project, RecordMode::kView, stored);
  ExpectDrawn(Snap(view, "testee_view"), "viewed testee");
  view->Destroy();

  // Unlike CDlgTestee, the code dialog is built without the project.
  auto* code = new CDlgTesteeCode(nullptr, RecordMode::kNew, CTesteeCodeInfo());
  ExpectDrawn(Snap(code, "testee_code_new"), "new testee code");
  code->Destroy();
  Pump(30);
}

TEST(AdminWindows, TesteeSearch) {
  PromptRecorder messages;
  AdminTestProject project;
  FillStudy(project);
  // Together with T07 from FillStudy there are three testees, and every id starts with "T", the
  // text the search dialog is opened with.
  project.m_data.AddTestee("T08", "Default", "Cara", "Lind", QelDateTime::FromDate(1988, 11, 23), 0, 1, nullptr, {});
  project.m_data.AddTestee("T12", "Clinic", "Dan", "O'Neil", QelDateTime::FromDate(1961, 7, 4), 0, 0, nullptr, {});
  auto* dialog = new CDlgTesteeSearch(nullptr, &project, "T", nullptr, {true, true, false});
  // The search runs through the same button event that a click on kIdSearch sends, so the list is
  // filled before a row is checked.
  wxCommandEvent search(wxEVT_BUTTON, CDlgTesteeSearch::kIdSearch);
  dialog->ProcessWindowEvent(search);
  // Row 1 is the second row of the filled list.
  dialog->List().SetRowCheck(1, true, false);
  Pump(30);
  ExpectDrawn(Snap(dialog, "testee_search"), "testee search");
  dialog->Destroy();
  Pump(30);
}

TEST(AdminWindows, ModelPicker) {
  PromptRecorder messages;
  AdminTestProject project;
  // Attention's two tasks have no plug-in on this workstation.
  CModelData* attention = project.m_data.AddModel("Attention", 4, "04.00", "admin", QelDateTime::FromDate(2024, 1, 1));
  attention->AddTask(1, "TP", "Tapping");
  attention->AddTask(2, "SRT", "Simple reaction time");
  // The second model gets no tasks.
  project.m_data.AddModel("Memory screening", 4, "04.00", "jdoe", QelDateTime::FromDate(2024, 2, 12));
  auto* dialog = new CDlgModelsAvailable(nullptr, &project, nullptr);
  // Row 1 is the second row of the model list.
  dialog->List().SelectRow(1);
  Pump(30);
  ExpectDrawn(Snap(dialog, "models_available"), "models available");
  dialog->Destroy();
  Pump(30);
}

}  // namespace

}  // namespace qel
