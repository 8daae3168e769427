// Storing work into a file that other workstations share: a finished run,
// a score rebuilt from a run's stored responses, or what the operator saves
// (a testee, a testee code, a model added to the project, a user of the
// project or of the workstation's users list). The file may be busy
// (another workstation holds its lock longer than the lock wait) or
// replaced (another workstation compacted it in place, so the file at the
// path is a new one). Such work is never lost to a store: the operator is
// told why in plain words and asked "Retry or Discard?"; Retry stores again
// through a new connection to the file at the path (which reaches a
// replaced file anew), Discard gives the store up. A run or a rebuilt score
// is asked about after any failed store and its discarding is told; what
// the operator saves is asked about only when the file is busy or replaced
// (any other failure is reported by the file's layer with its reason), and
// on Discard it stays where it was typed (the dialog, the model editor).
// With nobody to ask (no prompt handler installed) the store is not tried
// again: the reason and "not stored" are reported and the caller keeps the
// work. Nothing waits by itself: each attempt waits at most the lock wait,
// then the operator chooses, and no connection stays open while the
// question is shown.
//
// Thread contract: the user-interface thread only (it asks the operator).
#pragma once

#include <functional>
#include <string>

namespace qel {

// What one attempt to store gave.
enum class StoreOutcome { kStored, kBusy, kReplaced, kFailed };

// What is being stored: a finished run, the score of a stored run rebuilt
// from its responses ("Build score"), or what the operator saves: a
// testee, a testee code, a model added to the project, a user added to the
// project, a user written to the workstation's users list (the only work
// whose file is not a project).
enum class StoredWork { kRun, kRebuiltScore, kTestee, kTesteeCode, kModel, kProjectUser, kListedUser };

// Whether the work is the operator's save (asked about only when the file
// is busy or replaced; kept where it was typed on Discard).
bool IsOperatorSave(StoredWork work);

// How storing ended: stored; discarded by the operator; not stored because
// nobody could be asked, or an operator's save failed otherwise than busy
// or replaced (reported either way; the caller still has the work).
enum class StoreResult { kStored, kDiscarded, kNotStored };

// The question after an attempt that did not store: why, naming the file,
// what Retry and Discard do, then "Retry or Discard?".
std::string RunStoreQuestion(StoreOutcome outcome, const std::string& path, StoredWork work = StoredWork::kRun);
// Told when the operator discards a run or a rebuilt score (empty for an
// operator's save: the question said where it stays).
std::string RunDiscardedText(const std::string& path, StoredWork work = StoredWork::kRun);
// Reported when an attempt did not store and nobody can be asked: why, and
// that the work is not stored.
std::string RunNotStoredText(StoreOutcome outcome, const std::string& path, StoredWork work = StoredWork::kRun);

// Runs attempt until it stores (kStored) or the operator discards the work
// (kDiscarded). The question comes with the buttons Retry and Discard;
// every answer but Discard tries again. An operator's save that failed
// otherwise than busy or replaced is not asked about: kNotStored (its
// failure was reported). Without a prompt handler a failed attempt is the
// last: kNotStored, reported.
StoreResult StoreRunUntilStoredOrDiscarded(const std::string& path, const std::function<StoreOutcome()>& attempt,
                                           StoredWork work = StoredWork::kRun);

}  // namespace qel
