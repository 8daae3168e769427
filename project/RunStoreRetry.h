// Storing a finished run into a project that other workstations share: the
// project may be busy (another workstation holds its lock longer than the
// lock wait) or replaced (another workstation compacted it in place, so the
// file at the path is a new one). A run is never lost to such a store: the
// operator is told why in plain words and asked "Retry or Discard?"; Retry
// stores again through a new connection to the file at the path (which
// reaches a replaced file anew), Discard throws the run away and is told.
// Nothing waits by itself: each attempt waits at most the lock wait, then
// the operator chooses, and no connection stays open while the question is
// shown.
//
// Thread contract: the user-interface thread only (it asks the operator).
#pragma once

#include <functional>
#include <string>

namespace qel {

// What one attempt to store gave.
enum class StoreOutcome { kStored, kBusy, kReplaced, kFailed };

// The question after an attempt that did not store: why, naming the project
// file, then "Retry or Discard?".
std::string RunStoreQuestion(StoreOutcome outcome, const std::string& path);
// Told when the operator discards the run.
std::string RunDiscardedText(const std::string& path);

// Runs attempt until it stores (true) or the operator discards the run
// (false, told). The question comes with the buttons Retry and Discard;
// every answer but Discard tries again.
bool StoreRunUntilStoredOrDiscarded(const std::string& path, const std::function<StoreOutcome()>& attempt);

}  // namespace qel
