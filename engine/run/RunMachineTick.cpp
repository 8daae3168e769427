// The tick side of the machine: runs on the timer thread once per beat. It
// allocates nothing, touches no window and calls the plug-in at most three
// times (the trial-ended poll, the response poll and the no-response
// command); everything else is posted to the UI thread.
#include <algorithm>

#include "core/model/ExpModelTask.h"
#include "engine/run/RunEventSink.h"
#include "engine/run/RunKeyboard.h"
#include "engine/run/RunMachine.h"
#include "engine/run/RunStamps.h"
#include "engine/run/RunTimes.h"
#include "engine/run/RunVoiceKey.h"
#include "include/qel/DisplayInterface.h"
#include "include/qel/TaskEntry.h"

namespace qel {

// The key or button event a beat took in: a press (or release) the beat's
// poll answers to happened at its time; without one (a key held since
// before, a response the plug-in finds some other way) at the beat's. It
// may lie a little after the beat's own time: the event came before the poll.
struct CRunMachine::BeatEvent {
  bool taken = false;
  bool press = false;
  int64_t ns = 0;
  int64_t TimeOf(bool wantPress, int64_t fallback) const { return taken && press == wantPress ? ns : fallback; }
};

namespace {

// Moves a state word from one value to the next unless the other thread has
// moved it meanwhile.
template <typename T>
bool Move(std::atomic<T>& word, T from, T to) {
  return word.compare_exchange_strong(from, to);
}

}  // namespace

void CRunMachine::Post(int32_t code) { m_devices.events->PostRunEvent(code, 0); }

uint32_t CRunMachine::GetVoiceKeyBits() {
  if (!m_voiceKeyOn.load() || !m_devices.voiceKey) return 0;
  return m_devices.voiceKey->GetBits() & 3u;
}

CRunMachine::BreakReason CRunMachine::CheckBreak() const {
  if (m_devices.keyboard && m_devices.keyboard->IsEscapeDown()) return BreakReason::kUser;
  const uint32_t limit = m_words.TaskIntrAfterTrials;
  if (m_acRun.load() > limit) return BreakReason::kAnticipations;
  if (m_omRun.load() > limit) return BreakReason::kOmissions;
  return BreakReason::kNone;
}

bool CRunMachine::TakeTrialForBreak() {
  switch (m_phase.load()) {
    case Phase::kAfterScore:
      // Scored, in its feedback or in the beat before it moves on: the
      // trial keeps its record and is given again (the part's last one too).
    case Phase::kNextTrial:
    case Phase::kWaitNextTrial:
      // Between trials: the one that comes next (its handler sets it up).
      // Neither once the arrays are full: the part ends at the next trial.
      return m_responseCount.load() < m_capacity.load();
    case Phase::kTrial:
    case Phase::kTrialEnded:
    case Phase::kWaitScore:
      // The trial in hand, whatever came in it, unless the score handler
      // has taken it meanwhile.
      return Move(m_trialHold, TrialHold::kOpen, TrialHold::kTaken);
    default:
      return false;
  }
}

void CRunMachine::OnTrialTick() {
  // Nothing is read before the part has been set up completely.
  if (!m_running.load()) return;
  const int64_t nowNs = NowNs();
  const uint32_t now = MsOfNs(nowNs);
  // One press or release per beat goes into the keys the polls below read,
  // so each change is seen with its own time even when several came
  // between two beats; a change this beat's polls answer to is this event.
  BeatEvent event;
  if (m_devices.stamps) event.taken = m_devices.stamps->NextEvent(&event.ns, &event.press);
  const uint32_t voiceBits = GetVoiceKeyBits();
  const BreakReason breakSeen = CheckBreak();

  if (!StepBreak(breakSeen)) return;
  StepPastSignal(now);
  if (m_phase.load() != Phase::kTrial) StepSignalAfterTrial(now);
  if (!StepPhase(now)) return;
  if (!PollTrialEnded(nowNs)) return;
  // Responses and the deadline belong to a running trial only.
  if (m_phase.load() != Phase::kTrial) return;
  const ResponseState rs = m_responseState.load();
  if (!StepResponse(rs, event, voiceBits, nowNs)) return;
  CheckResponseDeadline(rs, now, nowNs);
}

bool CRunMachine::StepBreak(BreakReason seen) {
  // Break hand-over with the display's break word.
  switch (m_breakState.load()) {
    case BreakState::kNone:
      if (seen == BreakReason::kNone) return true;
      // Seen once, the break is kept until a trial is there to take (an
      // Escape may be let go in the beat the score handler takes the trial),
      // with the reason of the beat that first saw it until it is over. The
      // break dialog's title is formatted on the UI thread when it opens,
      // where the break also takes its trial.
      m_breakReason.store(seen);
      m_breakWasUser.store(seen == BreakReason::kUser ? 1 : 0);
      m_breakState.store(BreakState::kDue);
      [[fallthrough]];
    case BreakState::kDue:
      if (!TakeTrialForBreak()) return true;
      if (m_display) m_display->BreakSetState(kBreakRequested);
      m_breakState.store(BreakState::kRequested);
      Post(kRunEventBreak);
      return false;
    case BreakState::kRequested:
      // Nothing of the trial moves on until the break's event has been
      // handled, however late: no signal, response or next trial comes
      // under the break that took the trial. The handler may find that no
      // dialog opens and finish the break (then the trial goes on).
      if (m_display && m_display->BreakGetState() > kBreakRequested) {
        Move(m_breakState, BreakState::kRequested, BreakState::kAnswerAwaited);
      }
      return false;
    case BreakState::kAnswerAwaited: {
      const int answer = m_display ? m_display->BreakGetState() : kBreakRequested;
      if (answer == kBreakContinue) {
        m_phase.store(Phase::kNextTrial);
      } else if (answer == kBreakStop) {
        m_phase.store(Phase::kPartEnd);
        m_stopped.store(1);
      } else {
        return false;
      }
      m_breakState.store(BreakState::kAnswerPosted);
      Post(kRunEventBreakAnswered);
      NoteEscapeAfterAnswer(seen);
      return false;
    }
    case BreakState::kAnswerPosted:
      NoteEscapeAfterAnswer(seen);
      return false;
    case BreakState::kDone:
      // The break is over: an Escape since its answer asks for the next.
      m_breakState.store(BreakState::kNone);
      if (m_escapeAfterAnswer.exchange(0)) seen = BreakReason::kUser;
      return StepBreak(seen);
    default:
      return false;
  }
}

void CRunMachine::NoteEscapeAfterAnswer(BreakReason seen) {
  // From the beat that sees the answer until the UI thread has finished the
  // break, the testee's Escape is kept for the next break: let go before
  // the break is over, it would be lost (the answer's event may wait long
  // for a busy UI thread).
  if (seen == BreakReason::kUser) m_escapeAfterAnswer.store(1);
}

bool CRunMachine::StepPhase(uint32_t now) {
  switch (m_phase.load()) {
    case Phase::kPartStart:
      m_phase.store(Phase::kWaitPartStart);
      Post(kRunEventPartStart);
      break;
    case Phase::kNextTrial:
      m_phase.store(Phase::kWaitNextTrial);
      Post(kRunEventNextTrial);
      break;
    case Phase::kTrial:
      StepWarning(now);
      StepSignal(now);
      break;
    case Phase::kTrialEnded:
      m_phase.store(Phase::kWaitScore);
      Post(kRunEventScore);
      break;
    case Phase::kAfterScore:
      if (!StepFeedback(now)) return false;
      AdvanceTrial();
      break;
    case Phase::kPartEnd:
      m_phase.store(Phase::kWaitPartEnd);
      Post(kRunEventPartEnd);
      break;
    default:
      break;
  }
  return true;
}

void CRunMachine::StepWarning(uint32_t now) {
  const WarningState ws = m_warningState.load();
  if (ws == WarningState::kArmed) {
    const uint32_t at = m_warningTime.load();
    if (PastSignalGone(at, now) && now >= at && Move(m_warningState, WarningState::kArmed, WarningState::kDue)) {
      Post(kRunEventWarning);
    }
  } else if (ws == WarningState::kShown) {
    // The response window opens with the warning.
    Move(m_responseState, ResponseState::kArmed, ResponseState::kWindowOpen);
    Move(m_warningState, WarningState::kShown, WarningState::kNone);
  }
}

void CRunMachine::StepSignal(uint32_t now) {
  // While a warning is armed or on its way to the screen the signal waits
  // for it, so it always follows the shown warning by W. With a present
  // gate the signal is asked for ahead of its onset, to be drawn by then;
  // its frame waits for the onset.
  const SignalState ss = m_signalState.load();
  const WarningState ws = m_warningState.load();
  const uint32_t lead = m_devices.presentGate ? kSignalLeadMs : 0;
  if (ss == SignalState::kArmed) {
    const uint32_t at = m_signalOnTime.load();
    if (ws != WarningState::kArmed && ws != WarningState::kDue && PastSignalGone(at, now + lead) && now + lead >= at &&
        Move(m_signalState, SignalState::kArmed, SignalState::kDue)) {
      Post(kRunEventSignalOn);
    }
  } else if (ss == SignalState::kShown) {
    Move(m_responseState, ResponseState::kArmed, ResponseState::kWindowOpen);
    Move(m_signalState, SignalState::kShown, SignalState::kOn);
  } else if (ss == SignalState::kOn && now >= m_signalOffTime.load()) {
    if (m_words.TaskSDType == kSignalDurationIrrelevant) {
      // An irrelevant duration: the signal stays on until the response
      // window ends.
      if (Move(m_signalState, SignalState::kOn, SignalState::kOnUntilDeadline)) {
        m_warningState.store(WarningState::kNone);
      }
    } else if (Move(m_signalState, SignalState::kOn, SignalState::kOffPosted)) {
      Post(kRunEventSignalOff);
    }
  }
}

void CRunMachine::StepSignalAfterTrial(uint32_t now) {
  // The trial has ended (its score, its feedback, the next trial's set-up)
  // with its signal still on: no response hid it, or the plug-in ended the
  // trial. The signal keeps its own off time.
  switch (m_phase.load()) {
    case Phase::kTrialEnded:
    case Phase::kWaitScore:
    case Phase::kAfterScore:
    case Phase::kNextTrial:
    case Phase::kWaitNextTrial:
      break;
    default:
      return;  // before the part's first trial; the part's end hides it itself
  }
  const SignalState ss = m_signalState.load();
  if (ss == SignalState::kShown) {
    Move(m_signalState, SignalState::kShown, SignalState::kOn);
  } else if ((ss == SignalState::kOn || ss == SignalState::kOnUntilDeadline) && now >= SignalEndTime() &&
             !FeedbackHoldsSignal() && Move(m_signalState, ss, SignalState::kOffPosted)) {
    Post(kRunEventSignalOff);
  }
}

void CRunMachine::StepPastSignal(uint32_t now) {
  if (m_pastSignal.load() == PastSignalState::kOn && now >= m_pastSignalOffTime.load() && !FeedbackHoldsSignal() &&
      Move(m_pastSignal, PastSignalState::kOn, PastSignalState::kOffPosted)) {
    Post(kRunEventSignalOff);
  }
}

bool CRunMachine::FeedbackHoldsSignal() const {
  // From the beat that posts the feedback-on event until the feedback-off
  // handler has run: a hiding posted then would be handled after the
  // feedback is shown. A hiding posted before (in the feedback-on beat
  // too) is handled before it.
  const FeedbackState fs = m_feedbackState.load();
  return fs == FeedbackState::kOnPosted || fs == FeedbackState::kOn || fs == FeedbackState::kOffPosted;
}

bool CRunMachine::PastSignalGone(uint32_t showAt, uint32_t now) {
  const PastSignalState past = m_pastSignal.load();
  if (past == PastSignalState::kNone) return true;
  // Hidden a little ahead, so that what comes next is shown on time.
  if (past == PastSignalState::kOn && LaterMs(now, kPastSignalLeadMs) >= showAt &&
      Move(m_pastSignal, PastSignalState::kOn, PastSignalState::kOffPosted)) {
    Post(kRunEventSignalOff);
  }
  return false;
}

bool CRunMachine::StepFeedback(uint32_t now) {
  switch (m_feedbackState.load()) {
    case FeedbackState::kRequested:
      if (Move(m_feedbackState, FeedbackState::kRequested, FeedbackState::kOnPosted)) Post(kRunEventFeedbackOn);
      return false;
    case FeedbackState::kOnPosted:
      return false;
    case FeedbackState::kOn:
      if (now >= m_feedbackEnd.load() && Move(m_feedbackState, FeedbackState::kOn, FeedbackState::kOffPosted)) {
        Post(kRunEventFeedbackOff);
      }
      return false;
    case FeedbackState::kOffPosted:
      return false;
    default:
      return true;
  }
}

void CRunMachine::AdvanceTrial() {
  // A trial that does not count is given again.
  if (m_disposition.load() == Disposition::kCounted) {
    if (m_secondPhase.load()) {
      const uint32_t next = m_secondIndex.load() + 1;
      m_secondIndex.store(next);
      if (next >= m_secondCount.load()) m_secondPhase.store(0);
    } else {
      const uint32_t next = m_trialIndex.load() + 1;
      m_trialIndex.store(next);
      if (next >= m_trialCount.load()) {
        m_phase.store(Phase::kPartEnd);
        return;
      }
    }
  }
  m_phase.store(Phase::kNextTrial);
}

bool CRunMachine::PollTrialEnded(int64_t nowNs) {
  // The plug-in may end the trial itself. Its "ended" counts only while a
  // trial runs: outside one it would score a trial twice or one not begun.
  const int32_t ended = m_task->IsTrialEnded();
  if (ended == kTrialEndsNow && m_phase.load() == Phase::kTrial) {
    StampResponse(nowNs);
    m_responseState.store(ResponseState::kIdle);
    m_phase.store(Phase::kTrialEnded);
    m_outcome.store(Outcome::kPreset);
    m_presetCategory.store(kCatExcluded);
  } else if (ended == kTrialSkipBeat) {
    return false;
  }
  return true;
}

bool CRunMachine::StepResponse(ResponseState rs, const BeatEvent& event, uint32_t voiceBits, int64_t nowNs) {
  uint32_t bits = voiceBits;
  switch (rs) {
    case ResponseState::kArmed:
      return true;
    case ResponseState::kWindowOpen: {
      const uint32_t polled = static_cast<uint32_t>(m_task->PollResponse());
      bits |= polled;
      if (bits == 0) return true;
      // The response's time is its press, a voice key's its trigger
      // sample: the earlier when both answer at this beat.
      int64_t responseNs = polled != 0 ? event.TimeOf(true, nowNs) : nowNs;
      if (voiceBits != 0) responseNs = std::min(responseNs, VoiceTriggerOr(nowNs));
      StampResponse(responseNs);
      m_responseCode.store(static_cast<int32_t>(bits));
      if (Move(m_responseState, ResponseState::kWindowOpen, ResponseState::kResponsePosted)) {
        Post(kRunEventResponse);
      }
      return false;
    }
    case ResponseState::kAwaitingRelease:
      bits |= static_cast<uint32_t>(m_task->PollResponse());
      if (bits != 0) return true;
      m_responseDeadline.store(MsOfNs(event.TimeOf(false, nowNs)));  // the release time
      if (Move(m_responseState, ResponseState::kAwaitingRelease, ResponseState::kReleasePosted)) {
        Post(kRunEventRelease);
      }
      return false;
    case ResponseState::kTrialEnded:
      m_responseState.store(ResponseState::kIdle);
      m_phase.store(Phase::kTrialEnded);
      return false;
    default:
      return false;
  }
}

void CRunMachine::CheckResponseDeadline(ResponseState rs, uint32_t now, int64_t nowNs) {
  if (!HasCome(now, m_responseDeadline.load())) return;
  m_responseState.store(ResponseState::kTrialEnded);
  const int32_t r = m_task->OnResponseTimeout();
  if (r == kNoResponseInWindow) {
    // Scored as a response in the window: without a response its time
    // is the deadline.
    if (rs != ResponseState::kAwaitingRelease) StampResponse(nowNs);
    m_outcome.store(Outcome::kInWindow);
  } else if (r == kNoResponseExclude) {
    m_outcome.store(Outcome::kPreset);
    m_presetCategory.store(kCatExcluded);
  }
  if (m_words.TaskSDType == kSignalDurationIrrelevant) {
    // The signal ends with the response window; one that has already
    // ended (a response hid it) is not hidden twice, and a response held
    // through the deadline keeps its outcome.
    if (Move(m_signalState, SignalState::kShown, SignalState::kOffPosted) ||
        Move(m_signalState, SignalState::kOn, SignalState::kOffPosted) ||
        Move(m_signalState, SignalState::kOnUntilDeadline, SignalState::kOffPosted)) {
      Post(kRunEventSignalOff);
    }
    if (rs != ResponseState::kAwaitingRelease) m_outcome.store(Outcome::kNone);
  }
  if (m_words.TaskControl == kEventsPostResponse || m_words.TaskControl == kEventsPostKeyRelease) {
    m_referenceTime.store(now);
  }
}

}  // namespace qel
