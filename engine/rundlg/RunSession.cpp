/*
 * Drives one run of a task, or its signals alone, from the operator's start to the stored result.
 * Start checks the project and the task, then BeginRun or BeginSignals opens the devices through
 * OpenRun. The part then runs either on a worker thread (self-timed tasks and signals) or in the
 * run machine on the timer's callback. OnRunEvent turns the machine's events into going, break and
 * end steps. EndRun, AbortRun and Close stop the machine, timer, signal thread and worker in that
 * order before GiveBack returns the devices. FinishRun then computes the variables, shows the
 * score dialog and lets StoreRun write the run.
 */
#include "engine/rundlg/RunSession.h"

#include <algorithm>

#include <chrono>
#include <cstdio>

#include "common/Prompt.h"
#include "core/model/ExpModelTask.h"
#include "core/rundata/TaskRunData.h"
#include "core/settings/SystemSettings.h"
#include "core/text/DateTimeText.h"
#include "engine/port/SignalPort.h"
#include "engine/run/RunEventSink.h"
#include "engine/rundlg/RunBreakTexts.h"
#include "engine/rundlg/RunCompletion.h"
#include "engine/rundlg/RunDevices.h"
#include "engine/rundlg/RunHost.h"
#include "engine/rundlg/RunMonitor.h"
#include "engine/rundlg/RunNotifier.h"
#include "engine/rundlg/RunProject.h"
#include "engine/rundlg/RunSound.h"
#include "engine/rundlg/ScoreDialog.h"
#include "engine/timer/TimerMs.h"
#include "include/qel/TaskEntry.h"
#include "include/qel/TaskHostInterface.h"

namespace qel {

namespace {

// Index 0 is Continue and 1 is Stop; GetBreakReplyName gives an empty name outside that range.
constexpr const char* kBreakReplies[kBreakReplyCount] = {"Continue", "Stop"};
// The fields are filled in this order: project path, testee, model, task id, 1-based part,
// assessment.
constexpr const char* kAlreadyPerformed =
    "Project: %s\r\nTestee: %s\r\nModel: %s\r\nTask: %s\r\nPart: %u\r\nAssessment: %u\r\nAlready performed!\r\n"
    "OVERWRITE?\n";

// A null testee code or model name becomes an empty string.
std::string Text(const char* text) { return text ? text : ""; }

// The steady clock's tick count cut to 32 bits gives each part a different seed.
uint32_t RunSeed() { return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()); }

bool IsPartIndex(int part) { return part >= 0 && part < kMaxParts; }

}  // namespace

const char* GetBreakReplyName(int index) { return index >= 0 && index < kBreakReplyCount ? kBreakReplies[index] : ""; }

// Reads the program-wide settings at call time; a nonzero g_SignalSync means signal sync is on.
RunSettings ProgramRunSettings() {
  RunSettings settings;
  settings.signalSync = g_SignalSync != 0;
  settings.screen = g_ScreenInd;
  settings.soundDevice = g_SoundInd;
  settings.buttonType = g_ButtonType;
  settings.language = g_Language;
  return settings;
}

// Every collaborator except scores and settings is dereferenced here and must not be null. The
// signal thread's lambda reads m_machine when it is called, and m_machine is set at the end of
// this body.
CRunSession::CRunSession(const RunSessionCollaborators& c)
    : m_runData(*c.runData),
      m_host(*c.host),
      m_devices(*c.devices),
      m_timer(*c.timer),
      m_port(*c.port),
      m_events(*c.events),
      m_scores(c.scores),
      m_notifier(*c.notifier),
      m_monitor(*c.monitor),
      m_settingsSource(c.settings ? c.settings : std::function<RunSettings()>(&ProgramRunSettings)),
      m_runClock(*c.timer),
      m_signalThread(*c.events, [this](int32_t code, intptr_t lParam) { m_machine->OnRunEvent(code, lParam); }) {
  RunMachineDevices machineDevices;
  machineDevices.clock = &m_timer;
  machineDevices.events = &m_signalThread;
  machineDevices.keyboard = m_devices.Keyboard();
  machineDevices.voiceKey = m_devices.VoiceKey();
  machineDevices.port = &m_port;
  machineDevices.stamps = m_devices.Stamps(m_timer);
  machineDevices.presentGate = m_devices.PresentGate(m_timer);
  // BeginRun uses this flag together with PresentsFromAnyThread to decide whether to start the
  // signal thread.
  m_presentGate = machineDevices.presentGate != nullptr;
  m_machine = std::make_unique<CRunMachine>(machineDevices);
}

CRunSession::~CRunSession() { Close(); }

std::string CannotStoreTestText(const std::string& projectPath, const std::string& reason) {
  return "The test is not started: its run could not be stored in project\n\"" + projectPath + "\".\n" + reason +
         "\n\nCopy the project to a folder that can be written, open the copy and start the test again. "
         "A practice run stores nothing and can be given as it is.";
}

// ---- starting -------------------------------------------------------------------------------

bool CRunSession::Start(RunKind kind, IRunProject* project, const char* testeeCode, const char* modelName) {
  // A run in progress keeps the project, testee and model it is stored under.
  if (IsRunInProgress()) return false;
  // The settings are read again on every Start, so a change takes effect at the next run.
  m_settings = m_settingsSource();
  m_project = project;
  m_testeeCode = Text(testeeCode);
  m_modelName = Text(modelName);
  if (kind == RunKind::kTest) {
    // Each check may prompt the operator and stops at the first refusal. The real-time warning
    // comes only after all checks pass.
    if (!m_project || !m_task || !ProjectTakesTheRun() || !MayOverwriteStoredTrials()) return false;
    WarnWithoutRealTime();
  } else if (!m_task || !m_task->library) {
    return false;
  }
  // The counters are cleared on both the signals path and the run path.
  ClearCounters();
  if (kind == RunKind::kSignals) {
    if (BeginSignals()) return true;
    // Each release is allowed for a device that never opened, so this call undoes whatever part of
    // OpenRun succeeded.
    ReleaseDevices();
    return false;
  }
  m_practice = kind == RunKind::kPractice;
  if (BeginRun()) return true;
  // When BeginRun failed before setting m_runActive, EndRun only closes the port.
  EndRun();
  return false;
}

void CRunSession::WarnWithoutRealTime() {
  // The static flag, set atomically by exchange, limits the warning to once per process across all
  // sessions.
  static std::atomic<bool> warned{false};
  if (m_timer.RealTimeAllowed() || warned.exchange(true)) return;
  ShowPrompt(kNoRealTimeWarning, "Qel", kPromptOk | kPromptIconWarning);
}

bool CRunSession::ProjectTakesTheRun() {
  std::string reason;
  if (m_project->CanStoreRuns(&reason)) return true;
  ShowPrompt(CannotStoreTestText(m_project->GetPath(), reason), "Qel", kPromptOk | kPromptIconStop);
  return false;
}

bool CRunSession::MayOverwriteStoredTrials() {
  const int part = m_task->currentPart;
  // A read that fails may hide stored trials: nothing is overwritten unasked.
  if (!m_project->ReadResponses(m_testeeCode, m_modelName, *m_task, m_task->currentAssessment, 1, kMaxParts)) {
    return false;
  }
  // If part 0 already holds 12 stored trials, the question shows "Part: 1" and the run goes ahead
  // only on Ok.
  if (!IsPartIndex(part) || m_task->trialCounts[part] == 0) return true;
  char question[1024];
  std::snprintf(question, sizeof question, kAlreadyPerformed, m_project->GetPath().c_str(), m_testeeCode.c_str(),
                m_modelName.c_str(), m_task->TaskIdStr.c_str(), static_cast<unsigned>(part + 1),
                static_cast<unsigned>(m_task->currentAssessment));
  return ShowPrompt(question, "Qel", kPromptOkCancel | kPromptIconWarning | kPromptDefault2) == kAnswerOk;
}

bool CRunSession::BeginRun() {
  // The port is opened and zeroed before the part check, so a failure path's EndRun still closes
  // it.
  m_port.SetSignalSync(m_settings.signalSync);
  m_port.Open();
  m_port.WriteByte(0);
  const int part = m_task->currentPart;
  if (!IsPartIndex(part)) return false;

  // All run state is reset before anything can fail, so EndRun sees an active run and cleans up.
  // m_started stays false until the very end.
  m_host.SetBreakState(kBreakRequested);
  m_runActive = true;
  m_started = false;
  m_stopped = false;
  m_selfTimed = false;
  ITaskHost& taskHost = m_host.TaskHost();
  taskHost.breakFlag = 0;
  m_host.SetWaitsInterrupted(false);
  m_notifier.NotifyCaller(kNotifyRunStarted);
  taskHost.SetRunFlags(m_practice ? 1 : 0);
  PrepareBreakTexts();

  if (!m_task->library) return false;
  // Clearing the part before the timer starts means a failed start leaves no stale responses.
  m_runData.ClearPart(part);
  m_status.clear();
  if (!m_timer.Init()) {
    // The monitor is told of the progress so it shows this status.
    m_status = CTimerMs::kNotAvailableText;
    m_monitor.OnRunProgress();
    return false;
  }
  if (!OpenRun(true)) return false;
  m_host.SetSpaceKeyBreaks(false);

  m_trialCount = taskHost.trialCount;
  m_monitor.OnRunGoing();
  // A self-timed plug-in runs the whole task on the worker. Otherwise the machine is driven by the
  // timer, with the machine itself passed as the callback's data.
  m_selfTimed = (m_task->w.TaskFlags & kTaskFlagSelfTimed) != 0;
  if (m_selfTimed) {
    StartWorker(false);
  } else {
    // The signal is drawn and handed over on a thread of the run's own,
    // where the frame needs no turn of the user-interface thread.
    if (m_presentGate && m_devices.PresentsFromAnyThread()) m_signalThread.Start();
    if (!m_timer.Start(&CRunMachine::TimerCallback, reinterpret_cast<intptr_t>(m_machine.get()))) return false;
    RunPartSetup setup;
    setup.task = m_task;
    setup.host = &taskHost;
    setup.runData = &m_runData;
    setup.part = part;
    setup.practice = m_practice;
    // Each part gets a fresh seed.
    setup.seed = RunSeed();
    if (!m_machine->StartPart(setup)) return false;
  }
  m_host.FocusDisplay();
  // Only a fully started run counts as started; FinishRun and GetCounters both check this.
  m_started = true;
  return true;
}

bool CRunSession::BeginSignals() {
  m_signalsActive = true;
  m_notifier.NotifyCaller(kNotifyRunStarted);
  m_host.SetWaitsInterrupted(false);
  // The signals are shown on the run's clock; without one they still are.
  m_timer.Init();
  if (!OpenRun(false)) return false;
  // ReleaseDevices shows the cursor again.
  m_host.ShowCursor(false);
  StartWorker(true);
  return true;
}

// Devices open in the IRunDevices open order. withMouse is false for signals, whose GiveBack
// releases no mouse. The voice key's result is ignored.
bool CRunSession::OpenRun(bool withMouse) {
  // Plug-ins read the run's clock, and the display through the run's view of it.
  m_host.AttachRun(m_runClock);
  if (m_task->w.TaskFlags & kTaskFlagVoiceKey) m_devices.InitVoiceKey(m_captureDevice);
  // Without a sound device only a task that needs no sound runs. The sound
  // is opened before the testee's screen, so that the operator reads the
  // refusal on the program's own screen and answers it.
  if (!m_devices.InitSoundOutput(m_settings.soundDevice) && TaskNeedsSound(*m_task)) {
    ShowPrompt(NoSoundDeviceText(m_task->TaskName), "Qel", kPromptOk | kPromptIconStop);
    return false;
  }
  if (!m_devices.CreateFullScreen(m_settings.screen)) return false;
  // The window can only be read once the full screen exists.
  const InputWindow window = m_devices.GetDeviceWindow();
  if (!m_devices.CreateInput()) return false;
  if (!m_devices.OpenResponseDevice(window)) return false;
  // The keyboard or the mouse may be the response device itself.
  if (m_settings.buttonType != kButtonTypeKeyboard && !m_devices.AcquireKeyboard(window)) return false;
  if (withMouse && m_settings.buttonType != kButtonTypeMouse && !m_devices.AcquireMouse(window)) return false;
  // The task's own preparation comes last, after every device is open.
  return m_task->PrepareRun(&m_runData);
}

void CRunSession::PrepareBreakTexts() {
  const uint32_t flags = m_task->w.TaskFlags;
  ITaskHost& taskHost = m_host.TaskHost();
  const RunBreakTexts texts = BuildBreakTexts(SelectBreakTexts(m_settings.language, flags), m_task->TaskName,
                                              [&taskHost](uint32_t id) { return taskHost.LoadText(id); });
  m_instruction = texts.instruction;
  m_monitor.OnInstructionChanged();
  RunBreakDisplayTexts display;
  display.text = texts.instruction;
  display.caption = m_task->TaskName;
  display.stopQuestion = texts.stopQuestion;
  // A practice run asks no confirmation before a stop.
  display.noStopConfirm = m_practice;
  display.showButton = (flags & kTaskFlagShowButton) != 0;
  m_host.SetBreakTexts(display);
}

// The worker copies plain pointers rather than this. It sets done before posting its end event, so
// a JoinWorker called from that event joins without waiting.
void CRunSession::StartWorker(bool signals) {
  m_workerDone = false;
  CExpModelTask* task = m_task;
  CTaskRunData* runData = &m_runData;
  std::atomic<bool>* done = &m_workerDone;
  IRunEventSink* events = &m_events;
  m_worker = std::thread([task, runData, events, done, signals] {
    if (signals) {
      task->RunSignals(runData);
    } else {
      task->RunWholeTask(runData);
    }
    done->store(true);
    events->PostRunEvent(signals ? kRunEventSignalsEnd : kRunEventSelfTimedEnd, 0);
  });
}

// Returns true when there is no worker or it was joined. Returns false when wait is false and the
// worker still runs, after its waits have been interrupted.
bool CRunSession::JoinWorker(bool wait) {
  if (!m_worker.joinable()) return true;
  if (!m_workerDone.load()) {
    // The plug-in's waits give up; its own loops end on its own terms.
    m_host.SetWaitsInterrupted(true);
    if (!wait) return false;
  }
  m_worker.join();
  // The interruption is lifted so the next run's waits behave normally.
  m_host.SetWaitsInterrupted(false);
  return true;
}

bool CRunSession::GetCounters(RunCounters* out) const {
  *out = RunCounters();
  if (!m_started) return false;
  if (!m_selfTimed) {
    out->trialIndex = m_machine->GetTrialIndex();
    out->meanRt = m_machine->GetMeanReactionTime();
    // Categories 1 to 6 go to slots 0 to 5; indicators 0 to 3 are read as they are.
    for (int i = 0; i < 6; ++i) out->categoryCounts[i] = m_machine->GetCategoryCount(i + 1);
    for (int i = 0; i < 4; ++i) out->indicators[i] = m_machine->GetIndicator(i);
    out->machineStatus = m_machine->GetStatusText();
    return true;
  }
  // The worker writes the part's responses; they are read once it is done.
  const int part = m_task ? m_task->currentPart : -1;
  // A self-timed run shows zeros until its worker is done.
  if (!m_workerDone.load() || !IsPartIndex(part)) return true;
  // With three trials whose reaction times are 400, 0 and 600, trialIndex is 3 and meanRt is 500.
  // Zero times and categories outside 1 to 6 are not counted, and n is capped at kMaxResponses.
  const uint32_t n = std::min<uint32_t>(m_task->trialCounts[part], kMaxResponses);
  int64_t rtSum = 0;
  int64_t rtCount = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const int32_t category = m_runData.category[part][i];
    if (category >= 1 && category <= 6) ++out->categoryCounts[category - 1];
    if (m_runData.reactionTime[part][i] > 0) {
      rtSum += m_runData.reactionTime[part][i];
      ++rtCount;
    }
  }
  out->trialIndex = n;
  out->meanRt = rtCount > 0 ? static_cast<int32_t>(rtSum / rtCount) : 0;
  return true;
}

// ---- the operator -----------------------------------------------------------------------------

void CRunSession::ClearCounters() {
  m_go = false;
  // The reply defaults to Continue for each new run.
  m_breakReply = static_cast<int>(RunBreakReply::kContinue);
  m_status.clear();
  m_monitor.OnCountersCleared();
}

void CRunSession::OnStopGo() {
  // With no break open, the button stops the run.
  if (!m_go) {
    StopRun();
    return;
  }
  m_go = false;
  m_monitor.OnGoChanged(false);
  // Otherwise it answers the open break with the reply the operator chose.
  const bool stop = m_breakReply == static_cast<int>(RunBreakReply::kStop);
  m_machine->AnswerBreak(stop);
  // On the testee's screen the break dialog goes away as its own Continue
  // would take it; a stop ends the run, which frees the screen.
  if (!stop) m_host.CancelBreak();
}

void CRunSession::OnRunEvent(int32_t code, intptr_t lParam) {
  switch (m_machine->OnRunEvent(code, lParam)) {
    case RunEventAction::kEndRun:
      // An end event after the run has already ended is ignored.
      if (m_runActive) EndRun();
      break;
    case RunEventAction::kReleaseDevices:
      // Release applies only to a signals run.
      if (m_signalsActive) ReleaseDevices();
      break;
    case RunEventAction::kBreakOpened:
      m_go = true;
      m_monitor.OnGoChanged(true);
      break;
    case RunEventAction::kBreakAnswered:
      m_go = false;
      m_monitor.OnGoChanged(false);
      break;
    case RunEventAction::kNone:
      break;
  }
}

// ---- ending ----------------------------------------------------------------------------------

void CRunSession::StopRun() {
  // m_stopped marks the run as stopped by the operator in FinishRun's end state.
  if (m_runActive) m_stopped = true;
  EndRun();
}

void CRunSession::AbortRun() {
  if (m_runActive) {
    m_stopped = true;
    EndRun();
    // The end may have waited for a worker: an abort cannot wait.
    if (m_runActive) {
      JoinWorker(true);
      EndRun();
    }
  }
  if (m_signalsActive) ReleaseDevices();
}

void CRunSession::Close() {
  // m_closing makes FinishRun skip scoring and storing.
  m_closing = true;
  AbortRun();
  // These stops also run when no run was active.
  m_machine->Stop();
  m_timer.Stop();
  m_signalThread.Stop();
  JoinWorker(true);
  m_host.DetachRun();
}

void CRunSession::EndRun() {
  // Without an active run, only the port is closed.
  if (!m_runActive || !m_task) {
    m_port.Close();
    return;
  }
  // The machine and its beat stop first; a self-timed worker must have
  // finished before anything it uses is given back (its end event comes
  // back here).
  m_machine->Stop();
  m_timer.Stop();
  m_signalThread.Stop();
  // If the worker is still running, the run stays active with the port open, and a later EndRun
  // completes it.
  if (!JoinWorker(false)) return;
  m_port.Close();
  const int part = m_task->currentPart;
  m_runActive = false;
  // A machine-run part takes its trial count from the machine; a self-timed part's count is not
  // changed here.
  if (m_started && !m_selfTimed && IsPartIndex(part)) m_task->trialCounts[part] = m_machine->GetResponseCount();
  m_monitor.OnRunStopped();
  // The devices and the testee's screen are given back before the score dialog opens.
  GiveBack(true);
  m_go = false;
  m_monitor.OnGoChanged(false);
  FinishRun(part);
  m_monitor.OnRunOver();
}

void CRunSession::ReleaseDevices() {
  // Waits for the signals worker before its devices are given back.
  JoinWorker(true);
  m_signalsActive = false;
  m_host.ShowCursor(true);
  GiveBack(false);
  m_monitor.OnRunOver();
}

// mouse is false for signals runs, which acquire no mouse.
void CRunSession::GiveBack(bool mouse) {
  if (mouse) m_devices.ReleaseMouse();
  m_devices.ReleaseKeyboard();
  m_devices.CloseResponseDevice();
  m_devices.ReleaseInput();
  m_devices.ReleaseSound();
  m_devices.ReleaseVoiceKey();
  // The testee's screen is given back on every path.
  m_devices.FreeDisplay();
  m_host.DetachRun();
  m_notifier.NotifyCaller(kNotifyRunEnded);
  // The caller hears that the run ended before it is forgotten.
  m_notifier.ForgetCaller();
}

void CRunSession::FinishRun(int part) {
  // A run that never got going has nothing to score.
  if (!m_started || m_closing) return;
  // The run data are reset before the plug-in computes the variables; practice runs use norm-table
  // switch 1.
  m_runData.normTableSwitch = m_practice ? 1 : 0;
  m_runData.testDate = CurrentLocalDateTime();
  m_runData.resultWord = 0;
  m_runData.variableCount = 0;
  m_runData.ClearValues();
  int32_t variables = -1;
  ITaskRunData* runData = &m_runData;
  if (!m_task->library->CallTaskEntry(kCmdComputeVariables, reinterpret_cast<intptr_t>(runData), 0, 0, &variables)) {
    variables = -1;
  }
  // A failed command or a negative count ends the run without a score dialog.
  if (variables < 0) return;
  m_runData.variableCount = variables;

  RunEndState end;
  // A run counts as stopped when the operator or the machine stopped it.
  end.stopped = m_stopped || m_machine->WasStopped();
  end.breakFlag = m_host.TaskHost().breakFlag != 0;
  end.resultsDone = m_runData.resultWord;
  end.taskFlags = m_task->w.TaskFlags;
  end.practice = m_practice;

  // Without a score dialog, nothing is shown or stored.
  if (!m_scores) return;
  ScoreDialogRequest request;
  request.runData = &m_runData;
  request.project = m_project;
  request.testeeCode = m_testeeCode;
  request.modelName = m_modelName;
  request.task = m_task;
  // The dialog takes the part 1-based.
  request.part = part + 1;
  request.savable = IsRunSavable(end);
  request.practice = m_practice;
  const int result = m_scores->RunScoreDialog(request);
  // Only a savable run is stored, whatever the dialog answers.
  if (result == kScoreDialogOk && request.savable && m_project) StoreRun(variables);
}

void CRunSession::StoreRun(int variableCount) {
  CExpModelTask& task = *m_task;
  const int part = task.currentPart;
  // The assessment count only rises: a count of 2 with current assessment 3 becomes 3.
  if (IsPartIndex(part) && task.assessmentCounts[part] < task.currentAssessment) {
    task.assessmentCounts[part] = task.currentAssessment;
  }
  bool userAdded = false;
  bool newVariablesRow = false;
  if (!m_project->WriteResponses(m_testeeCode, m_modelName, task, m_runData, variableCount, m_runData.testDate,
                                 &userAdded, &newVariablesRow)) {
    // A discarded store sends no notices and leaves the assessment where it is.
    return;
  }
  QelAssessmentNotice notice;
  notice.testeeCode = m_testeeCode;
  notice.modelName = m_modelName;
  notice.taskCode = task.TaskIdStr;
  // The notice is filled before the task moves to its next assessment, so it names the stored one.
  notice.assessment = task.currentAssessment;
  task.SelectNewAssessmentOfCurrentPart();
  task.NextAssessment();
  // The notices go in this order: user added, new or changed assessment, select, then the queued
  // refresh.
  if (userAdded) m_notifier.NotifyMainView(kNotifyUserAdded, nullptr);
  m_notifier.NotifyMainView(newVariablesRow ? kNotifyNewAssessment : kNotifyAssessmentChanged, &notice);
  m_notifier.NotifyMainView(kNotifySelectAssessment, &notice);
  m_notifier.PostMainFrame(kNotifyRefreshViews, kRefreshAfterRun);
}

}  // namespace qel
