// The program's one top-level window: the toolbar, the menus (the Project
// menu trimmed to the program's mode), the status bar and a splitter with
// the project tree on the left and the main view on the right. It relays
// the login and print notifications to the main view, keeps the "Large
// icons" item, and stores and restores its placement and pane size through
// the window state it is given (the application reads and writes it).
#pragma once

#include <wx/docview.h>

#include "core/settings/QelSettings.h"

class wxBitmap;
class wxSplitterWindow;

namespace qel {

class CQelDoc;
class CQelNotifyEvent;
class CQelViewTab;

// A picture a window hands to the frame for printing (notify codes 41 to
// 43): the picture and the part of it to print. Lives for the sent call.
struct QelPrintRequest {
  const wxBitmap* picture = nullptr;
  wxRect area;
};

// A frame that knows its first activation.
class CPersistentFrame : public wxDocParentFrame {
 public:
  CPersistentFrame(wxDocManager* manager, const wxString& title);
  bool IsFirstActivation() const { return m_firstActivation; }

 protected:
  bool m_firstActivation = true;
};

class CMainFrame : public CPersistentFrame {
 public:
  static constexpr int kMinPaneSize = 10;

  // state: the application's window state, read at the first activation
  // and written when the frame goes (not owned; it outlives the frame).
  CMainFrame(wxDocManager* manager, QelWindowState* state);
  ~CMainFrame() override;

  // Shows the frame with the stored placement the first time.
  void ActivateFrame();

  CQelViewTab* GetMainView() const { return m_view; }
  wxWindow* GetTreePane() const { return m_treePane; }
  wxSplitterWindow* GetSplitter() const { return m_splitter; }

  // Stores the placement into the window state (done when the frame closes).
  void SavePlacement();
  // The document manager goes before the frame (a start that ended early
  // leaves the frame to be destroyed later): the frame's events no longer
  // reach it.
  void ForgetDocumentManager() { m_docManager = nullptr; }
  // The document the frame shows (null between two).
  CQelDoc* CurrentDocument() const;
  // The status bar's "CAP", "NUM" and "SCRL" as the lock keys stand (done
  // at each change of the keyboard's state).
  void UpdateLockKeyPanes();

 private:
  // File > New Model (its menu item, the toolbar's first button, Ctrl+N)
  // goes to the main view before the document manager, which would only
  // renew the document.
  bool TryBefore(wxEvent& event) override;
  // The tree pane's width at the first start: room for the tree's texts.
  int OpeningTreeWidth() const;
  void CreateToolbar();
  void CreateMenus();
  void OnNotify(CQelNotifyEvent& event);
  void OnLargeIcons(wxCommandEvent& event);
  void OnContextHelp(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnActivate(wxActivateEvent& event);

  QelWindowState* m_state;
  wxSplitterWindow* m_splitter = nullptr;
  wxWindow* m_treePane = nullptr;
  CQelViewTab* m_view = nullptr;
  bool m_inContextHelp = false;
  void* m_keymap = nullptr;  // the toolkit's keyboard map, whose lock keys the panes follow
  unsigned long m_keymapHandler = 0;
};

// The left pane: the program installs the project tree's factory; without
// one the pane is empty.
using TreePaneFactory = wxWindow* (*)(wxWindow* parent);
void SetTreePaneFactory(TreePaneFactory factory);

}  // namespace qel
