/*
 * Builds the General page and mirrors the task's identity, version, response keys and SSS option
 * bits into it. UpdatePage rereads everything from the task each time and decides what is shown
 * and enabled. The edit handlers write the task and call Edited, which marks it modified and runs
 * UpdatePage again. The voice test opens the page's CVoiceKey on the services' capture device and
 * polls it every 10 ms through OnVoiceTick. While the test runs, editing in both owner dialogs is
 * switched off; StopVoiceTest closes the key and puts back the saved edit state.
 */
#include "editors/ui/DlgTaskParGen.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <algorithm>

#include "core/model/ExpModelTask.h"
#include "editors/EditorRuns.h"
#include "editors/GeneralPageRules.h"
#include "editors/TaskTextHelpers.h"
#include "editors/ui/EditorServices.h"
#include "editors/ui/RtfView.h"
#include "editors/ui/UpDown.h"
#include "engine/sound/voicekey/VoiceKey.h"

namespace qel {

namespace {
// A meter's background at rest. ShowLevels switches a channel's meter to kTriggerColour while the
// voice key reports that channel triggered.
const wxColour kMeterColour(0xBF, 0xBF, 0xBF);
const wxColour kTriggerColour(0xFF, 0x00, 0x00);
constexpr int kLeftChannel = 0;
constexpr int kRightChannel = 1;
// Bits in CVoiceKey::Bits(): bit 0 means the left channel triggered, bit 1 the right.
constexpr uint32_t kLeftTrigger = 1;
constexpr uint32_t kRightTrigger = 2;

// A one-line read-only text field of the given width, left at the default height.
wxTextCtrl* ReadOnly(wxWindow* parent, int id, int width) {
  return new wxTextCtrl(parent, id, "", wxDefaultPosition, wxSize(width, -1), wxTE_READONLY);
}
}  // namespace

CDlgTaskParGen::CDlgTaskParGen(wxWindow* parent, const EditorServices& services)
    : CDlgTaskParPage(parent, services), m_voiceKey(std::make_unique<CVoiceKey>()), m_timer(this, kVoiceTimerId) {
  auto* top = new wxBoxSizer(wxVERTICAL);

  auto* idBox = new wxStaticBoxSizer(wxVERTICAL, this, "Task");
  idBox->GetStaticBox()->SetId(kIdTaskLabel);
  auto* idRow = new wxBoxSizer(wxHORIZONTAL);
  idRow->Add(ReadOnly(idBox->GetStaticBox(), kIdCode, 60), 0, wxRIGHT, 4);
  idRow->Add(ReadOnly(idBox->GetStaticBox(), kIdName, 260), 1);
  idBox->Add(idRow, 0, wxEXPAND | wxALL, 2);
  auto* versionRow = new wxBoxSizer(wxHORIZONTAL);
  versionRow->Add(new wxStaticText(idBox->GetStaticBox(), kIdVersionLabel, "Version"), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  versionRow->Add(ReadOnly(idBox->GetStaticBox(), kIdVersion, 40), 0);
  // The up arrow goes to the next version: a version step of -1.
  m_versionSpin = new CUpDown(idBox->GetStaticBox(), kIdVersionSpin, [this](int step) { StepVersion(-step); });
  versionRow->Add(m_versionSpin, 0, wxRIGHT, 4);
  versionRow->Add(new wxStaticText(idBox->GetStaticBox(), kIdVersionCount, "", wxDefaultPosition, wxSize(60, -1)), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  versionRow->Add(ReadOnly(idBox->GetStaticBox(), kIdVersionName, 200), 1);
  idBox->Add(versionRow, 0, wxEXPAND | wxALL, 2);
  top->Add(idBox, 0, wxEXPAND | wxALL, 4);

  auto* typeBox = new wxStaticBoxSizer(wxVERTICAL, this, "Type");
  typeBox->GetStaticBox()->SetId(kIdTypeLabel);
  auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
  // The type field holds the longest type text whole ("2 keys (voice), always responsed").
  auto* type = ReadOnly(typeBox->GetStaticBox(), kIdType, 200);
  constexpr int kTwoKeys = 2;
  constexpr int kFieldMargins = 24;
  // The width is that text's extent in the field's own font plus 24 pixels of margin. The field's
  // minimum only ever grows, never shrinks below what it already had.
  const int longest =
      type->GetTextExtent(WorkingKeysText(kTwoKeys, kTaskFlagVoiceKey | kTaskFlagCountOmissions)).x + kFieldMargins;
  type->SetMinSize(wxSize(std::max(type->GetMinSize().x, longest), -1));
  typeRow->Add(type, 0, wxRIGHT, 4);
  typeRow->Add(ReadOnly(typeBox->GetStaticBox(), kIdKeys, 220), 1);
  typeBox->Add(typeRow, 0, wxEXPAND | wxALL, 2);
  m_keysDescription = new CRtfView(typeBox->GetStaticBox(), kIdKeysDescription, wxSize(-1, 90));
  typeBox->Add(m_keysDescription, 1, wxEXPAND | wxALL, 2);
  m_spaceBar = new wxCheckBox(typeBox->GetStaticBox(), kIdSpaceBar, "Use SPACE BAR instead of usual button keys");
  typeBox->Add(m_spaceBar, 0, wxALL, 2);
  top->Add(typeBox, 1, wxEXPAND | wxALL, 4);

  auto* voiceRow = new wxBoxSizer(wxHORIZONTAL);
  m_voiceEnabled = new wxCheckBox(this, kIdVoiceEnabled, "Enable voice");
  voiceRow->Add(m_voiceEnabled, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  voiceRow->Add(new wxStaticText(this, kIdThresholdLabel, "Voice threshold, %"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                4);
  // The slider starts at kThresholdMin and covers kThresholdMin..kThresholdMax; UpdatePage sets
  // the task's value.
  m_thresholdSlider = new wxSlider(this, kIdThreshold, kThresholdMin, kThresholdMin, kThresholdMax, wxDefaultPosition,
                                   wxSize(140, -1), wxSL_HORIZONTAL | wxSL_AUTOTICKS);
  m_thresholdSlider->SetTickFreq(kThresholdTick);
  voiceRow->Add(m_thresholdSlider, 0, wxRIGHT, 4);
  // The "10" matches m_threshold's starting value until UpdatePage writes the task's threshold.
  voiceRow->Add(new wxStaticText(this, kIdThresholdText, "10", wxDefaultPosition, wxSize(30, -1)), 0,
                wxALIGN_CENTER_VERTICAL);
  top->Add(voiceRow, 0, wxEXPAND | wxALL, 4);

  auto* testRow = new wxBoxSizer(wxHORIZONTAL);
  testRow->Add(new wxButton(this, kIdTestVoice, "Test voice ->"), 0, wxRIGHT, 6);
  m_trigger = new wxStaticBitmap(this, kIdTrigger, DrawEditorIcon(EditorIcon::kVoiceAtRest, kVoiceIndicatorSize));
  testRow->Add(m_trigger, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  // Two rows of meter and number, left channel first, so each percentage sits beside its gauge.
  auto* meters = new wxFlexGridSizer(2, 2, 2, 4);
  const int meterIds[2] = {kIdLeftMeter, kIdRightMeter};
  const int levelIds[2] = {kIdLeftLevel, kIdRightLevel};
  for (int ch = 0; ch < 2; ++ch) {
    // The range of 100 makes a gauge value a percentage; ShowLevels clamps into it.
    m_meters[ch] = new wxGauge(this, meterIds[ch], 100, wxDefaultPosition, wxSize(180, 12));
    m_meters[ch]->SetBackgroundColour(kMeterColour);
    meters->Add(m_meters[ch], 0, wxALIGN_CENTER_VERTICAL);
    meters->Add(new wxStaticText(this, levelIds[ch], "0", wxDefaultPosition, wxSize(30, -1)));
  }
  testRow->Add(meters, 0);
  top->Add(testRow, 0, wxEXPAND | wxALL, 4);
  SetSizer(top);

  // Each scroll kind passes its own code, so ThresholdMoveTaken can decide which moves count. A
  // finished drag arrives as kScrollThumbPosition.
  m_thresholdSlider->Bind(wxEVT_SCROLL_CHANGED,
                          [this](wxScrollEvent& e) { MoveThreshold(kScrollThumbPosition, e.GetPosition()); });
  m_thresholdSlider->Bind(wxEVT_SCROLL_THUMBTRACK,
                          [this](wxScrollEvent& e) { MoveThreshold(kScrollThumbTrack, e.GetPosition()); });
  m_thresholdSlider->Bind(wxEVT_SCROLL_LINEUP,
                          [this](wxScrollEvent& e) { MoveThreshold(kScrollLineUp, e.GetPosition()); });
  m_thresholdSlider->Bind(wxEVT_SCROLL_LINEDOWN,
                          [this](wxScrollEvent& e) { MoveThreshold(kScrollLineDown, e.GetPosition()); });
  m_thresholdSlider->Bind(wxEVT_SCROLL_PAGEUP,
                          [this](wxScrollEvent& e) { MoveThreshold(kScrollPageUp, e.GetPosition()); });
  m_thresholdSlider->Bind(wxEVT_SCROLL_PAGEDOWN,
                          [this](wxScrollEvent& e) { MoveThreshold(kScrollPageDown, e.GetPosition()); });
  m_spaceBar->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { SetSpaceBar(e.IsChecked()); });
  m_voiceEnabled->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { SetVoiceEnabled(e.IsChecked()); });
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnTestVoice(); }, kIdTestVoice);
  Bind(
      wxEVT_TIMER, [this](wxTimerEvent&) { OnVoiceTick(); }, kVoiceTimerId);

  struct Tip {
    int id;
    const char* text;
  } tips[] = {{kIdCode, "Task Id"},
              {kIdTaskLabel, "Task identifications"},
              {kIdVersionLabel, "Task parallel version"},
              {kIdTypeLabel, "Type of task"},
              {kIdName, "Task Name"},
              {kIdVersion, "Current task version"},
              {kIdType, "Number of working keys for task)"},
              {kIdVersionSpin, "Select task version"},
              {kIdVersionCount, "Number of task versions available"},
              {kIdVersionName, "Name of current task version"},
              {kIdKeys, "Keys mapping for task"},
              {kIdThreshold, "Voice key threshold level control"},
              {kIdThresholdLabel, "Voice key threshold level control"},
              {kIdThresholdText, "Currently selected threshold level when voice key triggers"},
              {kIdTestVoice, "Test voice key"},
              {kIdLeftMeter, "Real time level of left channel sound"},
              {kIdLeftLevel, "Real time level of left channel sound"},
              {kIdRightMeter, "Real time level of right channel sound"},
              {kIdRightLevel, "Real time level of right channel sound"},
              {kIdTrigger, "Real time indicator when voice key triggers"},
              {kIdVoiceEnabled, "Enable/disable voice key"},
              {kIdKeysDescription, "Task type description"}};
  // Ids missing from the page are skipped rather than dereferenced.
  for (const Tip& t : tips) {
    if (wxWindow* w = FindWindow(t.id)) w->SetToolTip(t.text);
  }
  // Runs after the tips above are set, so the group boxes' tips get copied onto their caption
  // labels.
  ShowGroupToolTipsOnCaptions();
}

CDlgTaskParGen::~CDlgTaskParGen() {
  // The timer stops before the voice key closes, so no tick reads a closed key.
  m_timer.Stop();
  m_voiceKey->Close();
}

void CDlgTaskParGen::UpdatePage() {
  CDlgTaskParPage::UpdatePage();
  // With no task these stay empty or false, so every voice control hides. The slider and the voice
  // key keep their last threshold, because only the task branch sets them.
  std::string name, code, versionName, countText, typeText, keysText;
  uint32_t version = 0;
  bool multiVersion = false, voiceShown = false, voiceOn = false, spaceBarShown = false;
  bool spaceBar = false, voiceEnabled = false;
  if (m_task) {
    const bool bound = m_task->IsLibraryLoaded();
    const int n = m_task->GetVersionCount();
    // The spin needs both a loaded library and at least two versions. The count text needs only n
    // > 1; for example, n = 3 gives "from 3".
    multiVersion = bound && n >= 2;
    if (n > 1) countText = "from " + std::to_string(n);
    name = m_task->TaskName;
    code = m_task->TaskIdStr;
    version = m_task->w.TaskVersion;
    m_versionSpin->ShowPosition(static_cast<int>(version), n);
    // Without the library the version has no name, so a fixed marker is shown instead.
    versionName = bound ? m_task->GetVersionName(static_cast<int>(version)) : "<TASK NOT AVAILABLE>";
    const uint32_t sss = m_task->w.TaskSSS;
    spaceBar = (sss & kSssKeyboardResponses) != 0;
    voiceEnabled = (sss & kSssVoiceKeyOption) != 0;
    const bool voiceTask = (m_task->w.TaskFlags & kTaskFlagVoiceKey) != 0;
    // Voice controls appear only for loaded voice-key tasks. voiceOn further needs the task's
    // voice option bit set.
    voiceShown = bound && voiceTask;
    voiceOn = voiceShown && voiceEnabled;
    typeText = WorkingKeysText(m_task->w.TaskType, m_task->w.TaskFlags);
    keysText = KeysMappingWords(m_task->w.TaskType, m_task->w.TaskFlags);
    spaceBarShown = OffersSpaceBar(m_task->w.TaskType, m_task->w.TaskFlags);
    // The slider, its number and the voice key all get the same value, so a test started later
    // triggers at the threshold on screen.
    m_threshold = ShownThreshold(sss);
    m_thresholdSlider->SetValue(m_threshold);
    SetText(kIdThresholdText, std::to_string(m_threshold));
    m_voiceKey->SetThreshold(m_threshold);
  }
  SetText(kIdName, name);
  SetText(kIdCode, code);
  SetText(kIdVersion, std::to_string(version));
  SetText(kIdVersionName, versionName);
  SetText(kIdVersionCount, countText);
  SetText(kIdType, typeText);
  SetText(kIdKeys, keysText);
  m_keysDescription->SetRtf(GetKeysMappingText(m_task, EditorLanguage(), [this](uint32_t id) { return LoadText(id); }));
  m_spaceBar->SetValue(spaceBar);
  m_voiceEnabled->SetValue(voiceEnabled);

  ShowControl(kIdSpaceBar, spaceBarShown);
  EnableControl(kIdSpaceBar, IsEditable());
  // Not editable hides the spin rather than disabling it.
  ShowControl(kIdVersionSpin, multiVersion && IsEditable());
  ShowControl(kIdVersionCount, multiVersion);
  for (int id : {kIdThresholdLabel, kIdThreshold, kIdThresholdText, kIdTestVoice, kIdLeftLevel, kIdRightLevel,
                 kIdLeftMeter, kIdRightMeter, kIdVoiceEnabled, kIdTrigger}) {
    ShowControl(id, voiceShown);
  }
  SetText(kIdTestVoice, m_testing ? "Stop test ->" : "Test voice ->");
  // The voice checkbox is locked during a test. The threshold stays movable (when editable), and
  // Edited then passes the new value to the running key through UpdatePage.
  EnableControl(kIdVoiceEnabled, !m_testing && IsEditable());
  EnableControl(kIdThreshold, (m_testing || voiceOn) && IsEditable());
  EnableControl(kIdTestVoice, m_testing || voiceOn);
  // Voice turning off, for example the option cleared or another task shown, ends a running test.
  // Without a test it does nothing.
  if (!voiceOn) StopVoiceTest();
  Layout();
}

void CDlgTaskParGen::StepVersion(int delta) {
  if (!m_task || !IsEditable()) return;
  // SteppedVersion bounds the step by the version count. When it returns the same version, for
  // example at a limit, the task is not marked modified.
  const uint32_t stepped = SteppedVersion(m_task->w.TaskVersion, delta, m_task->GetVersionCount());
  if (stepped == m_task->w.TaskVersion) return;
  m_task->w.TaskVersion = stepped;
  Edited();
}

void CDlgTaskParGen::MoveThreshold(int scrollCode, int position) {
  if (!m_task || !IsEditable()) return;
  // ThresholdMoveTaken judges the move by its scroll code. A position equal to the current
  // threshold is then also ignored.
  if (!ThresholdMoveTaken(scrollCode, position, m_threshold)) return;
  if (position == m_threshold) return;
  m_threshold = position;
  // The cast is safe within the slider's range, which bounds position.
  m_task->SetVoiceKeyThreshold(static_cast<uint8_t>(position));
  Edited();
}

void CDlgTaskParGen::SetSpaceBar(bool on) {
  if (!m_task || !IsEditable()) return;
  // Sets or clears just that bit in the task's SSS word, leaving the other bits.
  SetSssBit(m_task->w, kSssKeyboardResponses, on);
  Edited();
}

void CDlgTaskParGen::SetVoiceEnabled(bool on) {
  if (!m_task || !IsEditable()) return;
  SetSssBit(m_task->w, kSssVoiceKeyOption, on);
  Edited();
}

void CDlgTaskParGen::OnTestVoice() {
  // A click during a test stops it, and UpdatePage restores the button label and the enabling.
  if (m_testing) {
    StopVoiceTest();
    UpdatePage();
    return;
  }
  // The threshold is set again because it may have been changed by the operator since the last
  // UpdatePage.
  m_voiceKey->SetThreshold(m_threshold);
  if (!m_voiceKey->InitAndStart(m_services.captureDevice)) {
    // A failed start is closed at once, so m_testing, the timer and the owners stay untouched.
    m_voiceKey->Close();
    return;
  }
  m_testEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(kVoiceTestLengthMs);
  m_timer.Start(kVoiceTimerMs);
  m_testing = true;
  // Saving must come before disabling: StopVoiceTest restores the saved values, and saving after
  // disabling would restore the disabled state.
  SaveOwnerEnable();
  SetOwnerEnable(false);
  UpdatePage();
}

void CDlgTaskParGen::OnVoiceTick() {
  if (!m_testing) return;
  // A run becoming active, or the test length passing (the end time itself still counts), ends the
  // test. Otherwise each tick only shows the levels.
  const bool runActive = m_services.runs && m_services.runs->IsRunActive();
  if (!runActive && std::chrono::steady_clock::now() <= m_testEnd) {
    ShowLevels(m_voiceKey->Level(kLeftChannel), m_voiceKey->Level(kRightChannel), m_voiceKey->Bits());
    return;
  }
  StopVoiceTest();
  UpdatePage();
}

void CDlgTaskParGen::ShowLevels(int left, int right, uint32_t bits) {
  // The numbers show the percentages as LevelPercent returns them; only the gauges are clamped to
  // their 0..100 range.
  m_leftPercent = LevelPercent(left);
  m_rightPercent = LevelPercent(right);
  m_meters[kLeftChannel]->SetBackgroundColour((bits & kLeftTrigger) ? kTriggerColour : kMeterColour);
  m_meters[kRightChannel]->SetBackgroundColour((bits & kRightTrigger) ? kTriggerColour : kMeterColour);
  // The indicator shows triggered when either channel's bit is set.
  ShowTriggerIcon((bits & (kLeftTrigger | kRightTrigger)) ? EditorIcon::kVoiceTriggered : EditorIcon::kVoiceAtRest);
  m_meters[kLeftChannel]->SetValue(std::clamp(m_leftPercent, 0, 100));
  m_meters[kRightChannel]->SetValue(std::clamp(m_rightPercent, 0, 100));
  SetText(kIdLeftLevel, std::to_string(m_leftPercent));
  SetText(kIdRightLevel, std::to_string(m_rightPercent));
}

void CDlgTaskParGen::StopVoiceTest() {
  // The guard makes repeated calls harmless, since hiding, UpdatePage and the tick may all call
  // it.
  if (!m_testing) return;
  m_testing = false;
  m_timer.Stop();
  m_voiceKey->Close();
  ShowTriggerIcon(EditorIcon::kVoiceAtRest);
  SetText(kIdLeftLevel, "");
  SetText(kIdRightLevel, "");
  for (wxGauge* meter : m_meters) {
    meter->SetBackgroundColour(kMeterColour);
    meter->SetValue(0);
  }
  // Restored last, after the key is closed, so the owners regain their saved edit state only once
  // the test is fully over.
  RestoreOwnerEnable();
}

void CDlgTaskParGen::ShowTriggerIcon(EditorIcon icon) {
  // Redrawn only on a change, since ticks arrive every 10 ms with mostly the same state.
  if (icon == m_triggerIcon) return;
  m_triggerIcon = icon;
  m_trigger->SetBitmap(DrawEditorIcon(icon, kVoiceIndicatorSize));
}

std::string CDlgTaskParGen::KeysDescription() const { return m_keysDescription->GetRtf(); }

}  // namespace qel
