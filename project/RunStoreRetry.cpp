#include "project/RunStoreRetry.h"

#include "common/Prompt.h"

namespace qel {

namespace {

constexpr char kCaption[] = "Qel";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The work as the texts name it, at the start of a sentence and within one.
const char* Capitalised(StoredWork work) { return work == StoredWork::kRun ? "The run" : "The rebuilt score"; }
const char* Within(StoredWork work) { return work == StoredWork::kRun ? "the run" : "the rebuilt score"; }

// Why an attempt did not store, in one sentence.
std::string Why(StoreOutcome outcome, const std::string& path, StoredWork work) {
  switch (outcome) {
    case StoreOutcome::kBusy:
      return "The project " + Quoted(path) + " is busy: another workstation is reading or writing it.";
    case StoreOutcome::kReplaced:
      return "The project " + Quoted(path) + " was replaced while " + Within(work) +
             " was being stored: another workstation compacted or copied it.";
    case StoreOutcome::kStored:
    case StoreOutcome::kFailed:
      break;
  }
  return std::string(Capitalised(work)) + " could not be stored in the project " + Quoted(path) + ".";
}

}  // namespace

std::string RunStoreQuestion(StoreOutcome outcome, const std::string& path, StoredWork work) {
  std::string retry = "Retry stores it again";
  if (outcome == StoreOutcome::kBusy) retry = "Retry stores it when the project is free";
  if (outcome == StoreOutcome::kReplaced) retry = "Retry stores it in the project file that is there now";
  const std::string discard =
      work == StoredWork::kRun ? "Discard throws it away" : "Discard throws it away and keeps the score saved before";
  return Why(outcome, path, work) + "\r\n\r\n" + Capitalised(work) + " is not stored yet. " + retry + "; " + discard +
         ".\r\n\r\nRetry or Discard?";
}

std::string RunDiscardedText(const std::string& path, StoredWork work) {
  if (work == StoredWork::kRebuiltScore) {
    return "The rebuilt score was discarded: the project " + Quoted(path) + " keeps the score saved before.";
  }
  return "The run was discarded: nothing of it was stored in the project " + Quoted(path) + ".";
}

std::string RunNotStoredText(StoreOutcome outcome, const std::string& path, StoredWork work) {
  return Why(outcome, path, work) + "\r\n\r\n" + Capitalised(work) +
         " is not stored: nobody can be asked to retry or discard it, so it is not tried again.";
}

StoreResult StoreRunUntilStoredOrDiscarded(const std::string& path, const std::function<StoreOutcome()>& attempt,
                                           StoredWork work) {
  for (;;) {
    const StoreOutcome outcome = attempt();
    if (outcome == StoreOutcome::kStored) return StoreResult::kStored;
    // Without a handler every question gets its default answer, Retry: a
    // lasting failure would be tried for ever.
    if (!HasPromptHandler()) {
      ShowPrompt(RunNotStoredText(outcome, path, work), kCaption, kPromptOk | kPromptIconStop);
      return StoreResult::kNotStored;
    }
    const int answer =
        ShowPrompt(RunStoreQuestion(outcome, path, work), kCaption, kPromptRetryDiscard | kPromptIconWarning);
    if (answer == kAnswerCancel) {
      ShowPrompt(RunDiscardedText(path, work), kCaption, kPromptOk | kPromptIconInfo);
      return StoreResult::kDiscarded;
    }
  }
}

}  // namespace qel
