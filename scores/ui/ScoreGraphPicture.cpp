/*
 * Picks the graph for a score document's view. It draws the norm curve only in Z-Norm with a task
 * and a current variable. Otherwise it draws the marked Z-score bars, which also stand in when the
 * curve cannot be drawn.
 */
#include "scores/ui/ScoreGraphPicture.h"

#include "scores/ui/ScoreGraphsDraw.h"

namespace qel {

int DrawScoreGraph(wxDC& dc, const wxRect& rect, const CScoreDocument& score, ScoreView view,
                   const GraphHeaders* headers, int referenceHeight) {
  const CScoreSheet& sheet = score.Sheet();
  if (view == ScoreView::kZNorm && score.Task() && sheet.CurrentVariable() >= 0) {
    const NormCurveInput in =
        ReadNormCurveInput(*score.Task(), sheet.CurrentVariable(), score.m_age, sheet.CurrentTval(), sheet.CurrentZ());
    return DrawNormCurve(dc, rect, in, NormGraphAgeRange(), referenceHeight, headers);
  }
  return DrawZScoreBars(dc, rect, sheet.MarkedBars(), referenceHeight, headers);
}

}  // namespace qel
