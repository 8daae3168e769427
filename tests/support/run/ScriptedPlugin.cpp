#include "tests/support/run/ScriptedPlugin.h"

#include <algorithm>
#include <cstring>

#include "include/qel/TaskEntry.h"
#include "include/qel/TaskRunDataInterface.h"

namespace qel {

namespace test {

namespace {

// Atomic because the entry also runs on the run machine's timer thread while tests swap scripts.
std::atomic<PluginScript*> g_script{nullptr};

// Reads at most kTrialCodeSize bytes, so a code with no terminator is cut there; a null pointer
// gives an empty string.
std::string CodeAt(intptr_t p) {
  const char* code = reinterpret_cast<const char*>(p);
  return code ? std::string(code, strnlen(code, kTrialCodeSize)) : std::string();
}

// Always reports success, even when out is null and nothing is written.
bool Answer(int32_t* out, int32_t value) {
  if (out) *out = value;
  return true;
}

// Refused when the script says so or has no host. At most kMaxTrialCodes codes are copied; each
// slot is zeroed first and filled with at most kTrialCodeSize - 1 chars, so it always ends in a
// terminator.
bool PublishTrialList(PluginScript& s) {
  if (!s.prepareResult || !s.host) return false;
  const size_t n = std::min<size_t>(s.codes.size(), kMaxTrialCodes);
  for (size_t i = 0; i < n; ++i) {
    std::memset(s.host->trialList[i], 0, kTrialCodeSize);
    std::strncpy(s.host->trialList[i], s.codes[i].c_str(), kTrialCodeSize - 1);
  }
  s.host->trialCount = static_cast<uint32_t>(s.codes.size());
  return true;
}

// Gives the trial's bits only inside [rtMs, rtMs + holdMs) after the signal was shown. For
// example, with rtMs 300, holdMs 50 and shownAt 1000, polls at 1300 to 1349 give bits and 1350
// gives 0. The unsigned subtraction stays right if the clock wraps.
int32_t ResponseBits(const PluginScript& s, uint32_t now) {
  const TrialScript& t = s.Current();
  if (!s.shown.load() || t.rtMs < 0) return 0;
  const uint32_t since = now - s.shownAt.load();
  return since >= static_cast<uint32_t>(t.rtMs) && since < static_cast<uint32_t>(t.rtMs) + t.holdMs ? t.bits : 0;
}

bool ComputeVariables(PluginScript& s, intptr_t runData, int32_t* out) {
  // A refusal writes nothing: no run data, no break flag, no out.
  if (s.variables < 0) return false;
  auto* data = reinterpret_cast<ITaskRunData*>(runData);
  if (data) {
    data->SetValue(0, 42.0, true);
    data->resultWord = s.resultWord;
  }
  if (s.host) s.host->breakFlag = s.breakFlagAtEnd;
  return Answer(out, s.variables);
}

}  // namespace

void SetActivePluginScript(PluginScript* script) { g_script.store(script); }

QelTaskWords ScriptedTaskWords() {
  QelTaskWords w{};
  w.TaskType = kResponseSingle;
  w.TaskIntrAfterTrials = 1000;
  w.TaskSDType = kSignalDurationFixed;
  w.TaskSDLow = w.TaskSDHigh = 200;
  w.TaskVRLow = 100;
  w.TaskVRHigh = 1500;
  w.TaskIntType = kIntervalFixed;
  w.TaskIntLow = w.TaskIntHigh = 1000;
  return w;
}

// sequence is -1 before the first trial command, so both that case and trials past the list answer
// as otherTrials.
const TrialScript& PluginScript::Current() const {
  const int n = sequence.load();
  if (n >= 0 && static_cast<size_t>(n) < trials.size()) return trials[n];
  return otherTrials;
}

// Copies under the lock, so a test can read while the timer thread keeps appending.
std::vector<PluginCall> PluginScript::Calls(uint32_t command) const {
  std::vector<PluginCall> found;
  std::lock_guard<std::mutex> lock(callsMutex);
  for (const PluginCall& c : calls) {
    if (c.command == command) found.push_back(c);
  }
  return found;
}

std::vector<uint32_t> PluginScript::Commands() const {
  std::vector<uint32_t> commands;
  std::lock_guard<std::mutex> lock(callsMutex);
  for (const PluginCall& c : calls) commands.push_back(c.command);
  return commands;
}

int PluginScript::Count(uint32_t command) const { return static_cast<int>(Calls(command).size()); }

extern "C" bool ScriptedTaskEntry(uint32_t command, intptr_t a, intptr_t b, intptr_t /*c*/, int32_t* out) {
  PluginScript* s = g_script.load();
  if (!s) return false;
  // One clock reading per call, used for the log entry and the response window; 0 when no clock is
  // set.
  const uint32_t now = s->clock ? s->clock() : 0;
  // The two polls come over and over on the timer thread and are left out of the log.
  if (command != kCmdGetResponse && command != kCmdIsTrialEnded) {
    PluginCall call{command, a, b, now, {}};
    if (command == kCmdShowSignal || command == kCmdSetTrial || command == kCmdCorrectResponse) call.code = CodeAt(a);
    std::lock_guard<std::mutex> lock(s->callsMutex);
    s->calls.push_back(call);
  }
  switch (command) {
    case kCmdSetupRun:
      return PublishTrialList(*s);
    case kCmdBeginRun:
    case kCmdEndRun:
    case kCmdShowWarning:
    case kCmdHideSignal:
    case kCmdFeedbackOn:
    case kCmdFeedbackOff:
      return true;
    case kCmdShowSignal:
      // The drawing hook runs before the refusal check, so it runs even when showSignal is false.
      if (s->drawing) s->drawing();
      if (!s->showSignal) return false;
      s->shown = true;
      // Shown once drawn.
      s->shownAt = s->clock ? s->clock() : now;
      return true;
    case kCmdBreakBegin:
      return Answer(out, s->stepBack);
    case kCmdBreakEnd:
      return Answer(out, s->resumeDelay);
    case kCmdWarningInterval:
      return Answer(out, s->startDelay);
    case kCmdGetResponse:
      s->polls.fetch_add(1, std::memory_order_relaxed);
      return Answer(out, s->poll ? s->poll() : ResponseBits(*s, now));
    case kCmdIsTrialEnded:
      return Answer(out, s->trialEnded ? s->trialEnded(now) : 0);
    case kCmdOnResponse:
      return Answer(out, s->onResponse ? s->onResponse(static_cast<int32_t>(a), static_cast<int32_t>(b)) : 0);
    case kCmdOnNoResponse:
      return Answer(out, s->onTimeout ? s->onTimeout() : 0);
    case kCmdOnResponseRelease:
      return Answer(out, 0);
    case kCmdExtraResponseCount:
      return Answer(out, s->extraResponses);
    case kCmdSetTrial: {
      // The sequence moves on before the code is checked, so a refused trial still counts.
      ++s->sequence;
      s->shown = false;
      const char* code = reinterpret_cast<const char*>(a);
      // Only a code beginning with 'T' is accepted; a null code is refused.
      return code && code[0] == 'T';
    }
    case kCmdCorrectResponse: {
      // The digit after the first letter ("T1" -> 1); 0 without one.
      const char* code = reinterpret_cast<const char*>(a);
      return Answer(out, code && code[0] && code[1] >= '0' && code[1] <= '9' ? code[1] - '0' : 0);
    }
    case kCmdClassifyResponse:
      if (!s->classify) return false;
      // The callback's own success or refusal is passed straight back.
      return s->classify(static_cast<int32_t>(a), static_cast<int32_t>(b), out);
    case kCmdComputeVariables:
      return ComputeVariables(*s, a, out);
    case kCmdRunSelfTimed:
      return s->selfTimed ? s->selfTimed() : false;
    case kCmdDemonstrate:
      return s->signals ? s->signals() : false;
    default:
      // Unknown commands are refused without touching out.
      return false;
  }
}

}  // namespace test

}  // namespace qel
