// Starting and stopping a part, trial timing and the monitor's views.
#include "engine/run/RunMachine.h"

#include <algorithm>

#include "core/model/ExpModelTask.h"
#include "engine/port/SignalPort.h"
#include "engine/run/RunStamps.h"
#include "engine/run/RunTimes.h"
#include "engine/timer/TimerMs.h"
#include "include/qel/DisplayInterface.h"
#include "include/qel/TaskHostInterface.h"
#include "include/qel/TaskRunDataInterface.h"

namespace qel {

// Only copies the device set; whether the clock and event sink are present is checked by
// StartPart, not here.
CRunMachine::CRunMachine(const RunMachineDevices& devices) : m_devices(devices) {}

// Without a clock this answers 0, but StartPart refuses to run without one, so the 0 is only seen
// before any part has started.
uint32_t CRunMachine::Now() const { return m_devices.clock ? m_devices.clock->GetElapsedMs() : 0; }

// Device stamps give the ns directly; otherwise the beat's ms is scaled, so 1234 ms becomes 1234 *
// kNsPerMs.
int64_t CRunMachine::NowNs() const {
  if (m_devices.stamps) return m_devices.stamps->NowNs();
  return static_cast<int64_t>(Now()) * kNsPerMs;
}

// A trigger counts only between the signal's onset ns and `fallback`. For example, with the onset
// at 5'000'000'000 ns, a trigger at 4'900'000'000 ns is left over from before the signal, and
// `fallback` is returned.
int64_t CRunMachine::VoiceTriggerOr(int64_t fallback) const {
  int64_t ns = 0;
  if (!m_devices.stamps || !m_devices.stamps->VoiceKeyTriggerNs(&ns)) return fallback;
  // The key restarts at the signal: a trigger from before it is not this trial's.
  if (ns < m_signalOnNs.load() || ns > fallback) return fallback;
  return ns;
}

// A frame stamp older than `sinceNs` belongs to an earlier Present, so the current time is taken
// instead.
int64_t CRunMachine::ShownAt(int64_t sinceNs) const {
  int64_t frameNs = 0;
  if (m_devices.stamps && m_devices.stamps->LastFrameNs(&frameNs) && frameNs >= sinceNs) return frameNs;
  return NowNs();
}

// Keeps both the ns stamp (for ResponseRt) and its ms (for GetTimes and the ms comparisons).
void CRunMachine::StampResponse(int64_t ns) {
  m_responseNs.store(ns);
  m_responseTime.store(MsOfNs(ns));
}

// The difference is taken in ns and rounded only here, so two rounded ms stamps do not add their
// errors. A gap of 250.6 ms is rounded once.
int32_t CRunMachine::ResponseRt() const { return RoundedMs(m_responseNs.load() - m_signalOnNs.load()); }

// Without a signal port, port writes do nothing.
void CRunMachine::WritePort(uint8_t value) {
  if (m_devices.port) m_devices.port->WriteByte(value);
}

// Refuses without touching any state, so a refused call leaves a running part as it was.
bool CRunMachine::StartPart(const RunPartSetup& setup) {
  if (m_running.load()) return false;
  if (!m_devices.clock || !m_devices.events) return false;
  if (!setup.task || !setup.task->library || !setup.host || !setup.runData) return false;
  if (setup.part < 0 || setup.part >= kMaxParts) return false;

  // These plain fields are written before m_running is stored, so a beat that sees running set
  // also sees them.
  m_task = setup.task;
  m_host = setup.host;
  m_display = setup.host->display;
  m_runData = setup.runData;
  m_part = setup.part;
  m_practice = setup.practice;
  m_words = setup.task->w;
  m_random.Seed(setup.seed);

  // The port starts at 0, so the first onset written to it is a change from 0.
  WritePort(0);
  if (m_display) m_display->BreakSetState(kBreakRequested);

  // The trial count comes from the host as the set-up command left it. The capacity line widens to
  // 64 bits, so 3 x trials cannot wrap before it is capped at kMaxResponses.
  const uint32_t trials = m_host->trialCount;
  m_trialCount.store(trials);
  m_secondCount.store(0);
  // A part without trials ends at its first trial.
  m_capacity.store(static_cast<uint32_t>(std::min<uint64_t>(uint64_t{3} * trials, kMaxResponses)));

  m_breakState.store(BreakState::kNone);
  m_warningState.store(WarningState::kNone);
  m_signalState.store(SignalState::kNone);
  m_pastSignal.store(PastSignalState::kNone);
  m_pastSignalOffTime.store(0);
  m_responseState.store(ResponseState::kIdle);
  m_feedbackState.store(FeedbackState::kNone);
  m_disposition.store(Disposition::kCounted);
  m_trialHold.store(TrialHold::kNone);
  m_breakReason.store(BreakReason::kNone);
  m_breakWasUser.store(0);
  m_escapeAfterAnswer.store(0);
  m_stopped.store(0);
  m_secondPhase.store(0);
  m_voiceKeyOn.store(0);
  m_trialIndex.store(0);
  m_secondIndex.store(0);
  m_responseCount.store(0);
  m_acRun.store(0);
  m_omRun.store(0);
  m_warningTime.store(0);
  m_signalOnTime.store(0);
  m_signalOffTime.store(0);
  // kNeverMs rather than 0, so no response window counts as closed before ScheduleTrial sets a
  // real deadline.
  m_responseDeadline.store(kNeverMs);
  m_responseTime.store(0);
  m_responseNs.store(0);
  m_signalOnNs.store(0);
  m_feedbackEnd.store(0);
  m_responseCode.store(0);
  m_outcome.store(Outcome::kNone);
  m_presetCategory.store(0);

  // A response is required when omissions are counted or the task is two-choice.
  m_responseRequired =
      (m_words.TaskFlags & kTaskFlagCountOmissions) != 0 || ResponseTypeOf(m_words.TaskType) == kResponseTwoChoice;
  m_warningInterval = kInitialWarningIntervalMs;
  m_signalDuration = 0;
  m_validStart.store(0);
  m_validEnd.store(0);
  m_feedbackDuration = kFeedbackDurationMs;
  m_stepBack = 0;
  m_pastSignalCode = 0;
  m_feedbackEndsAtOpening.store(0);
  m_target = false;
  m_expected = 0;
  m_signalRefused = false;
  // Refused-signal places belong to one part, so they are cleared here and filled again as signals
  // are refused.
  for (std::vector<bool>& places : m_refusedPlaces) places.clear();
  std::fill(std::begin(m_categoryCounts), std::end(m_categoryCounts), 0);
  m_rtSum = 0;
  m_rtCount = 0;
  m_meanRt = 0;
  ClearIndicators();
  m_status.clear();
  m_breakTitle[0] = '\0';

  m_host->responseCount = 0;
  m_host->trialIndex = 0;
  m_host->secondIndex = 0;
  m_host->secondListFlag = 0;

  // The phase is set before running, so the first beat that sees running posts the part-start
  // event at once.
  m_referenceTime.store(LaterMs(Now(), AsDuration(m_task->GetStartDelay())));
  m_phase.store(Phase::kPartStart);
  m_running.store(1);
  return true;
}

// Only clears the flag; a beat already in progress finishes, and the caller's timer stop waits for
// it.
void CRunMachine::Stop() { m_running.store(0); }

// The machine comes back as the integer given to the timer; 0 makes the beat do nothing.
void CRunMachine::TimerCallback(intptr_t machine) {
  if (machine) reinterpret_cast<CRunMachine*>(machine)->OnTrialTick();
}

// The stopped mark is set before the display learns the answer, so anything reacting to kBreakStop
// already sees WasStopped.
void CRunMachine::AnswerBreak(bool stop) {
  if (stop) m_stopped.store(1);
  if (m_display) m_display->BreakSetState(stop ? kBreakStop : kBreakContinue);
}

uint32_t CRunMachine::SignalEndTime() const {
  return m_words.TaskSDType == kSignalDurationIrrelevant ? m_validEnd.load() : m_signalOffTime.load();
}

// The past signal's end time is read before SetTimesFromSignalOn overwrites the off time and
// window end it depends on.
void CRunMachine::ScheduleTrial(uint32_t t) {
  // A signal still on (no response hid it, its off time has not come, or
  // a break took its trial) becomes the past signal, hidden at its own off
  // time or before this trial's warning or signal; one whose hiding is
  // asked for already is hidden as the past signal.
  const uint32_t pastOff = SignalEndTime();
  // exchange reads the state and resets it in one step, so a tick cannot move it between the check
  // and the reset.
  const SignalState was = m_signalState.exchange(SignalState::kNone);
  if (IsSignalOnScreen(was)) {
    m_pastSignalCode = m_responseCode.load();
    m_pastSignalOffTime.store(pastOff);
    m_pastSignal.store(was == SignalState::kOffPosted ? PastSignalState::kOffPosted : PastSignalState::kOn);
  }
  const QelTaskWords& w = m_words;
  const uint32_t interval =
      w.TaskIntType == kIntervalRandom ? m_random.Interval(w.TaskIntLow, w.TaskIntHigh) : w.TaskIntLow;
  const uint32_t s = LaterMs(t, interval);
  m_referenceTime.store(s);
  uint32_t warning = s;
  uint32_t on = s;
  WarningState warningState = WarningState::kNone;
  // With W = 500: if s = 300, the warning stays at 300 and the signal moves to 800; if s = 2000,
  // the warning is at 1500 and the signal stays at 2000.
  if (w.TaskFlags & kTaskFlagExtraWarning) {
    warningState = WarningState::kArmed;
    // The warning precedes the signal by W; right at the start of a run,
    // where S - W would fall below 0, the signal moves W later instead.
    if (s < m_warningInterval) {
      on = LaterMs(s, m_warningInterval);
    } else {
      warning = s - m_warningInterval;
    }
  }
  // A variable duration takes the response window's signed end offset as the signal's length. An
  // irrelevant duration takes the inter-trial interval.
  switch (w.TaskSDType) {
    case kSignalDurationVariable:
      m_signalDuration = AsDuration(SignedWord(w.TaskVRHigh));
      break;
    case kSignalDurationFixed:
      m_signalDuration = w.TaskSDLow;
      break;
    case kSignalDurationRandom:
      m_signalDuration = m_random.Interval(w.TaskSDLow, w.TaskSDHigh);
      break;
    case kSignalDurationIrrelevant:
      m_signalDuration = interval;
      break;
    default:
      m_signalDuration = kUnknownDurationSignalMs;
      break;
  }
  // Times are stored before the states, and kArmed last, so a tick that sees the signal armed
  // reads this trial's times.
  m_warningTime.store(warning);
  SetTimesFromSignalOn(on);
  m_warningState.store(warningState);
  m_signalState.store(SignalState::kArmed);
}

// The window offsets are signed and relative to the onset. With the onset at 2000 and an end
// offset of -50, max keeps the window's end at 2000. The deadline is the window's end.
void CRunMachine::SetTimesFromSignalOn(uint32_t on) {
  m_signalOnTime.store(on);
  m_signalOnNs.store(static_cast<int64_t>(on) * kNsPerMs);
  m_signalOffTime.store(LaterMs(on, m_signalDuration));
  m_validStart.store(OffsetMs(on, SignedWord(m_words.TaskVRLow)));
  // A window that would end before the onset ends as the signal is shown.
  m_validEnd.store(std::max(on, OffsetMs(on, SignedWord(m_words.TaskVRHigh))));
  m_responseDeadline.store(m_validEnd.load());
}

// Only categories 0..8 are counted; any other index answers 0.
int32_t CRunMachine::GetCategoryCount(int category) const {
  return category >= 0 && category < 9 ? m_categoryCounts[category] : 0;
}

const char* CRunMachine::GetIndicator(int i) const {
  return i >= 0 && i < kIndicatorCount ? m_indicators[i].load() : "";
}

// Only string literals are stored, so the dialog never reads a pointer to freed text.
void CRunMachine::ClearIndicators() {
  for (auto& indicator : m_indicators) indicator.store("");
}

// Each word is loaded on its own, so a tick running meanwhile may leave the fields from two
// moments.
CRunMachine::TrialTimes CRunMachine::GetTimes() const {
  return TrialTimes{m_referenceTime.load(),    m_warningTime.load(),   m_warningInterval,    m_signalOnTime.load(),
                    m_signalDuration,          m_signalOffTime.load(), m_validStart.load(),  m_validEnd.load(),
                    m_responseDeadline.load(), m_responseTime.load(),  m_feedbackEnd.load(), m_signalOnNs.load(),
                    m_responseNs.load()};
}

}  // namespace qel
