// The run events on the user-interface thread. Each handler acts only in the
// state the tick left for it; an event that arrives late (the trial ended
// meanwhile, the part was stopped) changes nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/model/ExpModelTask.h"
#include "engine/run/RunMachine.h"
#include "engine/run/RunPresentGate.h"
#include "engine/run/RunTimes.h"
#include "engine/run/RunVoiceKey.h"
#include "include/qel/DisplayInterface.h"
#include "include/qel/TaskEntry.h"
#include "include/qel/TaskHostInterface.h"

namespace qel {

namespace {

const char* ReasonText(CRunMachine::BreakReason reason) {
  switch (reason) {
    case CRunMachine::BreakReason::kUser:
      return "User Break!";
    case CRunMachine::BreakReason::kAnticipations:
      return "Too many ACs!";
    case CRunMachine::BreakReason::kOmissions:
      return "Too many OMs!";
    default:
      return "";
  }
}

constexpr const char* kShown = "!";
constexpr const char* kMissing = "Missing";

}  // namespace

RunEventAction CRunMachine::OnRunEvent(int32_t code, intptr_t lParam) {
  std::lock_guard<std::recursive_mutex> lock(m_handlerMutex);
  switch (code) {
    case kRunEventSelfTimedEnd:
      return RunEventAction::kEndRun;
    case kRunEventSignalsEnd:
      return RunEventAction::kReleaseDevices;
    default:
      break;
  }
  if (!m_running.load()) return RunEventAction::kNone;
  switch (code) {
    case kRunEventPartEnd:
      return OnPartEnd();
    case kRunEventPartStart:
      OnPartStart();
      break;
    case kRunEventEndPart:
      m_task->EndPart();
      break;
    case kRunEventNextTrial:
      OnNextTrial();
      break;
    case kRunEventScore:
      OnScore();
      break;
    case kRunEventWarning:
      OnWarning();
      break;
    case kRunEventSignalOn:
      OnSignalOn();
      break;
    case kRunEventSignalOff:
      OnSignalOff();
      break;
    case kRunEventResponse:
      OnResponse();
      break;
    case kRunEventRelease:
      OnRelease(lParam);
      break;
    case kRunEventFeedbackOn:
      OnFeedbackOn();
      break;
    case kRunEventFeedbackOff:
      OnFeedbackOff();
      break;
    case kRunEventBreak:
      return OnBreak();
    case kRunEventBreakAnswered:
      if (m_breakState.load() != BreakState::kAnswerPosted) break;
      OnBreakAnswered();
      return RunEventAction::kBreakAnswered;
    default:
      break;
  }
  return RunEventAction::kNone;
}

RunEventAction CRunMachine::OnPartEnd() {
  if (m_phase.load() != Phase::kWaitPartEnd) return RunEventAction::kNone;
  HideSignalsAtPartEnd();
  m_task->EndPart();
  // The plug-in's extra responses, bounded by the response arrays.
  const int64_t total = int64_t{m_responseCount.load()} + m_task->GetExtraResponseCount();
  const uint32_t count = static_cast<uint32_t>(std::clamp<int64_t>(total, 0, kMaxResponses));
  m_responseCount.store(count);
  m_host->responseCount = count;
  return RunEventAction::kEndRun;
}

void CRunMachine::OnPartStart() {
  if (m_phase.load() != Phase::kWaitPartStart) return;
  const int threshold = std::clamp(static_cast<int>((m_words.TaskSSS & kSssVoiceKeyMask) >> kSssVoiceKeyShift), 10, 90);
  if (m_devices.voiceKey) m_devices.voiceKey->SetThreshold(threshold);
  const bool voiceKey =
      (m_words.TaskFlags & kTaskFlagVoiceKey) && (m_words.TaskSSS & kSssVoiceKeyOption) && m_devices.voiceKey;
  m_voiceKeyOn.store(voiceKey ? 1 : 0);

  m_task->StartPart(m_runData);
  m_warningInterval = AsDuration(m_task->GetStartDelay());
  uint32_t reference = Now();
  if (m_words.TaskFlags & kTaskFlagExtraWarning) reference = LaterMs(reference, m_warningInterval);
  m_referenceTime.store(reference);
  // A test part of such a task begins with the plug-in's second list.
  if (!m_practice && (m_words.TaskFlags & kTaskFlagSecondListFirst)) m_disposition.store(Disposition::kSecondList);
  m_phase.store(Phase::kNextTrial);
}

void CRunMachine::OnNextTrial() {
  if (m_phase.load() != Phase::kWaitNextTrial) return;
  ClearIndicators();
  m_status.clear();
  if (m_responseCount.load() >= m_capacity.load()) {
    m_phase.store(Phase::kPartEnd);
    return;
  }
  NextTrial(m_referenceTime.load());
  m_phase.store(Phase::kTrial);
  // Armed last: a deadline already due is then seen inside the trial.
  m_responseState.store(ResponseState::kArmed);
}

void CRunMachine::NextTrial(uint32_t t) {
  ResolveDisposition();
  m_trialHold.store(TrialHold::kOpen);

  const bool second = m_secondPhase.load() != 0;
  const uint32_t secondIndex = m_secondIndex.load();
  const uint32_t trialIndex = m_trialIndex.load();
  m_host->secondListFlag = second ? 1 : 0;
  m_host->secondIndex = secondIndex;
  m_host->trialIndex = trialIndex;
  m_host->responseCount = m_responseCount.load();

  const char* code = nullptr;
  if (second && secondIndex < m_secondCount.load() && m_host->secondList && secondIndex < m_host->secondCount) {
    code = m_host->secondList[secondIndex];
  } else if (trialIndex < static_cast<uint32_t>(kMaxTrialCodes)) {
    code = m_host->trialList[trialIndex];
  }
  if (code) {
    std::memcpy(m_host->currentCode, code, kTrialCodeSize);
    m_host->currentCode[kTrialCodeSize - 1] = '\0';
  }

  ScheduleTrial(t);
  m_target = m_task->IsTargetTrial(m_host->currentCode);
  m_responseTime.store(0);
  m_responseNs.store(0);
  m_outcome.store(Outcome::kNone);
  m_presetCategory.store(kCatNone);
  m_responseCode.store(0);
  m_expected = m_task->GetExpectedResponse(m_host->currentCode);
  m_signalRefused = false;
  m_feedbackState.store(FeedbackState::kNone);
}

void CRunMachine::ResolveDisposition() {
  Disposition disposition = m_disposition.load();
  if (disposition == Disposition::kBreak) {
    disposition = ErrorOutcome();
    if (m_breakWasUser.load()) HandleErrorTrial(m_trialIndex.load());
  }
  if (disposition == Disposition::kSecondList) {
    const uint32_t count = m_task->GetSecondListCount();
    m_secondCount.store(count);
    if (count > 0) {
      m_secondIndex.store(0);
      m_secondPhase.store(1);
    }
  }
  // The trial set up counts as any other once the switch to the second
  // list is made (or there is no list to switch to). Left pending, the
  // switch would come again after a trial its score leaves alone (an
  // excluded one): that trial again and again, without end in the second
  // list, until the arrays are full in the first.
  m_disposition.store(Disposition::kCounted);
}

void CRunMachine::OnScore() {
  if (m_phase.load() != Phase::kWaitScore) return;
  TrialHold hold = TrialHold::kOpen;
  if (m_trialHold.compare_exchange_strong(hold, TrialHold::kNone)) {
    ScoreResponse();
  } else if (hold == TrialHold::kTaken) {
    // A break took the trial before its score: what came in it is not
    // scored. The break's event, next in line, stores it as skipped.
    return;
  }
  m_phase.store(Phase::kAfterScore);
}

void CRunMachine::OnWarning() {
  if (m_phase.load() != Phase::kTrial || m_warningState.load() != WarningState::kDue) return;
  m_task->ShowWarning();
  const uint32_t now = Now();
  m_warningTime.store(now);
  SetTimesFromSignalOn(LaterMs(now, m_warningInterval));
  m_indicators[kIndWarning] = kShown;
  m_warningState.store(WarningState::kShown);
}

void CRunMachine::OnSignalOn() {
  if (m_phase.load() != Phase::kTrial || m_signalState.load() != SignalState::kDue) return;
  // Nothing of a trial a break has taken is shown.
  if (m_trialHold.load() != TrialHold::kOpen) return;
  // No deadline while the signal is drawn, whatever time of the part it is;
  // the one of the shown signal is set from its onset below.
  m_responseDeadline.store(kNeverMs);
  const int64_t before = NowNs();
  // Asked for ahead of the onset: what the plug-in shows waits for it.
  if (m_devices.presentGate) m_devices.presentGate->HoldUntil(int64_t{m_signalOnTime.load()} * kNsPerMs);
  const bool shown =
      m_task->ShowSignal(reinterpret_cast<intptr_t>(m_host->currentCode), reinterpret_cast<intptr_t>(m_display), 0);
  if (m_devices.presentGate) m_devices.presentGate->Release();
  if (!shown) {
    // The trial ends unshown; nothing of it is polled any more. It is
    // stored as skipped: nothing the testee did in it answered a signal.
    ResponseState armed = ResponseState::kArmed;
    if (!m_responseState.compare_exchange_strong(armed, ResponseState::kIdle)) {
      armed = ResponseState::kWindowOpen;
      m_responseState.compare_exchange_strong(armed, ResponseState::kIdle);
    }
    m_outcome.store(Outcome::kSkipped);
    m_signalRefused = true;
    m_phase.store(Phase::kTrialEnded);
    return;
  }
  WritePort(128);
  const int64_t onNs = ShownAt(before);
  const uint32_t on = MsOfNs(onNs);
  m_referenceTime.store(on);
  SetTimesFromSignalOn(on);
  m_signalOnNs.store(onNs);
  if (m_voiceKeyOn.load()) {
    m_devices.voiceKey->Stop();
    m_devices.voiceKey->Start();
  }
  m_indicators[kIndSignal] = kShown;
  m_signalState.store(SignalState::kShown);
}

void CRunMachine::OnSignalOff() {
  // A shown signal is always hidden, also when the trial has ended since;
  // the past signal first (the next is not shown before it has gone).
  if (m_pastSignal.load() == PastSignalState::kOffPosted) {
    HidePastSignal();
    return;
  }
  if (m_signalState.load() != SignalState::kOffPosted) return;
  HideCurrentSignal();
}

void CRunMachine::HideCurrentSignal() {
  if (m_voiceKeyOn.load()) m_devices.voiceKey->Stop();
  SignalOff();
  WritePort(0);
}

void CRunMachine::HidePastSignal() {
  if (m_voiceKeyOn.load()) m_devices.voiceKey->Stop();
  m_task->HideSignal(m_pastSignalCode);
  WritePort(0);
  m_indicators[kIndWarning] = "";
  m_indicators[kIndSignal] = "";
  // Last: the beat then lets the next warning or signal come.
  m_pastSignal.store(PastSignalState::kNone);
}

void CRunMachine::HideSignalsAtPartEnd() {
  if (m_pastSignal.load() != PastSignalState::kNone) HidePastSignal();
  if (IsSignalOnScreen(m_signalState.load())) HideCurrentSignal();
}

void CRunMachine::SignalOff() {
  m_task->HideSignal(m_responseCode.load());
  m_signalOffTime.store(Now());
  m_indicators[kIndWarning] = "";
  m_indicators[kIndSignal] = "";
  m_warningState.store(WarningState::kNone);
  m_signalState.store(SignalState::kEnded);
  // What the plug-in shows is hidden: the past signal too (a trial a
  // break without a dialog took goes on with its signal).
  m_pastSignal.store(PastSignalState::kNone);
}

void CRunMachine::OnResponse() {
  if (m_phase.load() != Phase::kTrial || m_responseState.load() != ResponseState::kResponsePosted) return;
  const bool postResponse = m_words.TaskControl == kEventsPostResponse;
  const uint32_t responseTime = m_responseTime.load();
  const int32_t code = m_responseCode.load();
  if (postResponse) m_referenceTime.store(responseTime);

  m_host->SetRestoreDisplay(&CRunMachine::OnBreakShown, this);
  m_outcome.store(Outcome::kNone);
  // The window is judged by the reaction time that is stored: a response
  // is early when that time lies before the window's start, late when it
  // lies after its end, whatever part of a ms the onset fell on.
  const int64_t rt = ResponseRt();
  const bool early = rt < int64_t{SignedWord(m_words.TaskVRLow)};
  const bool late = rt > int64_t{SignedWord(m_words.TaskVRHigh)};
  const int32_t r = m_task->OnResponse(code, early ? kResponseBeforeWindow : 0);
  const bool accepted = r >= kResponseAccept && r <= kResponseAcceptLast;
  if (r == kResponseSkipTrial) {
    m_outcome.store(Outcome::kSkipped);
  } else if (r == kResponseExcludeTrial) {
    m_outcome.store(Outcome::kPreset);
    m_presetCategory.store(kCatExcluded);
  }

  if (postResponse) m_referenceTime.store(Now());
  WritePort(static_cast<uint8_t>(code & 0xFF));
  m_host->SetRestoreDisplay(nullptr, nullptr);
  SignalOff();
  m_indicators[kIndResponse] = kShown;

  if (accepted) {
    Outcome outcome = Outcome::kInWindow;
    if (early) {
      outcome = Outcome::kEarly;
    } else if (late) {
      outcome = Outcome::kLate;
    }
    m_outcome.store(outcome);
    m_responseState.store(ResponseState::kAwaitingRelease);
  } else {
    m_responseState.store(ResponseState::kTrialEnded);
  }
}

void CRunMachine::OnRelease(intptr_t lParam) {
  if (m_phase.load() != Phase::kTrial || m_responseState.load() != ResponseState::kReleasePosted) return;
  const bool postRelease = m_words.TaskControl == kEventsPostKeyRelease;
  if (postRelease) m_referenceTime.store(m_responseDeadline.load());
  m_task->OnResponseRelease();
  m_indicators[kIndResponse] = lParam == 0 ? kMissing : "";
  if (postRelease) m_referenceTime.store(Now());
  m_responseState.store(ResponseState::kTrialEnded);
}

void CRunMachine::OnFeedbackOn() {
  if (m_phase.load() != Phase::kAfterScore || m_feedbackState.load() != FeedbackState::kOnPosted) return;
  m_task->ShowFeedback();
  m_indicators[kIndFeedback] = kShown;
  m_feedbackEnd.store(LaterMs(Now(), m_feedbackDuration));
  m_feedbackState.store(FeedbackState::kOn);
}

void CRunMachine::OnFeedbackOff() {
  if (m_phase.load() != Phase::kAfterScore || m_feedbackState.load() != FeedbackState::kOffPosted) return;
  m_task->HideFeedback();
  m_indicators[kIndFeedback] = "";
  const uint32_t now = Now();
  m_feedbackEnd.store(now);
  HideSignalHeldByFeedback(now);
  m_feedbackState.store(FeedbackState::kDone);
}

void CRunMachine::HideSignalHeldByFeedback(uint32_t now) {
  // The beat has left a signal whose off time came during the feedback on
  // for it: hidden now, right after the feedback (its port 0 with it).
  PastSignalState past = PastSignalState::kOn;
  if (now >= m_pastSignalOffTime.load() && m_pastSignal.compare_exchange_strong(past, PastSignalState::kOffPosted)) {
    HidePastSignal();
  }
  SignalState ss = m_signalState.load();
  if ((ss == SignalState::kOn || ss == SignalState::kOnUntilDeadline) && now >= SignalEndTime() &&
      m_signalState.compare_exchange_strong(ss, SignalState::kOffPosted)) {
    HideCurrentSignal();
  }
}

void CRunMachine::FormatBreakTitle() {
  const bool second = m_secondPhase.load() != 0;
  const uint32_t index = second ? m_secondIndex.load() : m_trialIndex.load();
  const uint32_t count = second ? m_secondCount.load() : m_trialCount.load();
  std::snprintf(m_breakTitle, sizeof m_breakTitle, "Trial %s%u from %u: %s", second ? "*" : "", index + 1, count,
                ReasonText(m_breakReason.load()));
}

RunEventAction CRunMachine::OnBreak() {
  if (m_breakState.load() != BreakState::kRequested) return RunEventAction::kNone;
  // The beat waits for this handler: the trial's hold is the handlers' own
  // here. The break takes the trial in hand (also one set up since the
  // beat asked for the break between trials), the one just scored that has
  // not moved on yet, or the one that comes next, chosen as the next
  // trial's event would choose it.
  const Phase phase = m_phase.load();
  const TrialHold hold = m_trialHold.load();
  const bool room = m_responseCount.load() < m_capacity.load();
  const bool inHand = hold == TrialHold::kOpen || hold == TrialHold::kTaken;
  const bool scored = !inHand && phase == Phase::kAfterScore && room;
  const bool coming = !inHand && (phase == Phase::kNextTrial || phase == Phase::kWaitNextTrial) && room;
  if (!inHand && !scored && !coming) {
    // The part has ended meanwhile: there is no trial left to break off.
    OnBreakAnswered();
    return RunEventAction::kBreakAnswered;
  }
  // A break still pending from before (one that ended at once, without a
  // dialog) is this one: the two are one break when the trial is set up.
  if (coming && m_disposition.load() != Disposition::kBreak) ResolveDisposition();
  const BreakReason reason = m_breakReason.load();
  FormatBreakTitle();
  m_status = ReasonText(reason);
  // The display keeps the pointer; the title lives as long as the machine.
  if (m_display) m_display->BreakSetTitle(m_breakTitle);
  // Every redraw of the display under the break, the bar's first as it
  // opens among them, shows the task's break screen.
  m_host->SetRestoreDisplay(&CRunMachine::OnBreakShown, this);
  // A scored trial's feedback ends with the break's dialog: its first
  // redraw, as it opens, hides the feedback before it draws the break
  // screen, so nothing of the trial is under the bar.
  m_feedbackEndsAtOpening.store(scored ? 1 : 0);
  const intptr_t opened = m_display ? m_display->PostMessageA(kDispCmdOpenBreak, 0) : 0;
  m_feedbackEndsAtOpening.store(0);
  m_disposition.store(Disposition::kBreak);
  if (opened == 0) {
    // No dialog came up (a run in a window, a display that shows none):
    // the break is over at once. The trial it took goes on and is scored
    // as skipped when it ends; a scored trial's feedback runs to its end
    // and the trial is given again when it would move on; a coming trial
    // takes the break's outcome when it is set up.
    if (inHand) {
      m_trialHold.store(TrialHold::kOpen);
      // Its score event came while the break waited: the beat posts it again.
      if (phase == Phase::kWaitScore) m_phase.store(Phase::kTrialEnded);
    }
    OnBreakAnswered();
    return RunEventAction::kBreakAnswered;
  }
  // A display that did not redraw as the dialog opened.
  if (scored) EndFeedback();
  m_stepBack = AsDuration(m_task->OnBreak());
  RecordSkippedTrial();
  m_trialHold.store(TrialHold::kNone);
  return RunEventAction::kBreakOpened;
}

void CRunMachine::EndFeedback() {
  // The beat waits for the break meanwhile; the feedback's own events,
  // posted before the break's, have been handled.
  const FeedbackState state = m_feedbackState.load();
  if (state == FeedbackState::kOn || state == FeedbackState::kOffPosted) {
    m_task->HideFeedback();
    m_indicators[kIndFeedback] = "";
    m_feedbackEnd.store(Now());
  }
  if (state != FeedbackState::kNone) m_feedbackState.store(FeedbackState::kDone);
}

void CRunMachine::OnBreakAnswered() {
  m_host->SetRestoreDisplay(nullptr, nullptr);
  ScheduleTrial(LaterMs(Now(), AsDuration(m_task->GetResumeDelay())));
  m_acRun.store(0);
  m_omRun.store(0);
  if (m_stepBack > 0) {
    const uint32_t index = m_trialIndex.load();
    if (index >= m_stepBack) m_trialIndex.store(index - m_stepBack);
    m_stepBack = 0;
  }
  m_breakState.store(BreakState::kDone);
}

bool CRunMachine::OnBreakShown(void* context) {
  if (context) {
    auto* self = static_cast<CRunMachine*>(context);
    // The dialog's first redraw: the break's handler waits for it (on its
    // own thread or on this one), so the feedback is the handler's here.
    if (self->m_feedbackEndsAtOpening.exchange(0)) self->EndFeedback();
    if (self->m_task) self->m_task->OnBreak();
  }
  return true;
}

}  // namespace qel
