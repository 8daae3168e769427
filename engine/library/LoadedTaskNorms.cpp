/*
 * Hands the norms database's records to the loaded task libraries: a reset clears all task norms,
 * and each function goes to the library found by its task name.
 */
#include "engine/library/LoadedTaskNorms.h"

#include "engine/library/TaskLibraries.h"

namespace qel {

void CLoadedTaskNorms::ResetAll() { ResetTaskNorms(); }

int CLoadedTaskNorms::AddFunction(const char* task, const char* function, int kind, double ageLow, double ageHigh,
                                  const double* coefficients, int coefficientCount) {
  CTaskLibrary* library = FindTaskLibrary(task);
  if (!library) return 0;
  const int before = library->GetNormFunctionCount();
  library->AddNormFunction(task, function, kind, ageLow, ageHigh, coefficients, coefficientCount);
  // The result is how far the library's function count grew, and 0 when no library is loaded for
  // the task.
  return library->GetNormFunctionCount() - before;
}

}  // namespace qel
