// The score dialog's norm curve as the editors' Variables page draws it
// (editors/ui/NormGraph.h): the program-wide age range and
// DrawNormCurveInWindow without a testee.
#pragma once

#include "editors/ui/NormGraph.h"

namespace qel {

class CScoreNormGraph : public INormGraph {
 public:
  void ResetAgeRange() override;
  void DrawInWindow(const CExpModelTask& task, int zIndex, int divisions, wxWindow* target) override;
};

// The program's one.
INormGraph& ScoreNormGraph();

}  // namespace qel
