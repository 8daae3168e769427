/*
 * Builds the texts shown when work could not be stored in a shared file, and runs the loop that
 * repeats a store attempt until it stores, the operator discards, or nobody can be asked. Small
 * helpers turn the kind of work and the outcome into sentence parts: what the work is called,
 * which file it goes into, what Discard does, and why the attempt failed. The three public text
 * builders join those parts. StoreRunUntilStoredOrDiscarded calls the attempt, picks a question or
 * a final report from the outcome and the kind of work, and acts on the answer ShowPrompt returns.
 */
#include "project/RunStoreRetry.h"

#include "common/Prompt.h"

namespace qel {

namespace {

constexpr char kCaption[] = "Qel";

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The work as the texts name it, within a sentence.
const char* Within(StoredWork work) {
  // kProjectUser and kListedUser leave the switch and are both named "the user", as is any value
  // outside the enum.
  switch (work) {
    case StoredWork::kRun:
      return "the run";
    case StoredWork::kRebuiltScore:
      return "the rebuilt score";
    case StoredWork::kTestee:
      return "the testee";
    case StoredWork::kTesteeCode:
      return "the testee code";
    case StoredWork::kModel:
      return "the model";
    case StoredWork::kProjectUser:
    case StoredWork::kListedUser:
      break;
  }
  return "the user";
}

// At the start of a sentence.
std::string Capitalised(StoredWork work) {
  std::string text = Within(work);
  // Relies on every text from Within starting with a lowercase "the", so "the rebuilt score"
  // becomes "The rebuilt score"; a text starting with another letter would have that letter
  // replaced by T.
  text[0] = 'T';
  return text;
}

// The file the work goes into, as the texts name it.
const char* FileKind(StoredWork work) { return work == StoredWork::kListedUser ? "users list" : "project"; }

// What Discard does, after "Discard ".
const char* DiscardDoes(StoredWork work) {
  switch (work) {
    case StoredWork::kRun:
      return "throws it away";
    case StoredWork::kRebuiltScore:
      return "throws it away and keeps the score saved before";
    case StoredWork::kTestee:
    case StoredWork::kTesteeCode:
      return "stores nothing and the dialog keeps what was typed";
    case StoredWork::kModel:
      return "stores nothing and the model stays in the model editor";
    case StoredWork::kProjectUser:
      return "stores nothing: the user is not added to the project";
    case StoredWork::kListedUser:
      break;
  }
  return "stores nothing: the users list stays as it was";
}

// Why an attempt did not store, in one sentence.
std::string Why(StoreOutcome outcome, const std::string& path, StoredWork work) {
  // For example, kListedUser with path u.dat gives: The users list "u.dat".
  const std::string file = std::string("The ") + FileKind(work) + " " + Quoted(path);
  switch (outcome) {
    case StoreOutcome::kBusy:
      return file + " is busy: another workstation is reading or writing it.";
    case StoreOutcome::kReplaced:
      return file + " was replaced while " + Within(work) +
             " was being stored: another workstation compacted or copied it.";
    case StoreOutcome::kStored:
    case StoreOutcome::kFailed:
      break;
  }
  // kFailed, and kStored should it ever arrive, get the generic sentence, e.g. The model could not
  // be stored in the project "p.qel".
  return Capitalised(work) + " could not be stored in the " + FileKind(work) + " " + Quoted(path) + ".";
}

}  // namespace

// Only kRun and kRebuiltScore count as not an operator's save; every other value does.
bool IsOperatorSave(StoredWork work) { return work != StoredWork::kRun && work != StoredWork::kRebuiltScore; }

std::string RunStoreQuestion(StoreOutcome outcome, const std::string& path, StoredWork work) {
  std::string retry = "Retry stores it again";
  // kFailed keeps the default Retry text; kBusy with kRun gives "Retry stores it when the project
  // is free".
  if (outcome == StoreOutcome::kBusy) retry = std::string("Retry stores it when the ") + FileKind(work) + " is free";
  if (outcome == StoreOutcome::kReplaced) {
    retry = std::string("Retry stores it in the ") + FileKind(work) + " file that is there now";
  }
  return Why(outcome, path, work) + "\r\n\r\n" + Capitalised(work) + " is not stored yet. " + retry + "; Discard " +
         DiscardDoes(work) + ".\r\n\r\nRetry or Discard?";
}

std::string RunDiscardedText(const std::string& path, StoredWork work) {
  // The empty text tells the loop to show no second prompt for an operator's save.
  if (IsOperatorSave(work)) return std::string();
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
  // No bound on the number of passes: the loop ends only through one of its three returns, and
  // each pass calls attempt exactly once.
  for (;;) {
    const StoreOutcome outcome = attempt();
    if (outcome == StoreOutcome::kStored) return StoreResult::kStored;
    // The operator's save that failed for a reason of its own was told that
    // reason, and stays where it was typed for another Save.
    if (outcome == StoreOutcome::kFailed && IsOperatorSave(work)) return StoreResult::kNotStored;
    // Without a handler every question gets its default answer, Retry: a
    // lasting failure would be tried for ever.
    if (!HasPromptHandler()) {
      ShowPrompt(RunNotStoredText(outcome, path, work), kCaption, kPromptOk | kPromptIconStop);
      return StoreResult::kNotStored;
    }
    const int answer =
        ShowPrompt(RunStoreQuestion(outcome, path, work), kCaption, kPromptRetryDiscard | kPromptIconWarning);
    // The Discard button comes back as kAnswerCancel; every other answer falls through and the
    // loop tries again.
    if (answer == kAnswerCancel) {
      const std::string discarded = RunDiscardedText(path, work);
      if (!discarded.empty()) ShowPrompt(discarded, kCaption, kPromptOk | kPromptIconInfo);
      return StoreResult::kDiscarded;
    }
  }
}

}  // namespace qel
