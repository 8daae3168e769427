// The score graphs drawn into any device context and rectangle (a window,
// a printed page, a bitmap): the Z-score bar chart and the norm curve, from
// the geometry of scores/ScoreGraphs.h.
#pragma once

#include <string>
#include <vector>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

#include "scores/ScoreGraphs.h"

namespace qel {

// The two header lines of a printed or exported graph.
struct GraphHeaders {
  std::string testee;  // top
  std::string task;    // bottom
};

// The graphs' font: its cell height at most `height` pixels on the screen
// (the toolkit fits it there). On a printer page mapped to screen pixels it
// prints as large as the screen shows it.
wxFont GraphFont(int height);

// Each returns, with headers, the x just right of the longer header line
// (plus the chart's right margin for the bars), else 0. The font is scaled
// by the rectangle's height against referenceHeight.
int DrawZScoreBars(wxDC& dc, const wxRect& rect, const std::vector<ZBarInput>& marked, int referenceHeight,
                   const GraphHeaders* headers);
int DrawNormCurve(wxDC& dc, const wxRect& rect, const NormCurveInput& input, const NormAgeRange& range,
                  int referenceHeight, const GraphHeaders* headers);
// The norm curve of the task's Z variable drawn into a window's client
// area, on the program-wide age range: called from the window's paint
// handler (the toolkit draws into a window there only). The font is scaled
// by the window's height against sizeWindow's (the window's own without
// one); age 0.0 and value and z 9999.0 mean no testee. Nothing is drawn
// without a task or a window, or with divisions of 0 or less; the result
// is DrawNormCurve's.
int DrawNormCurveInWindow(const CExpModelTask* task, int zIndex, int divisions, wxWindow* target, wxWindow* sizeWindow,
                          double age, double value, double z, const GraphHeaders* headers);

}  // namespace qel
