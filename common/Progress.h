// Long work (an export of many scores, a conversion) tells what it is doing
// and how far it is, and learns whether the operator asked it to stop. The
// work knows no window: a window shows the report and answers for the
// operator.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace qel {

// what: the step in words; done of total (total 0 when it is not known).
// Returns false when the work is to stop; work that stops leaves nothing
// half-written.
using ProgressReport = std::function<bool(const std::string& what, size_t done, size_t total)>;

// Reports through report when there is one; true (go on) without.
inline bool ReportProgress(const ProgressReport& report, const std::string& what, size_t done, size_t total) {
  return !report || report(what, done, total);
}

}  // namespace qel
