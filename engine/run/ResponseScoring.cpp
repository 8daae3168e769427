// Scoring a finished trial into the run data, and the rules that decide
// whether a trial is given again, replaced or interrupted (UI thread).
#include <algorithm>
#include <cstring>

#include "core/model/ExpModelTask.h"
#include "engine/run/RunMachine.h"
#include "engine/run/RunTimes.h"
#include "include/qel/TaskEntry.h"
#include "include/qel/TaskHostInterface.h"
#include "include/qel/TaskLibraryInterface.h"
#include "include/qel/TaskRunDataInterface.h"
#include "include/qel/TrialCodes.h"

namespace qel {

// A two-choice task scores a response by whether its code matches the expected one. A match gives
// a hit on a target and a correct rejection otherwise; a mismatch gives a miss or a false alarm.
// In any other task type, any response is a hit on a target and a false alarm on a non-target.
int32_t CRunMachine::ResponseRule() const {
  if (ResponseTypeOf(m_words.TaskType) == kResponseTwoChoice) {
    if (m_responseCode.load() == m_expected) return m_target ? kCatHit : kCatCorrectRejection;
    return m_target ? kCatMiss : kCatFalseAlarm;
  }
  return m_target ? kCatHit : kCatFalseAlarm;
}

// A required response that is missing is an omission whatever the trial was. Otherwise a silent
// target is a miss and a silent non-target is a correct rejection.
int32_t CRunMachine::NoResponseRule() const {
  if (m_responseRequired) return kCatOmission;
  return m_target ? kCatMiss : kCatCorrectRejection;
}

void CRunMachine::ScoreResponse() {
  int32_t category = kCatNone;
  int32_t rt = 0;
  // A trial that a break without a dialog took is skipped, whatever came
  // in it (with a dialog the break stores it and it never comes here).
  const Outcome outcome = m_disposition.load() == Disposition::kBreak ? Outcome::kSkipped : m_outcome.load();
  switch (outcome) {
    case Outcome::kEarly:
      category = kCatAnticipation;
      break;
    case Outcome::kInWindow:
    case Outcome::kLate:
      // Both in-window and late responses feed the running mean. Integer division truncates it:
      // reaction times 300 and 451 give a sum of 751, a count of 2 and a mean of 375.
      rt = ResponseRt();
      m_rtSum += rt;
      ++m_rtCount;
      m_meanRt = static_cast<int32_t>(m_rtSum / m_rtCount);
      // A late response keeps its reaction time but is categorised as if nothing came.
      category = outcome == Outcome::kInWindow ? ResponseRule() : NoResponseRule();
      break;
    case Outcome::kSkipped:
      category = kCatSkipped;
      break;
    case Outcome::kPreset:
      category = m_presetCategory.load();
      break;
    default:
      category = NoResponseRule();
      break;
  }

  // Feedback is only requested for false alarms and misses, and never when the task's feedback
  // type is none.
  if (FeedbackTypeOf(m_words.TaskFbk) != kFeedbackNone && (category == kCatFalseAlarm || category == kCatMiss)) {
    m_feedbackState.store(FeedbackState::kRequested);
  }
  // A category outside 0..kCatExcluded indexes no counter and is not counted.
  if (category >= 0 && category <= kCatExcluded) ++m_categoryCounts[category];

  Disposition disposition = m_disposition.load();
  // Excluded and any unlisted category keep the disposition loaded above.
  switch (category) {
    case kCatNone:
      disposition = Disposition::kUnclassified;
      break;
    case kCatHit:
    case kCatCorrectRejection:
    case kCatFalseAlarm:
    case kCatMiss:
      disposition = Disposition::kCounted;
      break;
    case kCatAnticipation:
      disposition = Disposition::kAnticipation;
      break;
    case kCatOmission:
      disposition = Disposition::kOmission;
      break;
    case kCatSkipped:
      // Refused again at its place, the trial is not given a further time.
      disposition = m_signalRefused && RefusedBefore() ? Disposition::kCounted : ErrorOutcome();
      break;
    default:
      break;  // excluded: unchanged
  }

  // Nothing of the second list is stored.
  if (!m_secondPhase.load()) {
    const int32_t code = m_responseCode.load();
    // The plug-in may recategorise the response. If it answers excluded, the trial counts as done
    // and is stored with category none, while the plug-in's excluded value is kept in the record.
    const int32_t final = ClassifyResponse(category, code);
    if (final == kCatExcluded) {
      disposition = Disposition::kCounted;
      category = kCatNone;
    }
    AppendRecord(category, rt, code, final);
  }
  m_disposition.store(disposition);

  // Counted resets both consecutive-run counters, and an anticipation or omission extends its own
  // run and resets the other. A kOmission returned by ErrorOutcome for a skipped trial also passes
  // here, so its run starts at 1 and its trial code is rewritten.
  switch (disposition) {
    case Disposition::kCounted:
      m_acRun.store(0);
      m_omRun.store(0);
      break;
    case Disposition::kAnticipation:
      m_acRun.store(m_acRun.load() + 1);
      m_omRun.store(0);
      break;
    case Disposition::kOmission:
      m_acRun.store(0);
      m_omRun.store(m_omRun.load() + 1);
      HandleErrorTrial(m_trialIndex.load());
      break;
    default:
      break;
  }
}

// final starts as the category. Without a library, or when the entry call fails, the category
// comes back unchanged.
int32_t CRunMachine::ClassifyResponse(int32_t category, int32_t code) {
  int32_t final = category;
  const ITaskLibrary* library = m_task->library;
  if (!library || !library->CallTaskEntry(kCmdClassifyResponse, category, code, 0, &final)) return category;
  return final;
}

void CRunMachine::AppendRecord(int32_t category, int32_t rt, int32_t code, int32_t final) {
  // n is the next free slot in the current part's arrays. The count is also mirrored to the host.
  const uint32_t n = m_responseCount.load();
  // Records beyond the arrays are dropped (the part ends at the next trial).
  if (n >= static_cast<uint32_t>(kMaxResponses)) return;
  m_runData->category[m_part][n] = category;
  m_runData->reactionTime[m_part][n] = rt;
  m_runData->responseCode[m_part][n] = code;
  m_runData->taskCategory[m_part][n] = final;
  m_responseCount.store(n + 1);
  m_host->responseCount = n + 1;
}

void CRunMachine::RecordSkippedTrial() {
  if (!m_secondPhase.load()) AppendRecord(kCatSkipped, 0, 0, kCatSkipped);
}

// Keeps one bitmap of refused places for each list. The first call for an index marks it and
// returns false, and later calls return true. Index 5 on an empty bitmap grows it to 6 entries.
bool CRunMachine::RefusedBefore() {
  const bool second = m_secondPhase.load() != 0;
  const uint32_t index = second ? m_secondIndex.load() : m_trialIndex.load();
  std::vector<bool>& places = m_refusedPlaces[second ? 1 : 0];
  if (index < places.size() && places[index]) return true;
  if (index >= places.size()) places.resize(size_t{index} + 1);
  places[index] = true;
  return false;
}

// Maps the task's continue rule to a disposition and clears both consecutive-run counters. An
// unknown rule gives kRepeat.
CRunMachine::Disposition CRunMachine::ErrorOutcome() {
  Disposition disposition;
  switch (m_words.TaskIntrContinue) {
    case kContinueDummyTrials:
      disposition = Disposition::kSecondList;
      break;
    case kContinueRepeatTrial:
      disposition = Disposition::kAnticipation;
      break;
    case kContinueReplaceTrial:
      disposition = Disposition::kOmission;
      break;
    default:
      disposition = Disposition::kRepeat;
      break;
  }
  m_acRun.store(0);
  m_omRun.store(0);
  return disposition;
}

bool CRunMachine::HandleErrorTrial(uint32_t i) {
  // Only codes that exist in the host's list are touched.
  const uint32_t count = std::min<uint32_t>(m_host->trialCount, kMaxTrialCodes);
  const int offset = static_cast<int>(m_host->codeOffset);
  // Returns false for an index beyond the host's list or an unknown replace rule.
  switch (m_words.TaskIntrReplaceTrial) {
    case kReplaceRotateHorizontally:
      return i < count && QelSwapCodeHalves(m_host->trialList[i], offset);
    case kReplaceRotateDiagonally:
      return i < count && QelPermuteCodeQuarters(m_host->trialList[i], false, offset);
    case kReplaceSwapNext:
      return SwapWithNextTrial(i);
    default:
      return false;
  }
}

bool CRunMachine::SwapWithNextTrial(uint32_t i) {
  const uint32_t count = std::min<uint32_t>(m_host->trialCount, kMaxTrialCodes);
  // Both i and i+1 must lie in the list, so with 10 codes the last one, i = 9, is left as it is.
  if (i >= count || i + 1 >= count) return false;
  char held[kTrialCodeSize];
  std::memcpy(held, m_host->trialList[i], kTrialCodeSize);
  std::memcpy(m_host->trialList[i], m_host->trialList[i + 1], kTrialCodeSize);
  std::memcpy(m_host->trialList[i + 1], held, kTrialCodeSize);
  return true;
}

}  // namespace qel
