// The main view's Data, Export and Import pages on a small clinic project
// (plain, with the Tapping plug-in and stored runs), a user of type 1
// logged in.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include "common/ui/QelNotify.h"
#include "core/startup/AppStartup.h"
#include "project/DocProject.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/gui/WxPump.h"
#include "ui/tests/DataProjectSupport.h"
#include "ui/ui/DataPageServices.h"
#include "ui/ui/DlgTabData.h"
#include "ui/ui/DlgTabExport.h"
#include "ui/ui/DlgTabImport.h"
#include "ui/ui/ProjectLists.h"

namespace qel {

using namespace test;

namespace {

// Forwards every getter to the wrapped CQelProject. The setters do nothing and the last open
// result is always 0. The reference must outlive this object.
struct GalleryProject final : IDocProject {
  explicit GalleryProject(CQelProject& p) : project(p) {}
  void SetPath(const std::string&) override {}
  void SetPassword(const std::string&) override {}
  std::string GetPath() const override { return project.GetPath(); }
  std::string GetName() const override { return project.GetName(); }
  bool IsOpen() const override { return project.IsOpen(); }
  bool IsOpenCfr() const override { return project.IsOpenCfr(); }
  int GetVersionNumber() const override { return project.GetVersionNumber(); }
  int GetLastOpenResult() const override { return 0; }
  CQelProject& project;
};

// Lists the project; its dialogs are not opened in the gallery.
struct GalleryServices final : IDataPageServices {
  const CProjectData* GetProjectData() override { return project; }
  IAdminProject* GetProject() override { return nullptr; }
  void ShowSavedScore(wxWindow*, const DataPageScore&) override {}
  bool SearchTestee(wxWindow*, IAdminProject*, CListCtrlQel*, const CTesteeSearchOptions&, std::string*) override {
    return false;
  }
  void ShowAssessments(wxWindow*, const DataPageScore&) override {}
  void ShowScoreHistory(wxWindow*, const DataPageScore&) override {}
  bool ExportRawResponses(const std::string&, const DataPageScore&, const ProgressReport&) override { return false; }
  bool ExportScores(wxWindow*, const std::vector<std::string>&, const std::string&, const std::string&,
                    ScoreExportSettings*) override {
    return false;
  }
  CQelProject* project = nullptr;
};

// The clinic: three testees, Tapping runs of two of them.
class DataClinic {
 public:
  // The project file is created in the temporary folder with the Tapping plug-in's code. If that
  // fails, the constructor returns early: project stays null, the services are not registered and
  // Ok() turns false.
  DataClinic() {
    data = std::make_unique<DataProject>(dir.File("Clinic.qep"), false, tapping.Code());
    if (!data->Ok()) return;
    const CUserRecord& anna = data->Anna();
    // T01 gets two stored runs, on 4 March and 8 April 2024; T02 gets one, on 5 March 2024; all
    // are stored for Anna.
    data->Store("T01", 1, 1, {{1, 312, 1, 1}, {1, 298, 1, 1}}, anna, QelDateTime::FromDate(2024, 3, 4, 9, 15, 0));
    data->Store("T01", 2, 1, {{1, 305, 1, 1}}, anna, QelDateTime::FromDate(2024, 4, 8, 10, 0, 0));
    data->Store("T02", 1, 1, {{1, 341, 2, 1}}, anna, QelDateTime::FromDate(2024, 3, 5, 14, 30, 0));
    project = std::make_unique<GalleryProject>(data->Project());
    services.project = &data->Project();
    SetDataPageServices(&services);
    g_LoggedUser.m_id = "anna";
    g_LoggedUser.m_type = 1;
  }
  // Undoes the global registration and login. It runs even when the constructor returned early.
  ~DataClinic() {
    SetDataPageServices(nullptr);
    LogoutCurrentUser();
  }
  // Every test asserts this before building a page.
  bool Ok() const { return tapping.Loaded() && data && data->Ok(); }

  // Declaration order matters: data is built from tapping and dir, and project is declared after
  // data, so project is destroyed first while the CQelProject it refers to still exists.
  TappingLoaded tapping;
  TempFolder dir;
  std::unique_ptr<DataProject> data;
  std::unique_ptr<GalleryProject> project;
  GalleryServices services;
};

// Works for any page class that exposes m_projectRef. "this->" is needed because the member
// belongs to a base class that depends on the template argument.
template <class Page>
class GalleryPage : public Page {
 public:
  void UseProject(IDocProject* project) { this->m_projectRef = project; }
};

// Notification code sent to the Data page once a score row is selected.
constexpr int kScoreSelected = 328;

}  // namespace

TEST(DataGallery, DataPage) {
  DataClinic clinic;
  ASSERT_TRUE(clinic.Ok());
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Data", wxDefaultPosition, wxSize(900, 540));
  auto* page = new GalleryPage<CDlgTabData>;
  page->UseProject(clinic.project.get());
  ASSERT_TRUE(page->CreatePage(frame));
  // The row is selected first and the notification follows, so the page handles it as it would a
  // selection of row 0.
  page->GetScoreList()->SelectRow(0);
  SendNotify(page, kScoreSelected, 0);
  frame->Show();
  Pump(50);
  ExpectDrawn(Snap(frame, "page_data"), "page_data");
  // The selected score's raw data go to a file the operator names.
  ExpectDrawn(SnapModal("Export raw data", "file_export_raw", [page] { page->ExportRawData(); }), "raw data file");
  // The page would otherwise keep a pointer into clinic, which is destroyed at the end of the
  // test.
  page->UseProject(nullptr);
  frame->Destroy();
  Pump(30);
}

TEST(DataGallery, ExportPage) {
  DataClinic clinic;
  ASSERT_TRUE(clinic.Ok());
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Export", wxDefaultPosition, wxSize(900, 460));
  auto* page = new GalleryPage<CDlgTabExport>;
  page->UseProject(clinic.project.get());
  ASSERT_TRUE(page->CreatePage(frame));
  // Every row is selected before the snapshot is taken.
  page->SelectAll();
  frame->Show();
  Pump(50);
  ExpectDrawn(Snap(frame, "page_export"), "page_export");
  page->UseProject(nullptr);
  frame->Destroy();
  Pump(30);
}

TEST(DataGallery, ImportPage) {
  DataClinic clinic;
  ASSERT_TRUE(clinic.Ok());
  // As the program shows it: no source project is chosen, so the lists are empty.
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Import", wxDefaultPosition, wxSize(900, 540));
  auto* page = new GalleryPage<CDlgTabImport>;
  page->UseProject(clinic.project.get());
  ASSERT_TRUE(page->CreatePage(frame));
  page->Refresh();
  frame->Show();
  Pump(50);
  ExpectDrawn(Snap(frame, "page_import"), "page_import");
  // The pointer is cleared before the frame and its page are destroyed.
  page->UseProject(nullptr);
  frame->Destroy();
  Pump(30);
}

}  // namespace qel
