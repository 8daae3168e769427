/*
 * Builds the display page: a display chooser with a full-screen test, plus video mode, resolution
 * and pixel-depth lists. The display object enumerates displays once, in the constructor. If that
 * fails, the chooser and the test are disabled and every list stays empty. Choosing a display
 * stores screenInd in the sheet; the three mode lists only set the page's own width, height and
 * bits. The test takes the stored display full screen and draws a white square with a black inner
 * square on black. It locks the sheet and polls a deadline every millisecond, then frees the
 * display.
 */
#include "admin/ui/MySysCfgScr.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <chrono>

#include "common/ui/WxText.h"
#include "include/qel/DisplayInterface.h"

namespace qel {

namespace {

constexpr int kTickMs = 1;
constexpr uint32_t kFullScreenFlags = 0;  // the cursor is hidden
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kWhite = 0x00FFFFFF;

// Monotonic milliseconds for the test deadline.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

wxComboBox* NewCombo(wxWindow* parent, int id, int width) {
  return new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxSize(width, -1), 0, nullptr, wxCB_READONLY);
}

}  // namespace

CMySysCfgScr::CMySysCfgScr(CMySysCfg* sheet, wxWindow* parent) : CSysCfgPage(sheet, parent), m_timer(this, kTimerTest) {
  m_resolution = NewCombo(this, kIdResolution, 180);
  m_pixelBits = NewCombo(this, kIdPixelBits, 180);
  m_videoMode = NewCombo(this, kIdVideoMode, 180);
  auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Display");
  group->GetStaticBox()->SetId(kIdTestGroup);
  m_test = new wxButton(group->GetStaticBox(), kIdTest, "Test");
  m_name = new wxStaticText(group->GetStaticBox(), kIdDisplayName, wxEmptyString, wxDefaultPosition, wxSize(300, -1),
                            wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
  m_status = new wxStaticText(group->GetStaticBox(), kIdStatus, wxEmptyString, wxDefaultPosition, wxSize(300, -1),
                              wxST_NO_AUTORESIZE);
  // The display combo is a child of the group box, like the test button beside it.
  m_deviceCtrl = NewCombo(group->GetStaticBox(), kIdDevice, 320);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(m_deviceCtrl, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  row->Add(m_test, 0);
  group->Add(row, 0, wxEXPAND | wxALL, 5);
  group->Add(m_name, 0, wxEXPAND | wxALL, 5);
  group->Add(m_status, 0, wxEXPAND | wxALL, 5);

  auto* modes = new wxFlexGridSizer(2, 5, 8);
  modes->Add(new wxStaticText(this, wxID_ANY, "Video mode"), 0, wxALIGN_CENTER_VERTICAL);
  modes->Add(m_videoMode);
  modes->Add(new wxStaticText(this, wxID_ANY, "Resolution, pixels"), 0, wxALIGN_CENTER_VERTICAL);
  modes->Add(m_resolution);
  modes->Add(new wxStaticText(this, wxID_ANY, "Pixel, bits"), 0, wxALIGN_CENTER_VERTICAL);
  modes->Add(m_pixelBits);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(group, 0, wxEXPAND | wxALL, 5);
  top->Add(modes, 0, wxALL, 8);
  SetSizer(top);

  Bind(wxEVT_COMBOBOX, &CMySysCfgScr::OnDevice, this, kIdDevice);
  Bind(wxEVT_COMBOBOX, &CMySysCfgScr::OnResolution, this, kIdResolution);
  Bind(wxEVT_COMBOBOX, &CMySysCfgScr::OnPixelBits, this, kIdPixelBits);
  Bind(wxEVT_COMBOBOX, &CMySysCfgScr::OnVideoMode, this, kIdVideoMode);
  Bind(wxEVT_BUTTON, &CMySysCfgScr::OnTest, this, kIdTest);
  Bind(wxEVT_TIMER, &CMySysCfgScr::OnTimer, this);

  // Handlers are bound before this early return, so they exist even when nothing is listed.
  m_enumerated = m_display.DisplayEnum();
  if (!m_enumerated) {
    m_test->Enable(false);
    m_deviceCtrl->Enable(false);
    return;
  }
  for (int i = 0; i < m_display.GetDisplayNum(); ++i)
    m_deviceCtrl->Append(ToWx(m_display.GetMonitorName(i) + " " + m_display.GetDisplayName(i)));
  const int index = Values().screenInd;
  // An index outside the enumeration leaves the combo unselected.
  if (index >= 0 && index < m_display.GetDisplayNum()) m_deviceCtrl->SetSelection(index);
  m_name->SetLabel(ToWx(m_display.GetDisplayName(index)));

  for (int i = 0; i < kResolutionCount; ++i) m_resolution->Append(ResolutionText(i));
  m_resolution->SetSelection(ResolutionEntryOfWidth(m_width));
  for (int i = 0; i < kPixelBitsCount; ++i) m_pixelBits->Append(std::to_string(PixelBitsAt(i)));
  m_pixelBits->SetSelection(PixelBitsEntryOf(m_bits));
  for (int i = 0; i < kVideoModeCount; ++i) m_videoMode->Append(VideoModeText(i));
  m_videoMode->SetSelection(VideoModeEntryOf(m_width, m_bits));
  // The list selections are made from m_width and m_bits before these are zeroed; afterwards they
  // change only through the three list handlers.
  m_width = m_height = m_bits = 0;
}

CMySysCfgScr::~CMySysCfgScr() { StopTests(); }

void CMySysCfgScr::StopTests() {
  if (m_testRunning) StopTest();
}

void CMySysCfgScr::OnDevice(wxCommandEvent&) {
  const int i = m_deviceCtrl->GetSelection();
  // An index outside the enumeration is ignored; a new display clears the old status text.
  if (i < 0 || i >= m_display.GetDisplayNum()) return;
  Values().screenInd = i;
  m_name->SetLabel(ToWx(m_display.GetDisplayName(i)));
  m_status->SetLabel(wxEmptyString);
}

void CMySysCfgScr::OnResolution(wxCommandEvent&) {
  const CVideoModeEntry r = ResolutionAt(m_resolution->GetSelection());
  m_width = r.width;
  m_height = r.height;
}

void CMySysCfgScr::OnPixelBits(wxCommandEvent&) { m_bits = PixelBitsAt(m_pixelBits->GetSelection()); }

void CMySysCfgScr::OnVideoMode(wxCommandEvent&) {
  // A video mode entry sets all three fields at once, replacing earlier resolution and bit
  // choices.
  const CVideoModeEntry m = VideoModeAt(m_videoMode->GetSelection());
  m_width = m.width;
  m_height = m.height;
  m_bits = m.bits;
}

void CMySysCfgScr::OnTest(wxCommandEvent&) {
  if (m_testRunning) {
    StopTest();
  } else {
    StartTest();
  }
}

void CMySysCfgScr::StartTest() {
  // Uses the stored display index; if full screen fails, nothing is locked or started.
  if (!m_display.CreateFullScreen(Values().screenInd, kFullScreenFlags)) return;
  DrawTestPicture();
  m_testRunning = true;
  // The deadline is the start time plus kDisplayTestMs, checked by TestTick.
  m_endMs = NowMs() + kDisplayTestMs;
  m_test->SetLabel("Stop");
  LockSheet(true);
  m_timer.Start(kTickMs);
}

void CMySysCfgScr::DrawTestPicture() {
  // Square positions and sides are derived from the full-screen resolution.
  const CTestSquares s = DisplayTestSquares(m_display.GetResolutionX(), m_display.GetResolutionY());
  m_display.SurfaceClear(kSurfaceBack, kBlack);
  // Drawing needs the back surface's DC, which is released before Present; without one, only the
  // black clear is presented.
  if (CDC* dc = m_display.SurfaceGetDC(kSurfaceBack)) {
    dc->FillSolidRect(s.outerLeft, s.outerTop, s.outerSide, s.outerSide, kWhite);
    dc->FillSolidRect(s.innerLeft, s.innerTop, s.innerSide, s.innerSide, kBlack);
    m_display.SurfaceReleaseDC(kSurfaceBack, dc);
  }
  m_display.Present(true);
}

void CMySysCfgScr::StopTest() {
  m_timer.Stop();
  // The timer stops before the display is freed, so no tick runs on a freed display.
  m_display.Free();
  m_testRunning = false;
  m_test->SetLabel("Test");
  LockSheet(false);
}

void CMySysCfgScr::TestTick() {
  // The test ends on the first tick at or after the deadline set in StartTest.
  if (m_testRunning && NowMs() >= m_endMs) StopTest();
}

void CMySysCfgScr::OnTimer(wxTimerEvent&) { TestTick(); }

}  // namespace qel
