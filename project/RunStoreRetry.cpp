#include "project/RunStoreRetry.h"

#include "common/Prompt.h"

namespace qel {

namespace {

constexpr char kCaption[] = "Qel";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string RunStoreQuestion(StoreOutcome outcome, const std::string& path) {
  std::string why;
  std::string retry = "Retry stores it again";
  switch (outcome) {
    case StoreOutcome::kBusy:
      why = "The project " + Quoted(path) + " is busy: another workstation is reading or writing it.";
      retry = "Retry stores it when the project is free";
      break;
    case StoreOutcome::kReplaced:
      why = "The project " + Quoted(path) +
            " was replaced while the run was being stored: another workstation compacted or copied it.";
      retry = "Retry stores it in the project file that is there now";
      break;
    case StoreOutcome::kStored:
    case StoreOutcome::kFailed:
      why = "The run could not be stored in the project " + Quoted(path) + ".";
      break;
  }
  return why + "\r\n\r\nThe run is not stored yet. " + retry + "; Discard throws it away.\r\n\r\nRetry or Discard?";
}

std::string RunDiscardedText(const std::string& path) {
  return "The run was discarded: nothing of it was stored in the project " + Quoted(path) + ".";
}

bool StoreRunUntilStoredOrDiscarded(const std::string& path, const std::function<StoreOutcome()>& attempt) {
  for (;;) {
    const StoreOutcome outcome = attempt();
    if (outcome == StoreOutcome::kStored) return true;
    const int answer = ShowPrompt(RunStoreQuestion(outcome, path), kCaption, kPromptRetryDiscard | kPromptIconWarning);
    if (answer == kAnswerCancel) {
      ShowPrompt(RunDiscardedText(path), kCaption, kPromptOk | kPromptIconInfo);
      return false;
    }
  }
}

}  // namespace qel
