/*
 * Adapts the score graphs to INormGraph. Reset forwards to the program-wide age range, and drawing
 * calls DrawNormCurveInWindow without a testee, headers or size window.
 */
#include "scores/ui/ScoreNormGraph.h"

#include "include/qel/ModelTask.h"
#include "scores/ScoreGraphs.h"
#include "scores/ui/ScoreGraphsDraw.h"

namespace qel {

namespace {
constexpr double kNoTesteeAge = 0.0;
}  // namespace

void CScoreNormGraph::ResetAgeRange() { ResetNormGraphAgeRange(); }

void CScoreNormGraph::DrawInWindow(const CExpModelTask& task, int zIndex, int divisions, wxWindow* target) {
  DrawNormCurveInWindow(&task, zIndex, divisions, target, nullptr, kNoTesteeAge, kNoValue, kNoValue, nullptr);
}

INormGraph& ScoreNormGraph() {
  static CScoreNormGraph graph;
  return graph;
}

}  // namespace qel
