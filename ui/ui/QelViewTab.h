// The main view: the right pane of the main frame. It shows the working
// project (its path in a combo box, its format in the caption), the
// logged-in user, and the tabs over the seven pages; it handles the
// Project, Testee and System commands, relays refresh notifications
// between the pages, prints what the document names, and opens the help
// dialog for its pages.
//
// CQelView is the document's view of the doc/view framework: it ties the
// document to this window and makes the printouts.
#pragma once

#include <wx/docview.h>
#include <wx/panel.h>

#include <array>
#include <functional>
#include <string>

#include "ui/MainWindowRules.h"

class wxButton;
class wxNotebook;
class wxStaticBitmap;
class wxStaticBox;
class wxStaticText;
class wxBookCtrlEvent;
class wxHelpEvent;
class wxTipWindow;

namespace qel {

class IDocProject;

class CComboBoxFilePath;
class CDlgTab;
class CQelDoc;
class CQelNotifyEvent;

class CQelViewTab : public wxPanel {
 public:
  explicit CQelViewTab(wxWindow* parent);
  ~CQelViewTab() override;

  // The first update: links the document, makes the tabs and places the pages.
  void OnInitialUpdate(CQelDoc* doc);
  // The document goes: the view and its pages forget it (until the next one comes).
  void DetachDocument(CQelDoc* doc);

  void RefreshAll();
  void UpdateControls();
  // The project dialog opens a project as the working project: with browse
  // the one the operator chooses with "...", else the file the project
  // object names, with its password. The file is opened into a new project
  // object, which takes the working one's place only once it opened; then
  // the tree, the path, the caption and the pages show it. False (and
  // everything as it was) when the open failed or was cancelled.
  bool OpenWorkingProject(bool browse);
  // The same for the project file at path (chosen in the path list or on
  // the Projects page), opened without a password unless the dialog asks
  // for one.
  bool OpenWorkingProjectAt(const std::string& path);
  void ShowPage(int index);
  void HidePage(int index);
  // The working project's path on top of the path list, selected (the
  // path opened last stands first, each path once).
  void ShowProjectPathInCombo();
  CComboBoxFilePath* GetPathCombo() const { return m_pathCombo; }
  void FocusTabs();
  // Shows the help dialog of the current page.
  void ShowHelp();
  // Click-for-help on one of the view's controls: its pop-up from the help
  // book, under the pointer; false (nothing shown) for a control without
  // one.
  bool ShowHelpPopup(wxWindow* control);
  // The text of the pop-up shown last (empty before the first), and the
  // pop-up while it is on the screen (null once it has gone).
  const std::string& GetHelpPopupText() const { return m_popupText; }
  wxTipWindow* GetHelpPopup() const { return m_popup; }
  // Logs in when nobody is logged in, else logs out; true when logged in afterwards.
  bool ChangeLogin();
  // Logs in a user of the project (the user dialog's project form), adding
  // the user to the workstation's list when the operator asked; true when
  // the user is logged in.
  bool LoginProjectUser(IDocProject* project);
  // Makes the logged-in user one of the project's users; true when added.
  bool AddLoggedUserToProject(IDocProject* project);
  // "User view": the logged-in user's record; "View users": the working
  // project's users; the comparison of its users with the workstation's
  // (an audited project only). Each does nothing without what it shows.
  void ShowLoggedUser();
  void ShowProjectUsers();
  void CompareUsers();

  MainViewState State() const;
  int GetCurrentPage() const { return m_currentPage; }
  CDlgTab* GetPage(int index) const;
  wxNotebook* GetTabs() const { return m_tabs; }
  CQelDoc* GetDocument() const { return m_doc; }
  void SetTreeWindow(wxWindow* tree);
  wxWindow* GetTreeWindow() const { return m_treePane; }
  void SetLoggedUserText(const std::string& text) { m_loggedUser = text; }
  const std::string& GetLoggedUserText() const { return m_loggedUser; }
  std::string GetCaptionText() const { return m_caption; }

 private:
  void CreateControls();
  void OnNotify(CQelNotifyEvent& event);
  void OnPageChanging(wxBookCtrlEvent& event);
  void OnPageChanged(wxBookCtrlEvent& event);
  void OnTabsKey(wxKeyEvent& event);
  void OnCommand(wxCommandEvent& event);
  void OnUpdateCommand(wxUpdateUIEvent& event);
  void OnButton(wxCommandEvent& event);
  void OnHelpEvent(wxHelpEvent& event);
  void PlacePage(CDlgTab* page);
  void OnSize(wxSizeEvent& event);
  bool OpenWorkingProject(int mode, const std::string& path);
  // The working project object took the place of another: the tree, the
  // caption, the title and the pages show the one now open.
  void ShowWorkingProject();

  std::array<CDlgTab*, 7> m_pages{};
  int m_currentPage = 0;
  bool m_firstUpdate = true;
  CQelDoc* m_doc = nullptr;
  std::string m_caption = "Working project";
  std::string m_loggedUser;
  std::string m_workingPath;
  bool m_cfrProject = false;
  bool m_largeIcons = false;  // the last document's choice, which the next one takes
  wxWindow* m_treePane = nullptr;

  CComboBoxFilePath* m_pathCombo = nullptr;
  wxButton* m_browse = nullptr;
  wxButton* m_refresh = nullptr;
  wxButton* m_userView = nullptr;
  wxButton* m_login = nullptr;
  wxButton* m_viewUsers = nullptr;
  wxButton* m_help = nullptr;
  wxStaticText* m_loggedUserCtrl = nullptr;
  wxStaticText* m_pathLabel = nullptr;
  wxTipWindow* m_popup = nullptr;
  std::string m_popupText;
  wxStaticBitmap* m_userIcon = nullptr;
  wxStaticBox* m_captionBox = nullptr;
  wxNotebook* m_tabs = nullptr;
};

// The main view while it lives; null before and after.
CQelViewTab* GetMainView();

// The text of a pop-up file of the help book in the Language setting's
// language ("" when there is none): the program reads its help books.
using HelpPopupSource = std::function<std::string(const std::string& file)>;
void SetHelpPopupSource(HelpPopupSource source);

class CQelView : public wxView {
 public:
  bool OnCreate(wxDocument* doc, long flags) override;
  void OnDraw(wxDC*) override {}
  void OnUpdate(wxView*, wxObject*) override {}
  bool OnClose(bool deleteWindow) override;
  wxPrintout* OnCreatePrintout() override;
  // The frame's caption: the model's name, then the program's.
  void OnChangeFilename() override;

 private:
  wxDECLARE_DYNAMIC_CLASS(CQelView);
};

}  // namespace qel
