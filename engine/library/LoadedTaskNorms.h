// The table of loaded task plug-ins (TaskLibraries.h) as the norms database
// hands its Z-functions to it.
#pragma once

#include "db/norms/TaskNormRecords.h"

namespace qel {

class CLoadedTaskNorms final : public ITaskNormRecords {
 public:
  void ResetAll() override;
  int AddFunction(const char* task, const char* function, int kind, double ageLow, double ageHigh,
                  const double* coefficients, int coefficientCount) override;
};

}  // namespace qel
