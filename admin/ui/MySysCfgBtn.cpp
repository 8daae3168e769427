/*
 * Builds the response-device page and runs its two live tests. CButtonPageState holds the chosen
 * type and device and the test flags. After each change, ApplyType copies the state's enables onto
 * the controls and locks the sheet's tabs whenever the state forbids them, and StoreChoice writes
 * the type and index to the sheet's values. The device test acquires the chosen device and shows
 * its formatted raw state on each timer tick. The response test selects and acquires a
 * CResponseDevice and shows its button mask. Both timers share OnTimer, which dispatches by timer
 * id.
 */
#include "admin/ui/MySysCfgBtn.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <string>

#include "common/ui/WxText.h"
#include "engine/input/InputDevices.h"

namespace qel {

namespace {

// Period of both test timers, in milliseconds.
constexpr int kTickMs = 1;
constexpr InputWindow kAnyWindow = 0;  // the input layer reads the whole X display

// One row's control ids and radio caption; the index into kTypes is also used as the button type
// value everywhere below.
struct TypeControls {
  int radio;
  int combo;
  int test;
  const char* caption;
};

// Per type, in the order keyboard, mouse, game pad, joystick.
constexpr TypeControls kTypes[kDeviceTypeCount] = {
    {CMySysCfgBtn::kIdKeyboardRadio, CMySysCfgBtn::kIdKeyboardCombo, CMySysCfgBtn::kIdKeyboardTest, "Keyboard"},
    {CMySysCfgBtn::kIdMouseRadio, CMySysCfgBtn::kIdMouseCombo, CMySysCfgBtn::kIdMouseTest, "Mouse"},
    {CMySysCfgBtn::kIdGamePadRadio, CMySysCfgBtn::kIdGamePadCombo, CMySysCfgBtn::kIdGamePadTest, "Game Pad"},
    {CMySysCfgBtn::kIdJoystickRadio, CMySysCfgBtn::kIdJoystickCombo, CMySysCfgBtn::kIdJoystickTest, "Joystick"},
};

// An unknown type gives an empty name.
std::string DeviceNameOf(int type, int index) {
  switch (type) {
    case kButtonTypeKeyboard:
      return GetKeyboardName(index);
    case kButtonTypeMouse:
      return GetMouseName(index);
    case kButtonTypeGamePad:
      return GetGamePadName(index);
    case kButtonTypeJoystick:
      return GetJoystickName(index);
    default:
      return {};
  }
}

// An unknown type is refused, so StartDeviceTest returns before touching the state.
InputResult AcquireDeviceOfType(int type, int index) {
  switch (type) {
    case kButtonTypeKeyboard:
      return AcquireKeyboard(kAnyWindow, index);
    case kButtonTypeMouse:
      return AcquireMouse(kAnyWindow, index);
    case kButtonTypeGamePad:
      return AcquireGamePad(kAnyWindow, index);
    case kButtonTypeJoystick:
      return AcquireJoystick(kAnyWindow, index);
    default:
      return kInputRefused;
  }
}

// The data text of one read of the device under test.
std::string ReadDeviceText(int type) {
  switch (type) {
    case kButtonTypeKeyboard: {
      // Zeroed first, so any bytes the read leaves unset format as zero.
      uint8_t keys[kKeyboardStateSize] = {};
      ReadKeyboard(keys);
      return FormatKeyboardData(keys, kKeyboardStateSize);
    }
    case kButtonTypeMouse: {
      MouseState mouse;
      ReadMouse(&mouse);
      return FormatMouseData(mouse);
    }
    case kButtonTypeGamePad:
    case kButtonTypeJoystick: {
      JoystickState pad;
      // Game pad and joystick share one state type and formatter, and differ only in the read
      // call.
      if (type == kButtonTypeGamePad) {
        ReadGamePad(&pad);
      } else {
        ReadJoystick(&pad);
      }
      return FormatPadData(pad);
    }
    default:
      return {};
  }
}

// Holds one count per type, indexed by type; the state is built from these counts.
std::array<int, kDeviceTypeCount> ListedCounts() {
  std::array<int, kDeviceTypeCount> counts{};
  for (int t = 0; t < kDeviceTypeCount; ++t) counts[static_cast<size_t>(t)] = GetButtonDeviceCount(t);
  return counts;
}

}  // namespace

CMySysCfgBtn::CMySysCfgBtn(CMySysCfg* sheet, wxWindow* parent)
    : CSysCfgPage(sheet, parent), m_deviceTimer(this, kTimerDevice), m_responseTimer(this, kTimerResponse) {
  // The state starts from the sheet's stored type and index before any control exists.
  m_state = std::make_unique<CButtonPageState>(ListedCounts(), Values().buttonType, Values().buttonInd);

  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* devices = new wxStaticBoxSizer(wxVERTICAL, this, "Response device");
  auto* grid = new wxFlexGridSizer(3, 5, 8);
  grid->AddGrowableCol(1);
  for (int t = 0; t < kDeviceTypeCount; ++t) {
    const auto i = static_cast<size_t>(t);
    // wxRB_GROUP on the first radio only makes the four radios one exclusive group.
    m_radios[i] = new wxRadioButton(devices->GetStaticBox(), kTypes[t].radio, kTypes[t].caption, wxDefaultPosition,
                                    wxDefaultSize, t == 0 ? wxRB_GROUP : 0);
    m_combos[i] = new wxComboBox(devices->GetStaticBox(), kTypes[t].combo, wxEmptyString, wxDefaultPosition,
                                 wxSize(260, -1), 0, nullptr, wxCB_READONLY);
    m_tests[i] = new wxButton(devices->GetStaticBox(), kTypes[t].test, "Test");
    grid->Add(m_radios[i], 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_combos[i], 1, wxEXPAND);
    grid->Add(m_tests[i], 0);
  }
  devices->Add(grid, 0, wxEXPAND | wxALL, 5);
  // A fixed height without auto-resize keeps the layout still while the text changes on every
  // tick.
  m_data = new wxStaticText(devices->GetStaticBox(), kIdData, wxEmptyString, wxDefaultPosition, wxSize(-1, 20),
                            wxST_NO_AUTORESIZE);
  devices->Add(m_data, 0, wxEXPAND | wxALL, 5);
  top->Add(devices, 0, wxEXPAND | wxALL, 5);

  auto* response = new wxStaticBoxSizer(wxHORIZONTAL, this, "Response buttons");
  m_responseTestCtrl = new wxButton(response->GetStaticBox(), kIdResponseTest, "Test");
  m_responseName = new wxStaticText(response->GetStaticBox(), kIdResponseName, wxEmptyString, wxDefaultPosition,
                                    wxSize(220, -1), wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
  m_responseMask = new wxStaticText(response->GetStaticBox(), kIdResponseMask, wxEmptyString, wxDefaultPosition,
                                    wxSize(60, -1), wxST_NO_AUTORESIZE);
  response->Add(m_responseTestCtrl, 0, wxALL, 5);
  response->Add(m_responseName, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  response->Add(m_responseMask, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(response, 0, wxEXPAND | wxALL, 5);
  SetSizer(top);

  // SetValue sends no radio event, so ApplyType is called directly to set the enables and the
  // lock.
  m_radios[static_cast<size_t>(m_state->Type())]->SetValue(true);
  ApplyType();

  // The device system of the tests; its own failure message is shown.
  m_inputCreated = CreateDirectInput() == kInputOk;
  // Without the device system the combos stay empty and both tests return at once.
  if (m_inputCreated) {
    for (int t = 0; t < kDeviceTypeCount; ++t) {
      wxComboBox* combo = m_combos[static_cast<size_t>(t)];
      combo->Clear();
      const int count = m_state->DeviceCount(t);
      for (int d = 0; d < count; ++d) combo->Append(ToWx(DeviceNameOf(t, d)));
      // An index past the listed devices leaves the combo unselected; for example, index 2 with 2
      // devices.
      if (count > 0 && m_state->SelectedIndex(t) < count) combo->SetSelection(m_state->SelectedIndex(t));
    }
  }

  for (int t = 0; t < kDeviceTypeCount; ++t) {
    Bind(wxEVT_RADIOBUTTON, &CMySysCfgBtn::OnRadio, this, kTypes[t].radio);
    Bind(wxEVT_COMBOBOX, &CMySysCfgBtn::OnCombo, this, kTypes[t].combo);
    Bind(wxEVT_BUTTON, &CMySysCfgBtn::OnDeviceTest, this, kTypes[t].test);
  }
  Bind(wxEVT_BUTTON, &CMySysCfgBtn::OnResponseTest, this, kIdResponseTest);
  Bind(wxEVT_TIMER, &CMySysCfgBtn::OnTimer, this);
}

CMySysCfgBtn::~CMySysCfgBtn() {
  StopTests();
  // Tests are stopped first, so their devices are released before the device system itself.
  if (m_inputCreated) ReleaseDirectInput();
}

void CMySysCfgBtn::StopTests() {
  // Each test is stopped only if running, so a repeated call does nothing.
  if (m_state->DeviceTestRunning()) StopDeviceTest();
  if (m_state->ResponseTestRunning()) StopResponseTest();
}

void CMySysCfgBtn::StoreChoice() {
  Values().buttonType = m_state->Type();
  Values().buttonInd = m_state->Index();
}

void CMySysCfgBtn::ApplyType() {
  const CButtonPageEnables e = m_state->Enables();
  for (size_t i = 0; i < kDeviceTypeCount; ++i) {
    m_radios[i]->Enable(e.radio[i]);
    m_combos[i]->Enable(e.combo[i]);
    m_tests[i]->Enable(e.test[i]);
  }
  m_responseTestCtrl->Enable(e.responseTest);
  // The sheet is locked whenever the state disallows tab changes.
  LockSheet(!e.tabs);
}

void CMySysCfgBtn::ShowDeviceTestCaption() {
  // Only the current type's button is relabelled, and the data line is cleared on both start and
  // stop.
  m_tests[static_cast<size_t>(m_state->Type())]->SetLabel(m_state->DeviceTestRunning() ? "Stop" : "Test");
  m_data->SetLabel(wxEmptyString);
}

void CMySysCfgBtn::OnRadio(wxCommandEvent& event) {
  for (int t = 0; t < kDeviceTypeCount; ++t) {
    // An id matching no radio leaves the type unchanged, but the values are still stored.
    if (kTypes[t].radio == event.GetId()) m_state->ChooseType(t);
  }
  StoreChoice();
  ApplyType();
}

void CMySysCfgBtn::OnCombo(wxCommandEvent& event) {
  for (int t = 0; t < kDeviceTypeCount; ++t) {
    if (kTypes[t].combo != event.GetId()) continue;
    // That type's device is released before its index changes, so nothing stays acquired under the
    // old choice.
    ReleaseDeviceOfType(t);
    m_state->ChooseDevice(t, m_combos[static_cast<size_t>(t)]->GetSelection());
  }
  StoreChoice();
}

void CMySysCfgBtn::ReleaseDeviceOfType(int type) {
  switch (type) {
    case kButtonTypeKeyboard:
      qel::ReleaseKeyboard();
      break;
    case kButtonTypeMouse:
      qel::ReleaseMouse();
      break;
    case kButtonTypeGamePad:
      qel::ReleaseGamePad();
      break;
    case kButtonTypeJoystick:
      qel::ReleaseJoystick();
      break;
    default:
      break;
  }
}

void CMySysCfgBtn::OnDeviceTest(wxCommandEvent&) {
  if (m_state->DeviceTestRunning()) {
    StopDeviceTest();
  } else {
    StartDeviceTest();
  }
}

void CMySysCfgBtn::StartDeviceTest() {
  if (!m_inputCreated) return;
  // The device is acquired before the state starts the test; if either step fails, the function
  // returns without relabelling or starting the timer.
  if (AcquireDeviceOfType(m_state->Type(), m_state->Index()) != kInputOk) return;
  if (!m_state->StartDeviceTest()) return;
  ShowDeviceTestCaption();
  ApplyType();
  // The timer starts last, once the state and controls already show the running test.
  m_deviceTimer.Start(kTickMs);
}

void CMySysCfgBtn::StopDeviceTest() {
  m_deviceTimer.Stop();
  m_state->StopDeviceTest();
  ShowDeviceTestCaption();
  ApplyType();
  // The device is released after the timer has stopped, so no tick reads a released device.
  ReleaseDeviceOfType(m_state->Type());
}

void CMySysCfgBtn::DeviceTestTick() {
  if (!m_state->DeviceTestRunning()) return;
  const wxString text = ToWx(ReadDeviceText(m_state->Type()));
  // The label is rewritten only on a change, so an unchanged state causes no redraw every
  // millisecond.
  if (text != m_data->GetLabel()) m_data->SetLabel(text);
}

void CMySysCfgBtn::OnResponseTest(wxCommandEvent&) {
  if (m_state->ResponseTestRunning()) {
    StopResponseTest();
  } else {
    StartResponseTest();
  }
}

void CMySysCfgBtn::StartResponseTest() {
  if (!m_inputCreated || !m_state->ControlsEnabled()) return;
  if (!m_responseDevice.Select(static_cast<unsigned>(m_state->Type()), m_state->Index())) return;
  if (!m_responseDevice.Acquire(kAnyWindow)) return;
  m_state->StartResponseTest();
  ApplyType();
  m_data->SetLabel(wxEmptyString);
  m_responseTestCtrl->SetLabel("Stop");
  m_responseName->SetLabel(ToWx(m_responseDevice.GetName()));
  // Cleared so the first tick shows the mask even when it equals the last mask from an earlier
  // test.
  m_maskShown = false;
  m_responseTimer.Start(kTickMs);
}

void CMySysCfgBtn::StopResponseTest() {
  m_responseTimer.Stop();
  m_state->StopResponseTest();
  ApplyType();
  m_data->SetLabel(wxEmptyString);
  m_responseTestCtrl->SetLabel("Test");
  m_responseName->SetLabel(wxEmptyString);
  m_responseMask->SetLabel(wxEmptyString);
  // The device is released last, after the timer can no longer tick.
  m_responseDevice.Release();
}

void CMySysCfgBtn::ResponseTestTick() {
  if (!m_state->ResponseTestRunning()) return;
  const uint32_t mask = m_responseDevice.ReadMask();
  // For example, a first read of 0 is shown even though m_lastMask is also 0; after that, only
  // changes are shown.
  if (m_maskShown && mask == m_lastMask) return;
  m_lastMask = mask;
  m_maskShown = true;
  m_responseMask->SetLabel(FormatResponseMask(mask));
}

void CMySysCfgBtn::OnTimer(wxTimerEvent& event) {
  // Both timers send to this one handler, and the timer id tells them apart.
  if (event.GetId() == kTimerDevice) DeviceTestTick();
  if (event.GetId() == kTimerResponse) ResponseTestTick();
}

}  // namespace qel
