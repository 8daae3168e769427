/*
 * Lays out a two-column grid of labels and value fields, samples the timer once in the
 * constructor, then refreshes it from a wxTimer every kRefreshMs. Each refresh calls SampleNow,
 * which takes a sample and then writes each field only where its text changed.
 */
#include "engine/timer/ui/DlgTimerStatus.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace qel {

namespace {
// The order must match values[] in ShowFigures and the ids from kIdBeats up.
constexpr const char* kLabels[8] = {
    "Beats:", "Elapsed (ms):", "Late beats:", "Largest gap (ms):", "Idle:", "Busy:", "Overlapped:", "Load (%):",
};
constexpr const char* kRealTimeLabel = "Real-time scheduling:";
constexpr const char* kRealTimeOn = "on";
constexpr const char* kRealTimeOff = "off";
constexpr const char* kNoBeat = "no beat running";
constexpr const char* kRightsLabel = "Real-time rights:";
constexpr const char* kRightsYes = "yes";
constexpr const char* kRightsNo = "no";

// Whether the running beat got real-time scheduling; without a beat nothing
// is scheduled, so neither "on" nor "off" would be true.
const char* RealTimeText(const TimerStatusFigures& f) {
  if (!f.beatRunning) return kNoBeat;
  return f.realTime ? kRealTimeOn : kRealTimeOff;
}

// With a refresh every millisecond, fields whose text is unchanged are left alone.
void SetIfChanged(wxStaticText* field, const wxString& text) {
  if (field->GetLabel() != text) field->SetLabel(text);
}
}  // namespace

CDlgTimerStatus::CDlgTimerStatus(wxWindow* parent, const CTimerMs& timer)
    : wxDialog(parent, wxID_ANY, "Timer Status"), m_sampler(timer), m_refresh(this, kTimerId) {
  auto* grid = new wxFlexGridSizer(2, wxSize(12, 4));
  grid->AddGrowableCol(1);
  for (int i = 0; i < 8; ++i) {
    grid->Add(new wxStaticText(this, wxID_ANY, kLabels[i]), 0, wxALIGN_CENTER_VERTICAL);
    // kIdBeats + i relies on the eight figure ids running without gaps from 1132 to 1139.
    m_fields[i] = new wxStaticText(this, kIdBeats + i, "0", wxDefaultPosition, wxSize(90, -1),
                                   wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    grid->Add(m_fields[i], 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
  }
  grid->Add(new wxStaticText(this, wxID_ANY, kRightsLabel), 0, wxALIGN_CENTER_VERTICAL);
  // The starting texts "no" and "no beat running" are replaced by the sample taken at the end of
  // the constructor.
  m_realTimeRights = new wxStaticText(this, kIdRealTimeRights, kRightsNo, wxDefaultPosition, wxSize(90, -1),
                                      wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
  grid->Add(m_realTimeRights, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxStaticText(this, wxID_ANY, kRealTimeLabel), 0, wxALIGN_CENTER_VERTICAL);
  m_realTime = new wxStaticText(this, kIdRealTime, kNoBeat, wxDefaultPosition, wxSize(110, -1),
                                wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
  grid->Add(m_realTime, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid, 1, wxEXPAND | wxALL, 10);
  top->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_CENTER | wxBOTTOM, 10);
  // Sizes the dialog to these texts; the fixed widths with wxST_NO_AUTORESIZE keep fields from
  // resizing as their numbers grow.
  SetSizerAndFit(top);

  // The handler is bound, and the fields are filled by an immediate sample, before the timer
  // starts. The figures are correct even if no event is ever processed.
  Bind(wxEVT_TIMER, &CDlgTimerStatus::OnRefreshTimer, this, kTimerId);
  SampleNow();
  m_refresh.Start(kRefreshMs);
}

// Stops the refresh so no tick arrives while the dialog is being destroyed.
CDlgTimerStatus::~CDlgTimerStatus() { m_refresh.Stop(); }

void CDlgTimerStatus::OnRefreshTimer(wxTimerEvent&) { SampleNow(); }

void CDlgTimerStatus::SampleNow() {
  m_sampler.Sample();
  ShowFigures();
}

void CDlgTimerStatus::ShowFigures() {
  const TimerStatusFigures& f = m_sampler.Figures();
  const uint32_t values[8] = {f.beats, f.elapsedMs, f.lateBeats,  f.largestGapMs,
                              f.idle,  f.busy,      f.overlapped, f.loadPercent};
  for (int i = 0; i < 8; ++i) SetIfChanged(m_fields[i], wxString::Format("%u", values[i]));
  SetIfChanged(m_realTimeRights, f.realTimeAllowed ? kRightsYes : kRightsNo);
  // RealTimeText checks the running beat before realTime, so a stopped beat reads "no beat
  // running" rather than "off".
  SetIfChanged(m_realTime, RealTimeText(f));
}

}  // namespace qel
