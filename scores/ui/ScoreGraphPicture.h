// The graph a score dialog shows (the Z-score bars of the marked variables
// or the norm curve of the current Z variable) as it is saved, printed or
// previewed: drawn into any device context, with the score's two header
// lines in it.
#pragma once

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include "scores/ScoreDocument.h"

namespace qel {

struct GraphHeaders;

// Draws the graph of the view (Z-score bars, or the norm curve in view
// Z-Norm) into the rectangle, its font scaled by the rectangle's height
// against referenceHeight; the header lines (may be null) at its top and
// bottom. Returns the x just right of the longer header line (0 without
// them).
int DrawScoreGraph(wxDC& dc, const wxRect& rect, const CScoreDocument& score, ScoreView view,
                   const GraphHeaders* headers, int referenceHeight);

}  // namespace qel
