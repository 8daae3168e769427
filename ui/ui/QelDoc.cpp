/*
 * Ties the experiment model to the wxWidgets document/view framework: the load and save hooks read
 * and write the model file, and the modified state joins the framework's flag with the model's
 * own. After a new document, an open or a Save As, AfterLoad marks the model loaded, names it from
 * the file path and tells every view the filename changed. The open and save dialogs keep the last
 * folder through the document manager. A successful save is sent to the notify window at once.
 * Selections in the tree travel as a notice passed by address, and the Save, Save As and print
 * commands are enabled from the model's state.
 */
#include "ui/ui/QelDoc.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include <cstdio>

#include "common/NotifyCodes.h"
#include "common/Prompt.h"
#include "common/TextEncoding.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WxText.h"
#include "core/modelfile/ModelFile.h"
#include "core/startup/AppStartup.h"
#include "engine/library/ModelTaskBinding.h"
#include "ui/MainWindowRules.h"
#include "ui/ui/ChooserFit.h"

namespace qel {

namespace {
// One filter serves both the open and the save dialog, so only .qem files are listed.
constexpr const char* kModelWildcard = "Qel Experiment Model files (*.qem)|*.qem";
}  // namespace

std::string ChooseModelFileToOpen(wxWindow* parent) {
  // It opens in the folder the last model file was chosen in.
  wxDocManager* manager = wxDocManager::GetDocumentManager();
  // Without a document manager the dialog gets an empty starting folder and no folder is
  // remembered.
  wxFileDialog dialog(parent, "Open Qel model", manager ? manager->GetLastDirectory() : wxString(), "", kModelWildcard,
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  KeepOnScreen(dialog);
  // A cancelled dialog yields an empty path, which OpenModelFile takes as nothing chosen.
  if (dialog.ShowModal() != wxID_OK) return std::string();
  const wxString path = dialog.GetPath();
  // Only a confirmed choice moves the remembered folder.
  if (manager) manager->SetLastDirectory(wxFileName(path).GetPath());
  return path.utf8_string();
}

wxIMPLEMENT_DYNAMIC_CLASS(CQelDoc, CDocReport);

wxBEGIN_EVENT_TABLE(CQelDoc, CDocReport) EVT_UPDATE_UI(wxID_SAVE, CQelDoc::OnUpdateSave)
    EVT_UPDATE_UI(wxID_SAVEAS, CQelDoc::OnUpdateSaveAs) EVT_UPDATE_UI(wxID_PRINT, CQelDoc::OnUpdatePrint)
        EVT_UPDATE_UI(wxID_PREVIEW, CQelDoc::OnUpdatePrint) EVT_MENU(wxID_SAVEAS, CQelDoc::OnSaveAs)
            EVT_MENU(wxID_PAGE_SETUP, CQelDoc::OnPageSetup) EVT_MENU(MenuId(kCmdFontSetup), CQelDoc::OnFontSetup)
                wxEND_EVENT_TABLE()

                    CQelDoc::CQelDoc()
    : m_project(GetProgramProject()) {
  m_model.Reset();
  m_title = kUnnamedModelName;
}

CQelDoc::~CQelDoc() = default;

void CQelDoc::AfterLoad() {
  m_model.SetLoaded(true, true);
  // For a document never saved GetTitleFromPath gives "", so the model's name is empty until it
  // has a file.
  m_model.m_name = GetTitleFromPath();
  for (wxView* view : GetViewsVector()) view->OnChangeFilename();
}

bool CQelDoc::OnNewDocument() {
  // When the base refuses a new document, AfterLoad does not run.
  if (!CDocReport::OnNewDocument()) return false;
  AfterLoad();
  return true;
}

bool CQelDoc::OnOpenDocument(const wxString& path) {
  // The model file is the document's file; there is no report file to read.
  if (!wxDocument::OnOpenDocument(path)) return false;
  AfterLoad();
  return true;
}

bool CQelDoc::DoOpenDocument(const wxString& path) {
  std::string error;
  // Starts at the current format; ReadModelFile may replace it with the format it finds in the
  // file.
  uint32_t format = kDocumentFormat;
  if (!ReadModelFile(path.utf8_string(), &m_model, &format, &error)) {
    // A failed read leaves no partly read model behind.
    m_model.Reset();
    // The reason names the file (and what is wrong with it) once.
    ShowPrompt(error, "Qel", kPromptIconStop);
    return false;
  }
  // The format and the task binding change only after a successful read.
  m_format = format;
  BindModelTasks(&m_model);
  return true;
}

bool CQelDoc::DoSaveDocument(const wxString& path) {
  std::string error;
  if (!WriteModelFile(path.utf8_string(), &m_model, &error)) {
    // The message names the path first and then the writer's reason on its own line.
    ShowPrompt("Cannot save the model file\n\"" + path.utf8_string() + "\"\n" + error, "Qel", kPromptIconStop);
    return false;
  }
  // The model's own modified flag is cleared only once the file is written.
  m_model.SetModified(false, true);
  return true;
}

bool CQelDoc::OnSaveDocument(const wxString& path) {
  if (!CDocReport::OnSaveDocument(path)) return false;
  // Nothing is sent when the base save fails.
  if (m_notifyWnd) SendNotify(m_notifyWnd, kNotifyLoadModel);
  return true;
}

bool CQelDoc::DeleteContents() {
  // The model is emptied before the base clears its own contents.
  m_model.Reset();
  return CDocReport::DeleteContents();
}

// Either flag marks the document modified, so a change the framework never saw still counts.
bool CQelDoc::IsModified() const { return wxDocument::IsModified() || m_model.IsModified(); }

void CQelDoc::Modify(bool modified) {
  // Only clearing reaches the model; Modify(true) leaves the model's flag alone, since IsModified
  // already reads it.
  if (!modified) m_model.SetModified(false, true);
  wxDocument::Modify(modified);
}

std::string CQelDoc::GetTitleFromPath() const {
  // A new document carries a made-up name until it is saved.
  const wxString path = GetFilename();
  return path.empty() || !GetDocumentSaved() ? std::string() : ModelTitleFromPath(path.utf8_string());
}

bool CQelDoc::OpenModelFile() {
  // With no application or top window the chooser has no parent.
  const std::string path = ChooseModelFileToOpen(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  if (path.empty()) return false;
  wxDocManager* manager = GetDocumentManager();
  // wxDOC_SILENT opens the chosen path without another dialog; the result is true only when a
  // document was created.
  return manager && manager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT) != nullptr;
}

bool CQelDoc::SaveModelFile() {
  // A new document's made-up name is no file: the operator says where it goes.
  if (GetFilename().empty() || !GetDocumentSaved()) return SaveModelFileAs();
  return OnSaveDocument(GetFilename());
}

bool CQelDoc::SaveModelFileAs() {
  // It opens on the model file's own path; a model not saved yet is
  // offered under its name in the folder of the last model file chosen.
  wxString folder, name = ToWx(m_model.m_name);
  // A saved "/data/a.qem" offers folder "/data" and name "a.qem"; otherwise the model's name is
  // offered in the remembered folder.
  if (!GetFilename().empty() && GetDocumentSaved()) {
    const wxFileName current(GetFilename());
    folder = current.GetPath();
    name = current.GetFullName();
  } else if (wxDocManager* manager = GetDocumentManager()) {
    folder = manager->GetLastDirectory();
  }
  wxFileDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, "Save Qel model", folder, name, kModelWildcard,
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  KeepOnScreen(dialog);
  if (dialog.ShowModal() != wxID_OK) return false;
  wxString path = dialog.GetPath();
  // A name without an extension gets ".qem": "study" becomes "study.qem", while "study.old" keeps
  // its own.
  if (wxFileName(path).GetExt().empty()) path += ".qem";
  // The file is written before the filename changes, so a failed save keeps the old filename.
  if (!OnSaveDocument(path)) return false;
  SetFilename(path, true);
  if (wxDocManager* manager = GetDocumentManager()) manager->AddFileToHistory(path);
  // AfterLoad runs after SetFilename, so the model's name and the frame title come from the new
  // path.
  AfterLoad();
  return true;
}

std::vector<std::string> CQelDoc::ModelReportLines() const {
  std::vector<std::string> lines;
  // Tasks are numbered by their index plus one, so a null task is skipped and leaves a gap in the
  // numbers.
  for (int i = 0; i < m_model.GetTaskCount(); ++i) {
    const CExpModelTask* task = m_model.GetTask(i);
    if (!task) continue;
    // The task's name as the lists show it, so that the line is UTF-8.
    char line[200];
    // The id is padded to 8 columns, e.g. " 3  AB        Name  Ver.2  Parts 4", and a line longer
    // than 199 bytes is cut short.
    std::snprintf(line, sizeof line, "%2d  %-8s  %s  Ver.%u  Parts %d", i + 1, task->TaskIdStr.c_str(),
                  TextAsUtf8(task->TaskName).c_str(), task->w.TaskVersion, task->GetPartCount());
    lines.emplace_back(line);
  }
  return lines;
}

bool CQelDoc::PrintModel() {
  wxDocManager* manager = GetDocumentManager();
  // Without a document manager or a view there is nothing to print from, so the result is false.
  if (!manager || !GetFirstView()) return false;
  // File > Print Model...: the print dialog on the program's printer.
  wxCommandEvent print(wxEVT_MENU, wxID_PRINT);
  // The result is whether the manager handled the print command.
  return manager->ProcessEvent(print);
}

bool CQelDoc::OnSystemConfig() { return RunSystemConfig(GetAppServices().systemConfig); }

bool CQelDoc::ShowUserDialog() {
  IUserDialogs* dialogs = GetAppServices().userDialogs;
  if (!dialogs) return false;
  CUserRecord user;
  // A cancelled registration returns false and sends no notice.
  if (!dialogs->RegisterUser(&user)) return false;
  // Posted rather than sent: the refresh runs after this call returns.
  if (m_notifyWnd) PostNotify(m_notifyWnd, kNotifyViewRefresh);
  return true;
}

void CQelDoc::SelectInTree(int code, const std::string& testee, const std::string& model, const std::string& task,
                           int number) {
  // Without a tree window nothing is sent.
  if (!m_treeView) return;
  // The tree reads the notice during this call.
  QelAssessmentNotice notice;
  notice.testeeCode = testee;
  notice.modelName = model;
  notice.taskCode = task;
  // A number of 0 or less is sent as assessment 0.
  notice.assessment = number > 0 ? static_cast<uint32_t>(number) : 0;
  // The notice's address travels as the integer payload of the notification.
  SendNotify(m_treeView, code, reinterpret_cast<intptr_t>(&notice));
}

// Keys that do not apply to a selection are sent as empty strings.
void CQelDoc::SelectTesteeInTree(const std::string& testee) { SelectInTree(kNotifySelectTestee, testee, "", "", 0); }

void CQelDoc::SelectModelInTree(const std::string& model) { SelectInTree(kNotifySelectModel, "", model, "", 0); }

void CQelDoc::SelectModelTaskInTree(const std::string& model, const std::string& task) {
  SelectInTree(kNotifySelectModelTask, "", model, task, 0);
}

void CQelDoc::SelectAssessmentInTree(const std::string& testee, const std::string& model, const std::string& task,
                                     int number) {
  SelectInTree(kNotifySelectAssessment, testee, model, task, number);
}

// Only changes are saved: a new or just saved model has nothing to save.
void CQelDoc::OnUpdateSave(wxUpdateUIEvent& event) { event.Enable(IsModified()); }
// Save As is offered only while the model holds at least one task.
void CQelDoc::OnUpdateSaveAs(wxUpdateUIEvent& event) { event.Enable(m_model.GetTaskCount() > 0); }
// Print and Preview share this check, which needs both the view's print flag and at least one
// task.
void CQelDoc::OnUpdatePrint(wxUpdateUIEvent& event) { event.Enable(CanPrintModel()); }
void CQelDoc::OnSaveAs(wxCommandEvent&) { SaveModelFileAs(); }
// With no application or top window the page setup has no parent.
void CQelDoc::OnPageSetup(wxCommandEvent&) { PrintSettings().PageSetup(wxTheApp ? wxTheApp->GetTopWindow() : nullptr); }
void CQelDoc::OnFontSetup(wxCommandEvent&) { PrintSettings().FontSetup(wxTheApp ? wxTheApp->GetTopWindow() : nullptr); }

}  // namespace qel
