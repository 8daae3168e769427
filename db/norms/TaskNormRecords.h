// Where the norms file's Z-functions go: the norm records of the loaded task
// plug-ins, found by the task's code. The norms database asks nothing else of
// the plug-ins; the program hands in its table of loaded plug-ins
// (engine/library/LoadedTaskNorms.h).
//
// Thread contract: user-interface thread only.
#pragma once

namespace qel {

class ITaskNormRecords {
 public:
  virtual ~ITaskNormRecords() = default;
  // Empties the norm functions of every loaded plug-in.
  virtual void ResetAll() = 0;
  // Hands one band of a function to the record of the task's plug-in: the
  // number of functions that record gained by it (0 when no plug-in of the
  // task is loaded, or the record kept the band in a function it had).
  virtual int AddFunction(const char* task, const char* function, int kind, double ageLow, double ageHigh,
                          const double* coefficients, int coefficientCount) = 0;
};

}  // namespace qel
