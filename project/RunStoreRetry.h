// Storing a finished run (or a score rebuilt from a run's stored responses)
// into a project that other workstations share: the project may be busy
// (another workstation holds its lock longer than the lock wait) or
// replaced (another workstation compacted it in place, so the file at the
// path is a new one). Such work is never lost to a store: the operator is
// told why in plain words and asked "Retry or Discard?"; Retry stores again
// through a new connection to the file at the path (which reaches a
// replaced file anew), Discard throws the work away and is told. With
// nobody to ask (no prompt handler installed) the store is not tried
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

// What is being stored: a finished run, or the score of a stored run
// rebuilt from its responses ("Build score").
enum class StoredWork { kRun, kRebuiltScore };

// How storing ended: stored; discarded by the operator (told); not stored
// because nobody could be asked (reported; the caller still has the work).
enum class StoreResult { kStored, kDiscarded, kNotStored };

// The question after an attempt that did not store: why, naming the project
// file, then "Retry or Discard?".
std::string RunStoreQuestion(StoreOutcome outcome, const std::string& path, StoredWork work = StoredWork::kRun);
// Told when the operator discards the work.
std::string RunDiscardedText(const std::string& path, StoredWork work = StoredWork::kRun);
// Reported when an attempt did not store and nobody can be asked: why, and
// that the work is not stored.
std::string RunNotStoredText(StoreOutcome outcome, const std::string& path, StoredWork work = StoredWork::kRun);

// Runs attempt until it stores (kStored) or the operator discards the work
// (kDiscarded, told). The question comes with the buttons Retry and
// Discard; every answer but Discard tries again. Without a prompt handler
// a failed attempt is the last: kNotStored, reported.
StoreResult StoreRunUntilStoredOrDiscarded(const std::string& path, const std::function<StoreOutcome()>& attempt,
                                           StoredWork work = StoredWork::kRun);

}  // namespace qel
