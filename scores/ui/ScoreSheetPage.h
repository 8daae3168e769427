// The score sheet on paper: the two header lines, then the shown list's
// columns and rows (or the shown graph) on as many pages as they need. One
// drawing serves the printer and a PDF file.
#pragma once

#include <memory>
#include <string>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

#include "scores/ScoreDocument.h"

class wxPrintout;
class wxWindow;

namespace qel {

struct ScoreSheetPrint {
  const CScoreDocument* document = nullptr;
  ScoreView view = ScoreView::kBasic;
  bool noTesteeName = false;
  ScoreHeaderData::Mode mode = ScoreHeaderData::Mode::kPrinted;
  // A graph's size on the screen, pixels: the graph is drawn that large
  // (smaller where the page is). Empty: the graph fills the page.
  wxSize graphSize{0, 0};
};

// The font of the sheet's table and header lines: the one the score list
// shows on the screen.
wxFont ScoreSheetFont();
// A table view as one picture: the head text (the testee's header line),
// the caption, the table's headings and every row, then the foot text (the
// task's header line), with a margin around; as wide as the widest of them
// and as high as they all are.
wxSize ScoreTablePictureSize(wxDC& dc, const ScoreSheetPrint& sheet);
void DrawScoreTablePicture(wxDC& dc, const ScoreSheetPrint& sheet);
// The number of pages the sheet needs on a page rectangle of that size.
int ScoreSheetPageCount(wxDC& dc, const wxRect& page, const ScoreSheetPrint& sheet);
// Draws page number (0-based).
void DrawScoreSheetPage(wxDC& dc, const wxRect& page, const ScoreSheetPrint& sheet, int number);
// Writes the sheet as a PDF file (A4) beside the path and renames it into place.
bool WriteScoreSheetPdf(const std::string& path, const ScoreSheetPrint& sheet);
// The sheet's pages for a printer. It draws in screen pixels mapped onto
// the paper, so the texts and graphs print at the size the screen shows
// them, whatever the printer's resolution.
std::unique_ptr<wxPrintout> MakeScoreSheetPrintout(const ScoreSheetPrint& sheet);
// The printer dialog, then the pages to the printer.
bool PrintScoreSheet(wxWindow* parent, const ScoreSheetPrint& sheet);

}  // namespace qel
