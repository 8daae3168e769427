// The program's one document: the experiment model with its file (new,
// open, save, save as), the project object, and the model's print
// settings and printing state from the report document. It also hands the
// system configuration sheet and the new-user dialog to the operator and
// asks the project tree to select nodes.
#pragma once

#include <wx/bitmap.h>

#include <memory>
#include <string>

#include "core/model/ExpModel.h"
#include "project/DocProject.h"
#include "ui/ui/DocReport.h"

class wxWindow;
class wxUpdateUIEvent;
class wxCommandEvent;

namespace qel {

// The name a model goes by in the program's messages, questions and
// printouts while it has none of its own (a model made from plug-ins is
// given it).
inline constexpr char kUnnamedModelName[] = "Qel Model";

// The chooser of a model file to open, over the parent: the one of File >
// Open Model... and of the Models page's "...", in the folder the last one
// was chosen in. The path chosen; empty when cancelled.
std::string ChooseModelFileToOpen(wxWindow* parent);

class CQelDoc : public CDocReport {
 public:
  static constexpr uint32_t kDocumentFormat = 1;

  CQelDoc();
  ~CQelDoc() override;

  bool OnNewDocument() override;
  bool OnOpenDocument(const wxString& path) override;
  bool DeleteContents() override;
  bool IsModified() const override;
  void Modify(bool modified) override;
  // Saves the model file (from the File menu or the Models page); once
  // saved, the notify window (the main view) is told at once, so that the
  // Models page shows the file before the next input is handled.
  bool OnSaveDocument(const wxString& path) override;

  CExpModel& GetModel() { return m_model; }
  IDocProject* GetProject() { return m_project; }

  // The model file's title: its name without folder and extension.
  std::string GetTitleFromPath() const;

  // Save dialogs and saving of the model file. A model saved under a name
  // joins the recent files, as one opened does.
  bool OpenModelFile();
  bool SaveModelFile();
  bool SaveModelFileAs();
  // File > Save of a model without a file asks for the name as Save As does.
  bool SaveAs() override { return SaveModelFileAs(); }

  void SetTreeWindow(wxWindow* tree) { m_treeView = tree; }
  wxWindow* GetTreeWindow() const { return m_treeView; }
  void SetNotifyWindow(wxWindow* window) { m_notifyWnd = window; }
  wxWindow* GetNotifyWindow() const { return m_notifyWnd; }
  // Set by the main view while it shows the document. The print commands
  // are offered while it is set and the model, as it stands when they are
  // asked (a model just read included), holds a task.
  void SetPrintEnabled(bool enabled) { m_printEnabled = enabled; }
  bool IsPrintEnabled() const { return m_printEnabled; }
  bool CanPrintModel() const { return m_printEnabled && m_model.GetTaskCount() > 0; }
  void SetLargeIcons(bool large) { m_largeIcons = large; }
  bool GetLargeIcons() const { return m_largeIcons; }

  // The picture a window hands over for printing (null: none) and the part
  // of it to print.
  void SetPrintSource(const wxBitmap* picture, const wxRect& area) {
    m_printSource = picture;
    m_printArea = area;
  }
  const wxBitmap* GetPrintSource() const { return m_printSource; }
  const wxRect& GetPrintArea() const { return m_printArea; }

  // The model as report lines, one per task.
  std::vector<std::string> ModelReportLines() const;
  // Prints the model as File > Print Model... does: the print dialog on the
  // program's printer (the model file type's "Print" in the file manager);
  // false without a view to print from.
  bool PrintModel();

  // The system configuration sheet on the eight settings; on OK they are
  // taken and the help book follows the language.
  bool OnSystemConfig();
  // Registers a new workstation user; on OK the notify window hears of it.
  bool ShowUserDialog();

  void SelectTesteeInTree(const std::string& testee);
  void SelectModelInTree(const std::string& model);
  void SelectModelTaskInTree(const std::string& model, const std::string& task);
  void SelectAssessmentInTree(const std::string& testee, const std::string& model, const std::string& task, int number);

 protected:
  bool DoOpenDocument(const wxString& path) override;
  bool DoSaveDocument(const wxString& path) override;

 private:
  void AfterLoad();
  void OnUpdateSave(wxUpdateUIEvent& event);
  void OnUpdateSaveAs(wxUpdateUIEvent& event);
  void OnUpdatePrint(wxUpdateUIEvent& event);
  void OnSaveAs(wxCommandEvent& event);
  void OnPageSetup(wxCommandEvent& event);
  void OnFontSetup(wxCommandEvent& event);

  // Sends the tree a selection notice for the keys given.
  void SelectInTree(int code, const std::string& testee, const std::string& model, const std::string& task, int number);

  wxWindow* m_treeView = nullptr;
  wxWindow* m_notifyWnd = nullptr;
  uint32_t m_format = kDocumentFormat;
  bool m_printEnabled = false;
  bool m_largeIcons = false;
  const wxBitmap* m_printSource = nullptr;
  wxRect m_printArea;
  CExpModel m_model;
  IDocProject* m_project;  // the program's one project object

  wxDECLARE_DYNAMIC_CLASS(CQelDoc);
  wxDECLARE_EVENT_TABLE();
};

}  // namespace qel
