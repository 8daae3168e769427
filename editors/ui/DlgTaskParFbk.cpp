/*
 * Builds the Feedback page and keeps it in step with the task's feedback word (w.TaskFbk).
 * UpdatePage reads the task's flags and feedback word, then fills the option list, checks a sound
 * radio, shows the description and shows or enables the controls. ChooseOption and ChooseSound
 * write the word back and call Edited, which marks the task modified and runs UpdatePage again.
 * TestSound plays one sound through the sound service. A 10 ms timer drives OnSoundTick until the
 * test length passes or the sound ends, and StopSound then frees the output; the destructor and
 * hiding the page also call StopSound.
 */
#include "editors/ui/DlgTaskParFbk.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "core/model/ExpModelTask.h"
#include "core/rundata/TaskRunData.h"
#include "editors/TaskTextHelpers.h"
#include "editors/ui/EditorServices.h"
#include "editors/ui/RtfView.h"
#include "engine/host/ui/TaskHost.h"
#include "engine/sound/SoundService.h"

namespace qel {

CDlgTaskParFbk::CDlgTaskParFbk(wxWindow* parent, const EditorServices& services)
    : CDlgTaskParPage(parent, services), m_timer(this, kSoundTimerId) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, kIdOptionLabel, "Feedback"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  m_option = new wxChoice(this, kIdOption, wxDefaultPosition, wxSize(140, -1));
  row->Add(m_option, 0);
  top->Add(row, 0, wxALL, 6);
  auto* sounds = new wxStaticBoxSizer(wxHORIZONTAL, this, "Sounds");
  sounds->GetStaticBox()->SetId(kIdSoundsGroup);
  for (int k = 0; k < kFeedbackSoundCount; ++k) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Only the first radio starts a group, so the five sound radios and the hidden m_noSound
    // created after them act as one group.
    m_sounds[k] = new wxRadioButton(sounds->GetStaticBox(), kSoundIds[k], std::to_string(k + 1), wxDefaultPosition,
                                    wxDefaultSize, k == 0 ? wxRB_GROUP : 0);
    column->Add(m_sounds[k], 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 2);
    column->Add(new wxButton(sounds->GetStaticBox(), kProbeIds[k], "Probe", wxDefaultPosition, wxSize(60, -1)), 0);
    sounds->Add(column, 0, wxALL, 4);
    // k is captured by value, so each radio and Probe button reports its own sound index.
    m_sounds[k]->Bind(wxEVT_RADIOBUTTON, [this, k](wxCommandEvent&) { ChooseSound(k); });
    Bind(
        wxEVT_BUTTON, [this, k](wxCommandEvent&) { TestSound(k); }, kProbeIds[k]);
    m_sounds[k]->SetToolTip("Select audio feedback sound");
  }
  // It has no label and stays hidden; checking it is the only way to show none of the visible
  // sounds checked.
  m_noSound = new wxRadioButton(sounds->GetStaticBox(), wxID_ANY, "");
  m_noSound->Hide();
  top->Add(sounds, 0, wxEXPAND | wxALL, 6);
  m_description = new CRtfView(this, kIdDescription, wxSize(-1, 120));
  top->Add(m_description, 1, wxEXPAND | wxALL, 6);
  SetSizer(top);
  m_option->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    // A cleared choice reports wxNOT_FOUND and is ignored; otherwise the shown name goes to
    // ChooseOption, which maps it back to an index.
    if (m_option->GetSelection() != wxNOT_FOUND) ChooseOption(m_option->GetStringSelection().ToStdString());
  });
  Bind(
      wxEVT_TIMER, [this](wxTimerEvent&) { OnSoundTick(); }, kSoundTimerId);
  m_option->SetToolTip("Select task feedback option");
  FindWindow(kIdOptionLabel)->SetToolTip("Task feedback option");
  for (int id : kProbeIds) FindWindow(id)->SetToolTip("Click to test audio feedback sound");
  m_description->SetToolTip("Description of currently selected feedback option");
}

// Stopping here halts the timer and frees the sound output before the page is destroyed.
CDlgTaskParFbk::~CDlgTaskParFbk() { StopSound(); }

void CDlgTaskParFbk::UpdatePage() {
  CDlgTaskParPage::UpdatePage();
  bool bound = false, canFeedback = false, audio = false;
  int soundChoice = -1;
  // Reset on every refresh, so a Probe click can only play when the current task's feedback is
  // audio with a sound that has a resource.
  m_hasSound = false;
  m_option->Clear();
  // With no task the page keeps these defaults: no options, empty RTF, no sound checked and the
  // feedback controls hidden.
  std::string description = kEmptyRtf;
  FeedbackChoices choices;
  if (m_task) {
    bound = m_task->IsLibraryLoaded();
    canFeedback = FeedbackPossible(m_task->w.TaskFlags);
    if (m_services.runData) m_task->PrepareRun(m_services.runData);
    if (bound) {
      description = m_task->GetFeedbackText();
      // The task's own feedback text wins; only when it is empty is a text composed in the editor
      // language from the service's strings.
      if (description.empty()) {
        description = GetFeedbackText(m_task, EditorLanguage(), [this](uint32_t id) { return LoadText(id); });
      }
    } else {
      description = LoadText(kTextTaskNotAvailable);
    }
    // Sounds exist only for audio feedback that the task flags allow. soundChoice stays -1
    // otherwise, and that later checks the hidden radio.
    if (canFeedback && FeedbackTypeOf(m_task->w.TaskFbk) == kFeedbackAudio) {
      audio = true;
      soundChoice = static_cast<int>(FeedbackSoundOf(m_task->w.TaskFbk));
      m_hasSound = FeedbackSoundResource(soundChoice) != 0;
    }
    choices = OfferedFeedback(m_task->w.TaskFlags, m_task->w.TaskFbk);
  }
  for (uint32_t option : choices.options) m_option->Append(FeedbackOptionName(option));
  m_option->SetSelection(choices.selected);
  m_description->SetRtf(description);
  // (A value set here is no click: the radios report none.)
  if (soundChoice >= 0 && soundChoice < kFeedbackSoundCount) {
    m_sounds[soundChoice]->SetValue(true);
  } else {
    m_noSound->SetValue(true);
  }
  ShowControl(kIdOptionLabel, canFeedback);
  ShowControl(kIdOption, canFeedback);
  ShowControl(kIdSoundsGroup, audio);
  for (int k = 0; k < kFeedbackSoundCount; ++k) {
    ShowControl(kSoundIds[k], audio);
    ShowControl(kProbeIds[k], audio);
    // The sound radios stay visible but take clicks only when the task is editable and its library
    // is loaded.
    EnableControl(kSoundIds[k], audio && IsEditable() && bound);
  }
  EnableControl(kIdOption, canFeedback && IsEditable() && bound);
  Layout();
}

std::vector<std::string> CDlgTaskParFbk::OfferedOptions() const {
  std::vector<std::string> names;
  for (unsigned i = 0; i < m_option->GetCount(); ++i) names.push_back(m_option->GetString(i).ToStdString());
  return names;
}

std::string CDlgTaskParFbk::Description() const { return m_description->GetRtf(); }

void CDlgTaskParFbk::ChooseOption(const std::string& name) {
  if (!m_task || !IsEditable()) return;
  const int index = FindFeedbackOption(name);
  // An unknown name gives index -1, which stores kFeedbackNone rather than a negative option.
  m_task->w.TaskFbk = WithFeedbackOption(m_task->w.TaskFbk, index < 0 ? kFeedbackNone : static_cast<uint32_t>(index));
  Edited();
}

void CDlgTaskParFbk::ChooseSound(int k) {
  // Out-of-range indices are ignored, so the feedback word only ever holds a sound that has a
  // radio.
  if (!m_task || !IsEditable() || k < 0 || k >= kFeedbackSoundCount) return;
  m_task->w.TaskFbk = WithFeedbackSound(m_task->w.TaskFbk, static_cast<uint32_t>(k));
  Edited();
}

void CDlgTaskParFbk::TestSound(int k) {
  // Any Probe click during a play stops it, including a click on another sound's button.
  if (m_playing) {
    StopSound();
    return;
  }
  const uint16_t resource = FeedbackSoundResource(k);
  // A zero resource, a task without a playable sound or a missing host leaves nothing playing and
  // nothing allocated.
  if (!resource || !m_hasSound || !m_services.host) return;
  // The page's sound device is the first output device (runs play on the one
  // the system configuration chooses).
  if (InitSoundOutput(kProbeSoundDevice, this) != kSoundOk) return;
  // If loading or playing fails, the output just opened is freed at once, so no device stays held
  // without m_playing set.
  if (!m_services.host->LoadWaveResource(resource, nullptr) || PlayCurrentSound(false) != kSoundOk) {
    FreeSoundOutput();
    return;
  }
  m_playing = true;
  // The test ends at now plus kSoundTestLengthMs, and the timer checks every kSoundTimerMs.
  m_playEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSoundTestLengthMs);
  m_timer.Start(kSoundTimerMs);
  m_playingProbe = k;
  SetText(kProbeIds[k], "Stop");
}

void CDlgTaskParFbk::OnSoundTick() {
  if (!m_playing) return;
  // Playing continues only while both hold: the end time is not reached and the sound is still
  // playing. Whichever fails first ends the test.
  if (std::chrono::steady_clock::now() < m_playEnd && IsCurrentSoundPlaying()) return;
  StopSound();
}

void CDlgTaskParFbk::StopSound() {
  // The guard lets StopSound run from the destructor, the hidden page and the tick without a
  // second stop or free.
  if (!m_playing) return;
  m_playing = false;
  // The timer stops first so no tick arrives between stopping the sound and freeing its output.
  m_timer.Stop();
  StopAndRewindSound();
  FreeSoundOutput();
  if (m_playingProbe >= 0) SetText(kProbeIds[m_playingProbe], "Probe");
  m_playingProbe = -1;
}

}  // namespace qel
