/*
 * Builds and fills a modeless properties dialog for a display window. Create makes the wxDialog
 * over the display window's own window, lays out labelled rows in BuildControls, binds the
 * handlers and calls InitDialog. Its handler, OnInitDialog, places the dialog, reads the display
 * object into string fields, fills the surfaces list, and then copies each string into the row
 * control with the matching id. Closing by the button or by the window frame goes through Close,
 * which clears the owner's pointer to this dialog before destroying it.
 */
#include "display/ui/DlgDDWndProp.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/ui/WholeOnScreen.h"
#include "common/ui/WxText.h"
#include "display/DisplayText.h"
#include "display/ui/DDDisplay.h"
#include "display/ui/WndDD.h"

namespace qel {

using namespace qel::display;

namespace {

// Turns wx's origin-plus-size rectangle into left, top, right, bottom; x=10, y=20, width=100,
// height=50 gives {10, 20, 110, 70}.
QelRect ToRect(const wxRect& r) { return QelRect{r.x, r.y, r.x + r.width, r.y + r.height}; }

}  // namespace

// A null window leaves both the window and the display null, and Create then returns false.
CDlgDDWndProp::CDlgDDWndProp(CWndDD* window, const wxPoint* position)
    : m_wndDD(window), m_displayObj(window ? window->GetDisplay() : nullptr), m_position(position) {}

// Replaces the window, display and position given to the constructor, then builds the dialog as
// the no-argument overload does.
bool CDlgDDWndProp::Create(CWndDD* window, const wxPoint* position) {
  m_wndDD = window;
  m_displayObj = window ? window->GetDisplay() : nullptr;
  m_position = position;
  return Create();
}

bool CDlgDDWndProp::Create() {
  wxWindow* parent = m_wndDD ? m_wndDD->GetWindow() : nullptr;
  // Without a parent window nothing is made and m_created stays false.
  if (!parent) return false;
  m_created = wxDialog::Create(parent, wxID_ANY, "Dialog", wxDefaultPosition, wxDefaultSize,
                               wxCAPTION | wxSTAY_ON_TOP | wxRESIZE_BORDER);
  if (!m_created) return false;
  BuildControls();
  Bind(wxEVT_INIT_DIALOG, &CDlgDDWndProp::OnInitDialog, this);
  Bind(wxEVT_MOVE, &CDlgDDWndProp::OnMove, this);
  Bind(wxEVT_BUTTON, &CDlgDDWndProp::OnClose, this, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, &CDlgDDWndProp::OnCloseWindow, this);
  // InitDialog sends wxEVT_INIT_DIALOG, so the controls must already exist and the handler must be
  // bound before this call.
  InitDialog();
  return true;
}

void CDlgDDWndProp::BuildControls() {
  // One row is a 120-pixel label plus a control carrying `id`: a read-only multi-line text box, or
  // a static text. SetDlgItemTextA later finds that control by the same id, so the id is what ties
  // a row to its string field.
  auto row = [this](wxSizer* sizer, const char* label, int id, bool multiLine = false) {
    wxBoxSizer* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(new wxStaticText(this, wxID_ANY, label, wxDefaultPosition, wxSize(120, -1)), 0,
              wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    if (multiLine) {
      line->Add(new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(360, 60), wxTE_MULTILINE | wxTE_READONLY), 1,
                wxEXPAND);
    } else {
      line->Add(new wxStaticText(this, id, "", wxDefaultPosition, wxSize(360, -1)), 1, wxALIGN_CENTER_VERTICAL);
    }
    sizer->Add(line, 0, wxEXPAND | wxALL, 2);
  };
  wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);

  m_monitorGroup = new wxStaticBox(this, wxID_ANY, "Monitor");
  wxStaticBoxSizer* monitor = new wxStaticBoxSizer(m_monitorGroup, wxVERTICAL);
  row(monitor, "GUID", kIdGuid);
  row(monitor, "Monitor", kIdMonitorRect);
  row(monitor, "Local memory", kIdMemLocal);
  row(monitor, "Nonlocal memory", kIdMemNonlocal);
  column->Add(monitor, 0, wxEXPAND | wxALL, 6);

  m_windowGroup = new wxStaticBox(this, wxID_ANY, "Window");
  wxStaticBoxSizer* window = new wxStaticBoxSizer(m_windowGroup, wxVERTICAL);
  row(window, "Window", kIdWindowRect);
  row(window, "Client", kIdWindowClient);
  row(window, "Display client", kIdDisplayClient);
  row(window, "Display screen", kIdDisplayScreen);
  column->Add(window, 0, wxEXPAND | wxALL, 6);

  // These two rows sit directly in the column, outside both group boxes.
  row(column, "Last error", kIdLastError);
  row(column, "Capabilities", kIdCaps, true);
  m_listSurfaces = new wxListCtrl(this, kIdSurfaces, wxDefaultPosition, wxSize(480, 180),
                                  wxLC_REPORT | wxLC_HRULES | wxLC_VRULES | wxLC_SINGLE_SEL);
  column->Add(m_listSurfaces, 1, wxEXPAND | wxALL, 6);
  column->Add(new wxButton(this, wxID_CANCEL, "Close"), 0, wxALIGN_RIGHT | wxALL, 6);
  SetSizerAndFit(column);
}

void CDlgDDWndProp::OnInitDialog(wxInitDialogEvent&) {
  // At the point the menu was opened, as far as the whole dialog shows on
  // that screen (its "Close" too, near the screen's edge).
  if (m_position) Move(*m_position);
  KeepWholeOnScreen(this);
  if (m_displayObj) {
    CDDDisplay& d = *m_displayObj;
    m_monitorGroup->SetLabel(
        wxString::Format("Monitor: %d%s", d.GetDisplaySelected(), d.IsPrimary() ? " (primary)" : ""));
    m_windowGroup->SetLabel(wxString::Format("Window%s", d.IsWindowed() ? "" : " (fullscreen)"));

    m_guid = d.StringDisplayGUID();
    QelRect r;
    // GetRect is called with 0 for the monitor row, and below with 3 and 4 for the display-client
    // and display-screen rows.
    d.GetRect(r, 0);
    m_monitor = FormatRect(r);
    // The window row is in screen coordinates. The client row starts at 0,0, so an 800x600 client
    // area shows as {0, 0, 800, 600}.
    if (wxWindow* w = m_wndDD->GetWindow()) {
      m_windowText = FormatRect(ToRect(w->GetScreenRect()));
      const wxSize client = w->GetClientSize();
      m_windowClient = FormatRect(QelRect{0, 0, client.x, client.y});
    }
    d.GetRect(r, 3);
    m_displayClient = FormatRect(r);
    d.GetRect(r, 4);
    m_displayScreen = FormatRect(r);
    m_lastError = d.StringErrMessageLast();

    std::string total, free;
    // Each memory row reads total, then free, joined by a slash. It stays empty when
    // StringMemAvailable fails; true asks for local memory, false for nonlocal.
    if (d.StringMemAvailable(total, free, true)) m_memLocal = total + "/" + free;
    if (d.StringMemAvailable(total, free, false)) m_memNonlocal = total + "/" + free;

    std::string hardware, further;
    uint32_t memTotal = 0, memFree = 0, maxVP = 0;
    // The capabilities text holds MaxVP and the total and free memory, then the hardware words,
    // then the further words after a comma when there are any.
    if (d.StringDDCapsHardware(hardware, further, memTotal, memFree, maxVP)) {
      m_capsText = wxString::Format("MaxVP=%u, MemTotal=%s, MemFree=%s, ", maxVP, CDDDisplay::StringMem(memTotal),
                                    CDDDisplay::StringMem(memFree))
                       .utf8_string() +
                   hardware;
      if (!further.empty()) m_capsText += ", " + further;
    }
  }

  // ClearAll removes the columns as well as the items, so the four columns are appended anew.
  m_listSurfaces->ClearAll();
  m_listSurfaces->AppendColumn(wxString::FromUTF8("\xC2\xB9"), wxLIST_FORMAT_RIGHT, 20);
  m_listSurfaces->AppendColumn("Size", wxLIST_FORMAT_RIGHT, 50);
  m_listSurfaces->AppendColumn("Bits", wxLIST_FORMAT_RIGHT, 50);
  m_listSurfaces->AppendColumn("Capabilities", wxLIST_FORMAT_LEFT, 150);
  int row = 0;
  // The front and back surfaces come first, then numbers 0 to 7. The row index advances only for a
  // surface that exists, which keeps the rows contiguous: if only F and 0 exist, they fill rows 0
  // and 1.
  for (const int n : {kSurfaceFront, kSurfaceBack, 0, 1, 2, 3, 4, 5, 6, 7}) {
    if (SetListItem(row, n)) ++row;
  }
  // Each column becomes wide enough for both its contents and its header.
  for (int c = 0; c < 4; ++c) m_listSurfaces->SetColumnWidth(c, wxLIST_AUTOSIZE_USEHEADER);

  if (m_displayObj) SetTitle(AttributeWords(m_displayObj->GetAttr()));

  // Fields that were never set, for example when there is no display object, are written as empty
  // text.
  SetDlgItemTextA(kIdGuid, m_guid);
  SetDlgItemTextA(kIdMonitorRect, m_monitor);
  SetDlgItemTextA(kIdWindowRect, m_windowText);
  SetDlgItemTextA(kIdWindowClient, m_windowClient);
  SetDlgItemTextA(kIdDisplayClient, m_displayClient);
  SetDlgItemTextA(kIdDisplayScreen, m_displayScreen);
  SetDlgItemTextA(kIdLastError, m_lastError);
  SetDlgItemTextA(kIdCaps, m_capsText);
  SetDlgItemTextA(kIdMemLocal, m_memLocal);
  SetDlgItemTextA(kIdMemNonlocal, m_memNonlocal);
}

bool CDlgDDWndProp::SetListItem(int row, int n) {
  int width = 0, height = 0, bits = 0;
  uint32_t caps = 0;
  if (!m_displayObj || !m_displayObj->SurfaceDescribe(n, width, height, bits, caps)) return false;
  // The row's name is F for the front surface, B for the back surface, or else the surface number.
  const wxString name = n == kSurfaceFront  ? wxString("F")
                        : n == kSurfaceBack ? wxString("B")
                                            : wxString::Format("%d", n);
  const long item = m_listSurfaces->InsertItem(row, name);
  m_listSurfaces->SetItem(item, 1, wxString::Format("%dx%d", width, height));
  m_listSurfaces->SetItem(item, 2, wxString::Format("%d", bits));
  m_listSurfaces->SetItem(item, 3, SurfaceCapsWords(caps, false));
  return true;
}

void CDlgDDWndProp::SetDlgItemTextA(int id, const std::string& text) {
  wxWindow* control = FindWindow(id);
  if (!control) return;
  if (wxTextCtrl* edit = dynamic_cast<wxTextCtrl*>(control)) {
    // ChangeValue fills a text box without raising a text-change event; any other control gets the
    // text as its label.
    edit->ChangeValue(ToWx(text));
  } else {
    control->SetLabel(ToWx(text));
  }
}

void CDlgDDWndProp::OnMove(wxMoveEvent& event) {
  event.Skip();
  Refresh();  // stays drawn over the full-screen display
}

void CDlgDDWndProp::OnClose(wxCommandEvent&) { Close(); }
void CDlgDDWndProp::OnCloseWindow(wxCloseEvent&) { Close(); }

void CDlgDDWndProp::Close() {
  // The owner's pointer is cleared only while it still refers to this dialog; Destroy then deletes
  // the dialog once the event loop is idle.
  if (m_wndDD && m_wndDD->GetPropertiesDialog() == this) m_wndDD->ForgetPropertiesDialog();
  Destroy();
}

}  // namespace qel
