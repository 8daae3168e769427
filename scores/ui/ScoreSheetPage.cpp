/*
 * Lays out a score document for output. Graph views draw one page with the bar or curve drawing.
 * Table views are measured, with the line height and column x positions taken from the widest
 * heading or cell, and split into pages of rowsPerPage rows. ScoreSheetPageCount and
 * DrawScoreSheetPage both rebuild the Layout from the same page rectangle, so the count and the
 * contents agree. The page functions serve a PDF drawn through cairo on A4 points, and a
 * wxPrintout that maps screen pixels to paper. A separate single picture holds every row.
 */
#include "scores/ui/ScoreSheetPage.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>

#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/print.h>
#include <wx/settings.h>

#include "common/ui/WxText.h"
#include "scores/ui/ScoreGraphsDraw.h"

namespace qel {

namespace {

constexpr double kA4WidthPt = 595.0;
constexpr double kA4HeightPt = 842.0;
constexpr int kMarginPt = 36;
constexpr int kColumnGap = 8;
constexpr int kPageMarginParts = 20;  // a twentieth of the page on each side

bool IsGraph(ScoreView v) { return v == ScoreView::kZ || v == ScoreView::kZNorm; }

struct Layout {
  int lineHeight = 0;
  int tableTop = 0;
  int rowsPerPage = 1;
  std::vector<int> columnX;
};

// The DC keeps ScoreSheetFont after this. With a page at y 36, 770 high, and 14-pixel characters:
// the line is 16, the table starts at 84, and 705 pixels remain above the footer line. That gives
// 44 lines, less the heading, so 43 rows.
Layout Measure(wxDC& dc, const wxRect& page, const ScoreSheetPrint& s) {
  Layout l;
  dc.SetFont(ScoreSheetFont());
  l.lineHeight = dc.GetCharHeight() + 2;
  l.tableTop = page.y + 3 * l.lineHeight;
  const int usable = std::max(l.lineHeight, page.GetBottom() - l.tableTop - l.lineHeight);
  l.rowsPerPage = std::max(1, usable / l.lineHeight - 1);
  const CScoreSheet& sheet = s.document->Sheet();
  int x = page.x;
  for (size_t c = 0; c < sheet.Columns().size(); ++c) {
    l.columnX.push_back(x);
    int width = dc.GetTextExtent(ToWx(sheet.Columns()[c].heading)).x;
    for (const ScoreRow& row : sheet.Rows()) {
      if (c < row.cells.size()) width = std::max(width, dc.GetTextExtent(ToWx(row.cells[c])).x);
    }
    x += width + kColumnGap;
  }
  // One more x past the last column, so columnX[c + 1] exists for right alignment and the heading
  // rule's end.
  l.columnX.push_back(x);
  return l;
}

void DrawCells(wxDC& dc, const Layout& l, const std::vector<std::string>& cells, const std::vector<ScoreColumn>& cols,
               int y) {
  for (size_t c = 0; c < cells.size() && c < cols.size(); ++c) {
    const wxString text = ToWx(cells[c]);
    int x = l.columnX[c];
    // Right-aligned text ends kColumnGap before the next column starts.
    if (cols[c].right) x = l.columnX[c + 1] - kColumnGap - dc.GetTextExtent(text).x;
    dc.DrawText(text, x, y);
  }
}

}  // namespace

wxFont ScoreSheetFont() { return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT); }

int ScoreSheetPageCount(wxDC& dc, const wxRect& page, const ScoreSheetPrint& s) {
  // Graph views and a missing document always take one page.
  if (!s.document || IsGraph(s.view)) return 1;
  const Layout l = Measure(dc, page, s);
  const int rows = static_cast<int>(s.document->Sheet().Rows().size());
  // Rounds up: 100 rows at 43 per page make 3 pages; an empty sheet still prints one.
  return std::max(1, (rows + l.rowsPerPage - 1) / l.rowsPerPage);
}

void DrawScoreSheetPage(wxDC& dc, const wxRect& page, const ScoreSheetPrint& s, int number) {
  if (!s.document) return;
  const CScoreDocument& doc = *s.document;
  const ScoreHeaderData headers = doc.Headers(s.mode, s.noTesteeName);
  if (IsGraph(s.view)) {
    const GraphHeaders lines{FormatTesteeHeader(headers), FormatTaskHeader(headers)};
    const CScoreSheet& sheet = doc.Sheet();
    // The font's height follows the drawing's height against the screen's.
    wxRect area = page;
    int reference = page.height;
    // With the on-screen graph size known, the drawing is no larger than it, and its height is the
    // font's reference, so text keeps its screen proportion.
    if (s.graphSize.x > 0 && s.graphSize.y > 0) {
      area.width = std::min(page.width, s.graphSize.x);
      area.height = std::min(page.height, s.graphSize.y);
      reference = s.graphSize.y;
    }
    if (s.view == ScoreView::kZNorm && doc.Task() && sheet.CurrentVariable() >= 0) {
      const NormCurveInput in =
          ReadNormCurveInput(*doc.Task(), sheet.CurrentVariable(), doc.m_age, sheet.CurrentTval(), sheet.CurrentZ());
      DrawNormCurve(dc, area, in, NormGraphAgeRange(), reference, &lines);
    } else {
      DrawZScoreBars(dc, area, sheet.MarkedBars(), reference, &lines);
    }
    return;
  }
  const Layout l = Measure(dc, page, s);
  dc.SetTextForeground(*wxBLACK);
  dc.DrawText(ToWx(FormatTesteeHeader(headers)), page.x, page.y);
  dc.DrawText(ToWx(FormatTaskHeader(headers) + "   " + doc.Caption()), page.x, page.y + l.lineHeight);
  const CScoreSheet& sheet = doc.Sheet();
  std::vector<std::string> headings;
  for (const ScoreColumn& c : sheet.Columns()) headings.push_back(c.heading);
  DrawCells(dc, l, headings, sheet.Columns(), l.tableTop);
  dc.SetPen(*wxBLACK_PEN);
  dc.DrawLine(page.x, l.tableTop + l.lineHeight - 1, l.columnX.back(), l.tableTop + l.lineHeight - 1);
  // Page numbers are 0-based here and shown 1-based in the footer.
  const int first = number * l.rowsPerPage;
  const int last = std::min(static_cast<int>(sheet.Rows().size()), first + l.rowsPerPage);
  int y = l.tableTop + l.lineHeight;
  for (int r = first; r < last; ++r, y += l.lineHeight) {
    DrawCells(dc, l, sheet.Rows()[static_cast<size_t>(r)].cells, sheet.Columns(), y);
  }
  char footer[64];
  std::snprintf(footer, sizeof footer, "Page %d", number + 1);
  dc.DrawText(footer, page.x, page.GetBottom() - l.lineHeight);
}

namespace {

constexpr int kPictureMargin = 6;

// The picture's lines: head, caption, headings, the rows, a free line, foot.
struct PictureLayout {
  Layout table;
  std::string head, caption, foot;
  wxSize size;
};

PictureLayout MeasurePicture(wxDC& dc, const ScoreSheetPrint& s) {
  PictureLayout p;
  const CScoreDocument& doc = *s.document;
  const ScoreHeaderData headers = doc.Headers(s.mode, s.noTesteeName);
  p.head = FormatTesteeHeader(headers);
  p.caption = doc.Caption();
  p.foot = FormatTaskHeader(headers);
  // Measure is used only for the line height and column positions; the table top is set again just
  // below.
  p.table = Measure(dc, wxRect(kPictureMargin, kPictureMargin, 0, 0), s);
  const int lh = p.table.lineHeight;
  // Only the head and caption lines stand above the headings here.
  p.table.tableTop = kPictureMargin + 2 * lh;
  const int rows = static_cast<int>(doc.Sheet().Rows().size());
  // The table's width without the gap after the last column.
  int width = p.table.columnX.back() - kColumnGap - kPictureMargin;
  for (const std::string* text : {&p.head, &p.caption, &p.foot}) {
    width = std::max(width, dc.GetTextExtent(ToWx(*text)).x);
  }
  // Five lines besides the rows: head, caption, headings, a free line and the foot. With 10 rows
  // of 16 pixels that is 15 * 16 + 12 = 252 pixels.
  p.size = wxSize(width + 2 * kPictureMargin, (rows + 5) * lh + 2 * kPictureMargin);
  return p;
}

}  // namespace

wxSize ScoreTablePictureSize(wxDC& dc, const ScoreSheetPrint& s) {
  if (!s.document) return wxSize(0, 0);
  return MeasurePicture(dc, s).size;
}

void DrawScoreTablePicture(wxDC& dc, const ScoreSheetPrint& s) {
  if (!s.document) return;
  const PictureLayout p = MeasurePicture(dc, s);
  const Layout& l = p.table;
  const CScoreSheet& sheet = s.document->Sheet();
  dc.SetTextForeground(*wxBLACK);
  dc.DrawText(ToWx(p.head), kPictureMargin, kPictureMargin);
  dc.DrawText(ToWx(p.caption), kPictureMargin, kPictureMargin + l.lineHeight);
  std::vector<std::string> headings;
  for (const ScoreColumn& c : sheet.Columns()) headings.push_back(c.heading);
  DrawCells(dc, l, headings, sheet.Columns(), l.tableTop);
  dc.SetPen(*wxBLACK_PEN);
  dc.DrawLine(kPictureMargin, l.tableTop + l.lineHeight - 1, l.columnX.back() - kColumnGap,
              l.tableTop + l.lineHeight - 1);
  int y = l.tableTop + l.lineHeight;
  for (const ScoreRow& row : sheet.Rows()) {
    DrawCells(dc, l, row.cells, sheet.Columns(), y);
    y += l.lineHeight;
  }
  dc.DrawText(ToWx(p.foot), kPictureMargin, y + l.lineHeight);
}

bool WriteScoreSheetPdf(const std::string& path, const ScoreSheetPrint& s) {
  // The PDF is written beside the target and renamed at the end, so a file at path is replaced
  // only by a finished one.
  const std::string temp = path + ".new";
  cairo_surface_t* surface = cairo_pdf_surface_create(temp.c_str(), kA4WidthPt, kA4HeightPt);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = cairo_create(surface);
  bool ok = true;
  {
    // Wraps the cairo context so the wx drawing code draws into the PDF surface.
    wxGraphicsContext* gc = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
    if (!gc) {
      ok = false;
    } else {
      wxGCDC dc(gc);
      const wxRect page(kMarginPt, kMarginPt, static_cast<int>(kA4WidthPt) - 2 * kMarginPt,
                        static_cast<int>(kA4HeightPt) - 2 * kMarginPt);
      const int pages = ScoreSheetPageCount(dc, page, s);
      for (int p = 0; p < pages; ++p) {
        DrawScoreSheetPage(dc, page, s, p);
        // Pending drawing is flushed before the page is emitted, or it would land on the next
        // page.
        dc.GetGraphicsContext()->Flush();
        cairo_show_page(cr);
      }
    }
  }
  cairo_destroy(cr);
  // Finishing the surface completes the file; only its status afterwards shows whether the write
  // succeeded.
  cairo_surface_finish(surface);
  ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  // On any failure the partial file is removed and false returned.
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

namespace {

class ScoreSheetPrintout : public wxPrintout {
 public:
  // The settings are copied, but the document is still reached through their pointer and must
  // outlive the printout.
  explicit ScoreSheetPrintout(const ScoreSheetPrint& s) : wxPrintout("Score"), m_sheet(s) {}
  void OnPreparePrinting() override {
    wxDC* dc = GetDC();
    // The count is taken once before printing; without a DC it stays 1.
    if (dc) m_pages = ScoreSheetPageCount(*dc, Page(), m_sheet);
  }
  bool HasPage(int page) override { return page >= 1 && page <= m_pages; }
  void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override {
    *minPage = *from = 1;
    *maxPage = *to = m_pages;
  }
  bool OnPrintPage(int page) override {
    wxDC* dc = GetDC();
    if (!dc) return false;
    // Printout pages are 1-based, the sheet's pages 0-based.
    DrawScoreSheetPage(*dc, Page(), m_sheet, page - 1);
    return true;
  }

 private:
  // The page inside its margins, in screen pixels: the DC's units become
  // the screen's pixels on the paper. In the printer's dots the fonts (in
  // points, sized for the screen) and the graphs' font height (taken from
  // the drawing's height) shrank to a few points.
  wxRect Page() {
    MapScreenSizeToPage();
    const wxRect r = GetLogicalPageRect();
    // A twentieth of the page comes off each side: an 800-wide page loses 40 left and 40 right.
    return r.Deflate(r.width / kPageMarginParts, r.height / kPageMarginParts);
  }
  ScoreSheetPrint m_sheet;
  int m_pages = 1;
};

}  // namespace

std::unique_ptr<wxPrintout> MakeScoreSheetPrintout(const ScoreSheetPrint& s) {
  return std::make_unique<ScoreSheetPrintout>(s);
}

bool PrintScoreSheet(wxWindow* parent, const ScoreSheetPrint& s) {
  wxPrinter printer;
  const std::unique_ptr<wxPrintout> printout = MakeScoreSheetPrintout(s);
  // The print dialog is shown before printing.
  return printer.Print(parent, printout.get(), true);
}

}  // namespace qel
