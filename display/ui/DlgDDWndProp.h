// The properties dialog of a live display: monitor, areas, memory,
// capabilities, the surfaces and the last error. Modeless; at most one per
// display window, opened from its "Properties" context menu.
#pragma once

#include <wx/dialog.h>

#include <string>

#include "display/ui/ScreenExport.h"

class wxListCtrl;
class wxStaticBox;

namespace qel {

class CDDDisplay;
class CWndDD;

class QEL_SCREEN_API CDlgDDWndProp : public wxDialog {
 public:
  // Control ids.
  enum : int {
    kIdSurfaces = 3002,
    kIdGuid = 1204,
    kIdWindowRect = 1206,
    kIdMonitorRect = 1208,
    kIdWindowClient = 1209,
    kIdDisplayClient = 1212,
    kIdDisplayScreen = 1213,
    kIdLastError = 3004,
    kIdMemNonlocal = 3005,
    kIdMemLocal = 3006,
    kIdCaps = 3007,
  };

  CDlgDDWndProp(CWndDD* window, const wxPoint* position);

  // Creates the dialog over the display window; false without a window.
  bool Create();
  bool Create(CWndDD* window, const wxPoint* position);

  // One surfaces row; false when surface n does not exist.
  bool SetListItem(int row, int n);
  // Sets a control's text when the control exists.
  void SetDlgItemTextA(int id, const std::string& text);

  wxStaticBox* GetMonitorGroup() const { return m_monitorGroup; }
  wxStaticBox* GetWindowGroup() const { return m_windowGroup; }

 private:
  void BuildControls();
  void OnInitDialog(wxInitDialogEvent& event);
  void OnMove(wxMoveEvent& event);
  void OnClose(wxCommandEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void Close();

  wxListCtrl* m_listSurfaces = nullptr;
  std::string m_guid;
  std::string m_monitor;
  std::string m_windowText;
  std::string m_windowClient;
  std::string m_displayClient;
  std::string m_displayScreen;
  std::string m_lastError;
  std::string m_capsText;
  std::string m_memLocal;
  std::string m_memNonlocal;
  CWndDD* m_wndDD;
  CDDDisplay* m_displayObj;
  const wxPoint* m_position;
  bool m_created = false;
  wxStaticBox* m_monitorGroup = nullptr;
  wxStaticBox* m_windowGroup = nullptr;
};

}  // namespace qel
