/*
 * Builds the sound, force-feedback and options pages, each writing its choice straight into the
 * sheet's values. The sound and feedback tests lock the sheet while they run. StopTest unlocks it
 * and is reached from the test button, the timer and the destructor alike. The sound test is
 * polled every millisecond and ends when SoundTestOver says so, given the time, the deadline and
 * whether the sound still plays. The feedback test ends on a one-shot timer after kEffectMs.
 */
#include "admin/ui/MySysCfgPages.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <chrono>

#include "common/ui/WxText.h"
#include "core/text/Languages.h"
#include "engine/input/InputDevices.h"
#include "engine/sound/ResourceData.h"
#include "engine/sound/SoundDevices.h"
#include "engine/sound/SoundService.h"

namespace qel {

namespace {

constexpr int kTickMs = 1;
constexpr InputWindow kAnyWindow = 0;

// Monotonic milliseconds, so test deadlines do not move when the wall clock changes.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

wxComboBox* NewDeviceCombo(wxWindow* parent, int id) {
  return new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxSize(300, -1), 0, nullptr, wxCB_READONLY);
}

// A device row: caption, combo, "Test".
wxSizer* DeviceRow(wxWindow* parent, const char* caption, wxComboBox* combo, wxButton* test) {
  // The caption labels a static box that frames the combo and its button.
  auto* box = new wxStaticBoxSizer(wxVERTICAL, parent, caption);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(combo, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  row->Add(test, 0);
  box->Add(row, 0, wxEXPAND | wxALL, 5);
  return box;
}

}  // namespace

// ---- Sound -------------------------------------------------------------------------

CMySysCfgSnd::CMySysCfgSnd(CMySysCfg* sheet, wxWindow* parent) : CSysCfgPage(sheet, parent), m_timer(this, kTimerTest) {
  m_deviceCtrl = NewDeviceCombo(this, kIdDevice);
  m_test = new wxButton(this, kIdTest, "Test");
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(DeviceRow(this, "Sound output device", m_deviceCtrl, m_test), 0, wxEXPAND | wxALL, 5);
  SetSizer(top);

  const int count = OutputSoundDevices().Count();
  for (int i = 0; i < count; ++i) m_deviceCtrl->Append(ToWx(GetSoundDeviceName(i)));
  // A stored index outside the list leaves the combo unselected; for example, 3 with 2 devices.
  if (Values().soundInd >= 0 && Values().soundInd < count) m_deviceCtrl->SetSelection(Values().soundInd);
  // With no devices there is nothing to choose or test, so both controls are disabled.
  if (count == 0) {
    m_test->Enable(false);
    m_deviceCtrl->Enable(false);
  }
  Bind(wxEVT_COMBOBOX, &CMySysCfgSnd::OnDevice, this, kIdDevice);
  Bind(wxEVT_BUTTON, &CMySysCfgSnd::OnTest, this, kIdTest);
  Bind(wxEVT_TIMER, &CMySysCfgSnd::OnTimer, this);
}

CMySysCfgSnd::~CMySysCfgSnd() { StopTests(); }

void CMySysCfgSnd::StopTests() {
  if (m_testRunning) StopTest();
}

void CMySysCfgSnd::OnDevice(wxCommandEvent&) {
  const int i = m_deviceCtrl->GetSelection();
  // Only an index within the list is stored; no selection (-1) keeps the old value.
  if (i >= 0 && i < OutputSoundDevices().Count()) Values().soundInd = i;
}

void CMySysCfgSnd::OnTest(wxCommandEvent&) {
  if (m_testRunning) {
    StopTest();
  } else {
    StartTest();
  }
}

void CMySysCfgSnd::StartTest() {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  // If the WAVE resource cannot be loaded, nothing starts.
  if (!LoadResourceData(kTestSoundId, "WAVE", &data, &size, nullptr)) return;
  if (InitSoundOutput(Values().soundInd, this) != kSoundOk) return;
  // Once the output is initialised, any later failure frees it again, so a failed start holds
  // nothing.
  if (LoadWaveImage(data, size) != kSoundOk || PlayCurrentSound(false) != kSoundOk) {
    FreeSoundOutput();
    return;
  }
  m_testRunning = true;
  // The deadline is the start time plus kSoundTestMs.
  m_endMs = NowMs() + kSoundTestMs;
  m_test->SetLabel("Stop");
  // The lock is taken only after every step has succeeded, matching the unlock in StopTest.
  LockSheet(true);
  m_timer.Start(kTickMs);
}

void CMySysCfgSnd::StopTest() {
  m_timer.Stop();
  // The timer stops first, then the sound, then the output, so no tick polls a freed output.
  StopAndRewindSound();
  FreeSoundOutput();
  m_testRunning = false;
  m_test->SetLabel("Test");
  LockSheet(false);
}

void CMySysCfgSnd::TestTick() {
  if (m_testRunning && SoundTestOver(NowMs(), m_endMs, IsCurrentSoundPlaying())) StopTest();
}

void CMySysCfgSnd::OnTimer(wxTimerEvent&) { TestTick(); }

// ---- Feedback ----------------------------------------------------------------------

CMySysCfgFbk::CMySysCfgFbk(CMySysCfg* sheet, wxWindow* parent)
    : CSysCfgPage(sheet, parent), m_timer(this, kTimerEffect) {
  m_deviceCtrl = NewDeviceCombo(this, kIdDevice);
  m_test = new wxButton(this, kIdTest, "Test");
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(DeviceRow(this, "Force feedback device", m_deviceCtrl, m_test), 0, wxEXPAND | wxALL, 5);
  SetSizer(top);

  const int count = GetForceFeedbackCount();
  for (int i = 0; i < count; ++i) m_deviceCtrl->Append(ToWx(GetForceFeedbackName(i)));
  if (Values().feedbackDevice >= 0 && Values().feedbackDevice < count)
    m_deviceCtrl->SetSelection(Values().feedbackDevice);
  if (count == 0) {
    m_test->Enable(false);
    m_deviceCtrl->Enable(false);
  }
  Bind(wxEVT_COMBOBOX, &CMySysCfgFbk::OnDevice, this, kIdDevice);
  Bind(wxEVT_BUTTON, &CMySysCfgFbk::OnTest, this, kIdTest);
  Bind(wxEVT_TIMER, &CMySysCfgFbk::OnTimer, this);
}

CMySysCfgFbk::~CMySysCfgFbk() { StopTests(); }

void CMySysCfgFbk::StopTests() {
  if (m_testRunning) StopTest();
}

void CMySysCfgFbk::OnDevice(wxCommandEvent&) {
  const int i = m_deviceCtrl->GetSelection();
  if (i >= 0 && i < GetForceFeedbackCount()) Values().feedbackDevice = i;
}

void CMySysCfgFbk::OnTest(wxCommandEvent&) {
  if (m_testRunning) {
    StopTest();
    return;
  }
  // The stored device index is used; if creation fails, there is nothing to release.
  if (CreateForceFeedback(kAnyWindow, Values().feedbackDevice) != kInputOk) return;
  if (StartForceFeedback() != kInputOk) {
    // The device was created but its effect did not start, so it is released again.
    ReleaseForceFeedback();
    return;
  }
  // The effect plays for its time while the page stays answerable.
  m_testRunning = true;
  m_test->SetLabel("Stop");
  LockSheet(true);
  // Fires once after kEffectMs (2000 ms), and OnTimer then stops the test.
  m_timer.StartOnce(kEffectMs);
}

void CMySysCfgFbk::StopTest() {
  m_timer.Stop();
  ReleaseForceFeedback();
  m_testRunning = false;
  m_test->SetLabel("Test");
  LockSheet(false);
}

// StopTests checks the flag, so a tick after a manual stop does nothing.
void CMySysCfgFbk::OnTimer(wxTimerEvent&) { StopTests(); }

// ---- Options -----------------------------------------------------------------------

CMySysCfgOpt::CMySysCfgOpt(CMySysCfg* sheet, wxWindow* parent) : CSysCfgPage(sheet, parent) {
  m_language =
      new wxComboBox(this, kIdLanguage, wxEmptyString, wxDefaultPosition, wxSize(160, -1), 0, nullptr, wxCB_READONLY);
  m_helpFile = new wxTextCtrl(this, kIdHelpFile, wxEmptyString, wxDefaultPosition, wxSize(200, -1), wxTE_READONLY);
  auto* protocol = new wxCheckBox(this, kIdProtocol, "Protocol of user actions");
  m_signalSync = new wxCheckBox(this, kIdSignalSync, "External sync on signal");

  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* language = new wxFlexGridSizer(2, 5, 8);
  language->Add(new wxStaticText(this, wxID_ANY, "Language"), 0, wxALIGN_CENTER_VERTICAL);
  language->Add(m_language, 0);
  language->Add(new wxStaticText(this, wxID_ANY, "Help file"), 0, wxALIGN_CENTER_VERTICAL);
  language->Add(m_helpFile, 1, wxEXPAND);
  top->Add(language, 0, wxEXPAND | wxALL, 8);
  top->Add(protocol, 0, wxALL, 8);
  top->Add(m_signalSync, 0, wxALL, 8);
  SetSizer(top);

  // The loop stops at the first missing name, so the list may hold fewer than kLanguageCount
  // entries.
  for (int i = 0; i < kLanguageCount && GetLanguageName(i); ++i) m_language->Append(GetLanguageName(i));
  if (Values().language >= 0 && Values().language < kLanguageCount) m_language->SetSelection(Values().language);
  // The protocol box is shown but always disabled, and it has no handler.
  protocol->Enable(false);
  m_signalSync->SetValue(Values().signalSync != 0);
  ShowHelpFile();

  Bind(wxEVT_COMBOBOX, &CMySysCfgOpt::OnLanguage, this, kIdLanguage);
  Bind(wxEVT_CHECKBOX, &CMySysCfgOpt::OnSignalSync, this, kIdSignalSync);
}

// ChangeValue sends no text event, unlike SetValue.
void CMySysCfgOpt::ShowHelpFile() { m_helpFile->ChangeValue(HelpFileNameFor(Values().language)); }

void CMySysCfgOpt::OnLanguage(wxCommandEvent&) {
  const int i = m_language->GetSelection();
  // No selection (-1) or an out-of-range index keeps both the language and the help file
  // unchanged.
  if (i < 0 || i >= kLanguageCount) return;
  Values().language = i;
  ShowHelpFile();
}

// Stored as 1 or 0.
void CMySysCfgOpt::OnSignalSync(wxCommandEvent&) { Values().signalSync = m_signalSync->GetValue() ? 1 : 0; }

}  // namespace qel
