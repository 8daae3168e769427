// The trial state machine of a host-timed task part and the handling of its
// run events, without any window: the run dialog owns one and forwards to it.
//
// Two threads drive it. The 1 ms beat calls OnTrialTick on the timer thread;
// the tick reads the clock, takes the next key or button event into the
// keys its thread reads (one per beat, so no press is lost between beats),
// polls the plug-in (the response poll, the trial-ended poll and the
// no-response command), the Escape key and the voice key, compares times
// and moves states, and posts run events through the event sink. The
// user-interface thread hands each posted event to OnRunEvent (a run may
// hand the signal-on event to a thread of its own instead), which issues
// every other plug-in command, writes the signal port, restarts the voice
// key, opens breaks and scores the trial into the run data. The handlers
// run one at a time under a lock the beat never takes: the beat and the
// handlers meet through the posted events and through the aligned 32-bit
// atomic words below (each sub-machine's state is an enum held in one such
// word). Each handler acts only in the state the
// tick left for it, so a late event neither restarts a trial that has ended
// nor scores one twice (a shown signal is still hidden).
//
// A break (the operator's Escape, too many anticipations or omissions) takes
// one trial and gives it again. Until its score has been taken that is the
// trial in hand: a response that came in it is not scored. Once scored (in
// its feedback, or in the beat before it moves on) the trial keeps its
// record and is taken all the same, the part's last trial too; between
// trials the break takes the one that comes next. The break is posted in
// the beat that sees it whenever a trial is there to take (before the
// part's first trial it waits for it, and in the beat the score handler
// takes the trial, for the next). No break comes once the part's last
// trial has moved on, nor once its arrays are full (the part ends at its
// next trial). When the break dialog opens, the trial is stored as skipped
// at once; where none can open (a run in a window, a display without one)
// the break ends at once and a trial it took before its score is scored as
// skipped when it ends; a scored trial's feedback then runs to its end (it
// is hidden only when a dialog opens, before the dialog's first redraw).
// An Escape the beat sees from the answer of a break until the break is
// over asks for the next break at once; one seen while the dialog waits for
// its answer belongs to that break.
//
// A shown signal is hidden by a response, or at its off time (the end of
// the response window with an irrelevant duration) also after its trial
// has ended, and at the latest just before the next warning or signal is
// shown or the part ends; an off time that falls while the scored trial's
// feedback is on waits for the feedback's end (its hiding would clear the
// feedback with it) and is hidden at once then; under a break's dialog
// nothing is hidden (the signal of the trial taken is hidden once the
// break is over). A signal still on when the next trial is set up is the
// past signal: the next trial's warning and signal wait until it has been
// hidden, so every onset on the port follows its 0.
//
// A trial whose signal the plug-in refuses to show is stored as skipped and
// given again as a skipped trial is (in its own list, or after the second
// list). Refused a second time at its place in its list, it is stored as
// skipped once more and not given again: the run goes on with the next
// code. So a plug-in that can show no signal (a sound device lost) still
// lets every run end, with every code of its lists given.
//
// Use by the run dialog, in this order:
//   1. open the devices (the signal port open), the set-up command
//      (PrepareRun), timer.Start(TimerCallback, machine);
//   2. StartPart (writes port byte 0; sets running last, so the beats before
//      it do nothing);
//   3. every posted event: OnRunEvent(code, lParam) on the UI thread, then act
//      on the returned RunEventAction (kEndRun: EndRun; kBreakOpened: the
//      Stop button reads "Go"; the Stop/Go button during a break: AnswerBreak);
//   4. EndRun: Stop(), timer.Stop() (joins the beat), join any worker
//      thread, then release the devices, then the compute-variables command.
//      The part's trial count is GetResponseCount(); the run was stopped
//      when WasStopped().
// Self-timed parts (the self-timed run command on a worker) do not start the
// machine; their worker's end event and that of "view task signals" only
// come back as kEndRun and kReleaseDevices.
//
// The display's open-break command goes through IDDDisplay::PostMessageA on
// the UI thread and must answer as the command does: non-zero when the
// dialog opened.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/run/RunEvent.h"
#include "engine/run/RunRandom.h"
#include "include/qel/ModelTask.h"

namespace qel {

class CExpModelTask;
class IDDDisplay;
class ITaskHost;
class ITaskRunData;
class IRunEventSink;
class IRunKeyboard;
class IRunPresentGate;
class IRunStamps;
class IRunVoiceKey;

class CSignalPort;
class CTimerMs;

// What the machine reads and drives besides the plug-in. The clock and the
// event sink are required; the others may be null (no Escape key, no voice
// key, no signal port). With device stamps, a response's time is the
// moment its press happened and the signal's onset the moment its frame
// reached the screen, both in ns; without them both are the clock's ms at
// the beat and at the return of the signal's Present.
struct RunMachineDevices {
  qel::CTimerMs* clock = nullptr;
  IRunEventSink* events = nullptr;
  IRunKeyboard* keyboard = nullptr;
  IRunVoiceKey* voiceKey = nullptr;
  qel::CSignalPort* port = nullptr;  // opened by the run dialog
  IRunStamps* stamps = nullptr;
  // With a gate the signal is drawn ahead of its onset and handed over at it.
  IRunPresentGate* presentGate = nullptr;
};

// One part to run. The task must be bound to its plug-in and the set-up
// command must have been answered (the host then holds the part's trial list).
struct RunPartSetup {
  CExpModelTask* task = nullptr;
  ITaskHost* host = nullptr;        // trial list, current code, progress, display
  ITaskRunData* runData = nullptr;  // receives the part's response records
  int part = 0;
  bool practice = true;
  uint32_t seed = 1;  // seeds the run's one random generator
};

class CRunMachine {
 public:
  // Phases of a part. The tick acts in the phases that post an event; in
  // the waiting phases it leaves the move on to the UI thread's handler.
  enum class Phase : int32_t {
    kIdle = 0,
    kPartStart = 3,  // the tick posts the part-start event
    kWaitPartStart = 4,
    kNextTrial = 5,  // the tick posts the next-trial event
    kWaitNextTrial = 6,
    kTrial = 7,       // the warning, signal and response sub-machines run
    kTrialEnded = 8,  // the tick posts the score event
    kWaitScore = 9,
    kAfterScore = 10,  // the feedback sub-machine, then the trial advance
    kPartEnd = 12,     // the tick posts the part-end event
    kWaitPartEnd = 13,
  };
  // Hand-over of a break between the tick and the UI thread.
  enum class BreakState : int32_t {
    kNone = 0,
    kRequested = 1,      // the break event is posted; the dialog is awaited
    kAnswerAwaited = 2,  // the dialog is on the screen
    kAnswerPosted = 3,   // the answer event is posted
    kDone = 4,           // the UI thread has finished the break
    kDue = 5,            // seen; waits until a trial is there to take (see TakeTrialForBreak)
  };
  // Who has the trial set up last: its score or a break, whichever comes
  // first. The beat takes it for a break, the score handler for its score.
  enum class TrialHold : int32_t {
    kNone = 0,   // no trial in hand: none set up yet, or scored, or stored as skipped
    kOpen = 1,   // set up, neither scored nor taken
    kTaken = 2,  // a break took it; the break's handler decides what is stored
  };
  enum class WarningState : int32_t {
    kNone = 0,
    kArmed = 1,
    kDue = 2,  // the warning event is posted
    kShown = 3,
  };
  enum class SignalState : int32_t {
    kNone = 0,
    kArmed = 1,
    kDue = 2,  // the signal-on event is posted
    kShown = 3,
    kOn = 4,
    kOffPosted = 5,  // the signal-off event is posted
    kEnded = 6,
    kOnUntilDeadline = 7,  // an irrelevant duration: on until the response window ends
  };
  // Whether the signal is on the screen: shown and not hidden yet (its
  // hiding may be posted).
  static constexpr bool IsSignalOnScreen(SignalState s) {
    return s == SignalState::kShown || s == SignalState::kOn || s == SignalState::kOnUntilDeadline ||
           s == SignalState::kOffPosted;
  }
  // The signal of a trial that has been followed by the set-up of the next
  // (or by its own again after a break) while it was still on.
  enum class PastSignalState : int32_t {
    kNone = 0,
    kOn = 1,
    kOffPosted = 2,  // the signal-off event is posted for it
  };
  enum class ResponseState : int32_t {
    kIdle = 0,
    kArmed = 1,
    kWindowOpen = 2,
    kResponsePosted = 3,  // a response is seen and its event posted
    kAwaitingRelease = 4,
    kReleasePosted = 5,  // the release is seen and its event posted
    kTrialEnded = 6,
  };
  enum class FeedbackState : int32_t {
    kNone = 0,
    kRequested = 1,
    kOnPosted = 2,  // the feedback-on event is posted
    kOn = 3,
    kOffPosted = 4,  // the feedback-off event is posted
    kDone = 5,
  };
  // How a finished trial counts: only a counted trial moves the run on; any
  // other disposition gives the same trial again.
  enum class Disposition : int32_t {
    kCounted = 0,
    kAnticipation = 1,  // an anticipation: the anticipation run goes up
    kOmission = 2,      // an omission: the omission run goes up, the code may be replaced
    kRepeat = 4,        // given again without counting
    kUnclassified = 5,  // a preset outcome without category
    kBreak = 6,         // a break fell in the trial
    kSecondList = 7,    // the run switches to the plug-in's second list
  };
  // Break reasons.
  enum class BreakReason : int32_t { kNone = 0, kUser = 1, kAnticipations = 4, kOmissions = 5 };
  // Outcome status of a trial, for scoring.
  enum class Outcome : int32_t {
    kNone = 0,
    kEarly = 1,
    kInWindow = 2,
    kLate = 3,
    kSkipped = 4,
    kPreset = 5,  // the preset category counts
  };
  // Indicator texts of the run dialog.
  enum Indicator { kIndWarning = 0, kIndSignal, kIndResponse, kIndFeedback, kIndicatorCount };

  // A signal of a duration type of no known kind stays this long after its
  // onset (unless a response or the next trial hides it first).
  static constexpr uint32_t kUnknownDurationSignalMs = 3'600'000;
  static constexpr uint32_t kFeedbackDurationMs = 200;
  static constexpr uint32_t kInitialWarningIntervalMs = 500;
  // With a present gate: how long before the planned onset the signal is
  // asked for (its drawing must fit in it; the frame then waits for the onset).
  static constexpr uint32_t kSignalLeadMs = 3;
  // How long before the next warning or signal is asked for a past signal
  // still on is hidden (its hiding must be handled by then).
  static constexpr uint32_t kPastSignalLeadMs = 5;

  explicit CRunMachine(const RunMachineDevices& devices);
  CRunMachine(const CRunMachine&) = delete;
  CRunMachine& operator=(const CRunMachine&) = delete;

  // Starts a part (UI thread): response capacity min(3 x trials, 6000), all
  // states and counters cleared, port byte 0, the display's break word
  // "requested", the random generator seeded, reference time = now + the
  // plug-in's start delay, the part-start phase, and running set last.
  // False (nothing started) while running, or without a bound task, host or
  // run data, or for a part outside 0..15.
  bool StartPart(const RunPartSetup& setup);
  // Stops the machine (UI thread): later beats and events do nothing. The
  // caller then stops the timer, which waits for a beat in progress.
  void Stop();

  // One beat (timer thread).
  void OnTrialTick();
  // CTimerMs callback: the argument is the machine.
  static void TimerCallback(intptr_t machine);

  // Handles one posted run event, one at a time: the user-interface
  // thread handles them, and a run may have the signal's onset handled on
  // a thread of its own (kRunEventSignalOn), so that the signal's frame
  // never waits for the user-interface thread's turn. A handler that comes
  // while another thread's runs waits for it.
  RunEventAction OnRunEvent(int32_t code, intptr_t lParam);

  // The run dialog's Stop/Go button during a break: answers it as the
  // break dialog would (stop also marks the run stopped).
  void AnswerBreak(bool stop);

  // Sets the times of the next trial from base time t (UI thread).
  void ScheduleTrial(uint32_t t);

  // State for the run dialog's monitor (UI thread).
  bool IsRunning() const { return m_running.load() != 0; }
  Phase GetPhase() const { return m_phase.load(); }
  bool WasStopped() const { return m_stopped.load() != 0; }
  BreakReason GetBreakReason() const { return m_breakReason.load(); }
  bool BreakWasUser() const { return m_breakWasUser.load() != 0; }
  bool InSecondList() const { return m_secondPhase.load() != 0; }
  uint32_t GetTrialIndex() const { return m_trialIndex.load(); }
  uint32_t GetSecondIndex() const { return m_secondIndex.load(); }
  uint32_t GetTrialCount() const { return m_trialCount.load(); }
  uint32_t GetResponseCount() const { return m_responseCount.load(); }
  uint32_t GetResponseCapacity() const { return m_capacity.load(); }
  int32_t GetCategoryCount(int category) const;
  int32_t GetMeanReactionTime() const { return m_meanRt; }
  uint32_t GetAcRun() const { return m_acRun.load(); }
  uint32_t GetOmRun() const { return m_omRun.load(); }
  const char* GetIndicator(int i) const;
  const std::string& GetStatusText() const { return m_status; }
  const char* GetBreakTitle() const { return m_breakTitle; }
  Disposition GetDisposition() const { return m_disposition.load(); }

  // The current trial's times (run clock ms), for the dialog and for tests.
  struct TrialTimes {
    uint32_t reference, warning, warningInterval, signalOn, signalDuration, signalOff;
    uint32_t validStart, validEnd, deadline, response, feedbackEnd;
    int64_t signalOnNs, responseNs;  // the onset and the response to the ns
  };
  TrialTimes GetTimes() const;
  // The signal's state, its onset (planned while armed or due, shown once
  // shown) and the onset's ns; atomic words, read from any thread.
  struct SignalWords {
    SignalState state;
    uint32_t onMs;
    int64_t onNs;
  };
  SignalWords GetSignalWords() const { return {m_signalState.load(), m_signalOnTime.load(), m_signalOnNs.load()}; }

 private:
  // Tick side.
  uint32_t Now() const;
  int64_t NowNs() const;
  // The voice key's trigger sample since the signal's onset; `fallback`
  // without one (or with one later than it).
  int64_t VoiceTriggerOr(int64_t fallback) const;
  // When a frame shown since `sinceNs` reached the screen; now without one.
  int64_t ShownAt(int64_t sinceNs) const;
  uint32_t GetVoiceKeyBits();
  // What asks for a break now: the testee's Escape held down, too many
  // anticipations or omissions in a row; kNone when nothing does.
  BreakReason CheckBreak() const;
  // Whether a break may fall now, taking its trial: the one in hand until
  // its score has been taken (the beat takes it from the score handler),
  // the scored one until it moves on, between trials the one that comes
  // next. Once the part's trials are done or its arrays are full there is
  // no trial left to take.
  bool TakeTrialForBreak();
  // The beat's steps, one per sub-machine, in the order OnTrialTick takes
  // them. A step that answers false ends the beat.
  struct BeatEvent;
  bool StepBreak(BreakReason seen);  // the break hand-over
  void NoteEscapeAfterAnswer(BreakReason seen);
  bool StepPhase(uint32_t now);  // the part's phases, which drive the steps below
  void StepWarning(uint32_t now);
  void StepSignal(uint32_t now);
  // A signal still on after its trial has ended: hidden at its off time.
  void StepSignalAfterTrial(uint32_t now);
  // The past signal: hidden at its off time.
  void StepPastSignal(uint32_t now);
  // Whether the scored trial's feedback is shown or on its way: a signal
  // whose off time comes then is left on, as its hiding (a cleared screen,
  // a stopped sound) would cut the feedback short; the feedback-off handler
  // hides it.
  bool FeedbackHoldsSignal() const;
  // Whether the past signal is gone, so that what is shown at `showAt` may
  // be asked for at `now`; when it is due, its hiding is asked for.
  bool PastSignalGone(uint32_t showAt, uint32_t now);
  bool StepFeedback(uint32_t now);  // true once the feedback is over
  void AdvanceTrial();              // the next trial, or the part's end
  bool PollTrialEnded(int64_t nowNs);
  bool StepResponse(ResponseState rs, const BeatEvent& event, uint32_t voiceBits, int64_t nowNs);
  void CheckResponseDeadline(ResponseState rs, uint32_t now, int64_t nowNs);
  void StampResponse(int64_t ns);
  // The response's reaction time as it is stored: its ns since the onset
  // rounded once to whole ms.
  int32_t ResponseRt() const;
  void Post(int32_t code);

  // Handlers (UI thread).
  RunEventAction OnPartEnd();
  void OnPartStart();
  void OnNextTrial();
  void OnScore();
  void OnWarning();
  void OnSignalOn();
  void OnSignalOff();
  void OnResponse();
  void OnRelease(intptr_t lParam);
  void OnFeedbackOn();
  void OnFeedbackOff();
  RunEventAction OnBreak();
  // Hides a scored trial's feedback that is on and drops one not yet shown.
  void EndFeedback();
  void OnBreakAnswered();
  static bool OnBreakShown(void* context);

  // When the current signal ends by itself: its off time, or the end of
  // the response window with an irrelevant duration.
  uint32_t SignalEndTime() const;
  // Hides a signal still shown (the current one, the past one) at the
  // part's end.
  void HideSignalsAtPartEnd();
  void HidePastSignal();
  // Hides the current signal: the voice key stops, the port's 0.
  void HideCurrentSignal();
  // Hides a signal whose off time came while the feedback was on.
  void HideSignalHeldByFeedback(uint32_t now);
  void NextTrial(uint32_t t);
  // Which trial comes next: a break's outcome, the switch to the second list.
  void ResolveDisposition();
  void SignalOff();
  void ScoreResponse();
  int32_t ResponseRule() const;
  int32_t NoResponseRule() const;
  Disposition ErrorOutcome();
  bool HandleErrorTrial(uint32_t i);
  bool SwapWithNextTrial(uint32_t i);
  void RecordSkippedTrial();
  // Whether the trial in hand has had its signal refused before at its
  // place in its list; marks the place when not.
  bool RefusedBefore();
  void AppendRecord(int32_t category, int32_t rt, int32_t code, int32_t final);
  int32_t ClassifyResponse(int32_t category, int32_t code);
  void WritePort(uint8_t value);
  void SetTimesFromSignalOn(uint32_t on);
  void FormatBreakTitle();
  void ClearIndicators();

  // Devices.
  RunMachineDevices m_devices;

  // The part being run: written by StartPart before running is set, then
  // only read (by both threads).
  CExpModelTask* m_task = nullptr;
  ITaskHost* m_host = nullptr;
  IDDDisplay* m_display = nullptr;
  ITaskRunData* m_runData = nullptr;
  int m_part = 0;
  bool m_practice = true;
  QelTaskWords m_words{};

  // Words shared by the timer and UI threads.
  std::atomic<uint32_t> m_running{0};
  std::atomic<BreakState> m_breakState{BreakState::kNone};
  std::atomic<Phase> m_phase{Phase::kIdle};
  std::atomic<WarningState> m_warningState{WarningState::kNone};
  std::atomic<SignalState> m_signalState{SignalState::kNone};
  std::atomic<PastSignalState> m_pastSignal{PastSignalState::kNone};
  std::atomic<uint32_t> m_pastSignalOffTime{0};
  std::atomic<ResponseState> m_responseState{ResponseState::kIdle};
  std::atomic<FeedbackState> m_feedbackState{FeedbackState::kNone};
  std::atomic<Disposition> m_disposition{Disposition::kCounted};
  std::atomic<TrialHold> m_trialHold{TrialHold::kNone};
  std::atomic<BreakReason> m_breakReason{BreakReason::kNone};
  std::atomic<uint32_t> m_breakWasUser{0};
  std::atomic<uint32_t> m_escapeAfterAnswer{0};  // the beat's own: an Escape since a break's answer
  std::atomic<uint32_t> m_stopped{0};
  std::atomic<uint32_t> m_secondPhase{0};
  std::atomic<uint32_t> m_voiceKeyOn{0};
  std::atomic<uint32_t> m_trialIndex{0};
  std::atomic<uint32_t> m_secondIndex{0};
  std::atomic<uint32_t> m_trialCount{0};
  std::atomic<uint32_t> m_secondCount{0};
  std::atomic<uint32_t> m_responseCount{0};
  std::atomic<uint32_t> m_capacity{0};  // written by StartPart only
  std::atomic<uint32_t> m_acRun{0};
  std::atomic<uint32_t> m_omRun{0};
  std::atomic<uint32_t> m_referenceTime{0};
  std::atomic<uint32_t> m_warningTime{0};
  std::atomic<uint32_t> m_signalOnTime{0};
  std::atomic<uint32_t> m_signalOffTime{0};
  std::atomic<uint32_t> m_responseDeadline{0};
  std::atomic<uint32_t> m_responseTime{0};
  std::atomic<uint32_t> m_feedbackEnd{0};
  std::atomic<int64_t> m_signalOnNs{0};
  std::atomic<int64_t> m_responseNs{0};
  std::atomic<int32_t> m_responseCode{0};
  std::atomic<Outcome> m_outcome{Outcome::kNone};
  std::atomic<int32_t> m_presetCategory{0};

  // Handlers run one at a time (see OnRunEvent); a handler may run another
  // on its own thread (a plug-in command that waits for a dialog pumps events).
  std::recursive_mutex m_handlerMutex;

  // The handlers' own (under m_handlerMutex) and the UI thread's.
  uint32_t m_warningInterval = kInitialWarningIntervalMs;
  uint32_t m_signalDuration = 0;
  std::atomic<uint32_t> m_validStart{0};  // read by GetTimes on any thread
  std::atomic<uint32_t> m_validEnd{0};
  uint32_t m_feedbackDuration = kFeedbackDurationMs;
  uint32_t m_stepBack = 0;
  int32_t m_pastSignalCode = 0;  // the response code its hiding is told
  // Set while the break dialog is being opened for a scored trial: the
  // dialog's first redraw hides the trial's feedback before it draws.
  std::atomic<uint32_t> m_feedbackEndsAtOpening{0};
  bool m_target = false;
  int32_t m_expected = 0;
  // The plug-in refused the signal of the trial in hand.
  bool m_signalRefused = false;
  // The places of the part's refused signals: in the trial list, in the second list.
  std::vector<bool> m_refusedPlaces[2];
  bool m_responseRequired = false;
  int32_t m_categoryCounts[9] = {};
  int64_t m_rtSum = 0;
  int32_t m_rtCount = 0;
  int32_t m_meanRt = 0;
  std::atomic<const char*> m_indicators[kIndicatorCount] = {"", "", "", ""};  // read by the dialog
  std::string m_status;
  char m_breakTitle[96] = "";
  CRunRandom m_random;

  static_assert(std::atomic<uint32_t>::is_always_lock_free && std::atomic<int32_t>::is_always_lock_free);
  static_assert(std::atomic<int64_t>::is_always_lock_free);
  static_assert(std::atomic<Phase>::is_always_lock_free && sizeof(Phase) == sizeof(int32_t));
  static_assert(std::atomic<TrialHold>::is_always_lock_free);
};

}  // namespace qel
