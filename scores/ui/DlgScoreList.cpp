#include "scores/ui/DlgScoreList.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "common/NotifyCodes.h"
#include "common/ui/MainWindows.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WholeOnScreen.h"
#include "common/ui/WxText.h"
#include "core/lists/ListOutput.h"
#include "core/ui/ListCtrlQel.h"
#include "scores/ui/DlgScore.h"
#include "scores/ui/ExportWindowIcon.h"
#include "scores/ui/ListCtrlScore.h"
#include "scores/ui/ScoreGraphPicture.h"
#include "scores/ui/ScoreGraphsDraw.h"
#include "ui/ui/MainFrame.h"

namespace qel {

// The copy of the score dialog's table: a list of the program's own, which
// draws the table's header lines into the margins of its picture.
class CListCtrlScoreExport : public CListCtrlQel {
 public:
  using MarginDrawing = std::function<void(wxDC&, const wxRect&, const CCaptureMargins&)>;
  CListCtrlScoreExport(wxWindow* parent, MarginDrawing margins)
      : CListCtrlQel(parent, wxID_ANY), m_margins(std::move(margins)) {}

 private:
  void DrawPictureMargins(wxDC& dc, const wxRect& capture, const CCaptureMargins& margins) const override {
    m_margins(dc, capture, margins);
  }
  MarginDrawing m_margins;
};

namespace {

constexpr int kBorder = 6;
// The room between the header lines and the table.
constexpr int kLineGap = 4;
// The room beyond the header lines' texts, as the table reserves it.
constexpr int kTextRoom = 6;
// The table's picture reaches one pixel beyond the list on either side.
constexpr int kSideMargin = 1;
// The screen's room kept free around the dialog (its frame and title bar).
constexpr int kScreenMargin = 120;

bool IsGraph(ScoreView v) { return v == ScoreView::kZ || v == ScoreView::kZNorm; }

// The picture as its file holds it: an even number of pixels wide, as a
// list's picture is (core/lists/ListOutput.h), a graph of an odd width
// with a white column on its right.
wxBitmap EvenWide(const wxBitmap& picture) {
  const CCaptureSize size = GetCaptureSize(picture.GetWidth(), picture.GetHeight(), 0, 0, false, CCaptureMargins{});
  if (size.width == picture.GetWidth()) return picture;
  wxBitmap even(size.width, size.height, 24);
  wxMemoryDC dc(even);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.DrawBitmap(picture, 0, 0);
  dc.SelectObject(wxNullBitmap);
  return even;
}

}  // namespace

std::string ScoreListCaption(const std::string& path, bool print, ScoreView view) {
  if (!print) return "Save to: " + (path.empty() ? std::string("<<NOT DEFINED>>") : path);
  if (view == ScoreView::kZNorm) return "Print norm curve";
  if (view == ScoreView::kZ) return "Print Z-scores";
  return "Print score table";
}

CDlgScoreList::CDlgScoreList(wxWindow* parent, CDlgScore& score, const std::string& head, const std::string& foot,
                             const std::string& path, bool print)
    : wxDialog(parent, wxID_ANY, ToWx(ScoreListCaption(path, print, score.GetView())), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_score(score),
      m_head(head),
      m_foot(foot),
      m_path(path),
      m_print(print),
      m_graph(IsGraph(score.GetView())) {
  SetIcons(ScoreExportIcons());
  auto* top = new wxBoxSizer(wxVERTICAL);
  // A graph shows its header lines in itself: the statics stay empty.
  m_headText = new wxStaticText(this, wxID_ANY, m_graph ? wxString(" ") : ToWx(head));
  top->Add(m_headText, 0, wxLEFT | wxRIGHT | wxTOP, kBorder);
  if (m_graph) {
    BuildGraph(score);
    top->Add(m_graphPanel, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kLineGap);
  } else {
    BuildTable(score);
    top->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kLineGap);
  }
  m_footText = new wxStaticText(this, wxID_ANY, m_graph ? wxString(" ") : ToWx(foot));
  top->Add(m_footText, 0, wxLEFT | wxRIGHT | wxTOP, kLineGap);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  m_ok = new wxButton(this, wxID_ANY, print ? "Print" : "Save");
  m_ok->Enable(m_ready);
  buttons->Add(m_ok, 0, wxRIGHT, kBorder);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Close"));
  top->Add(buttons, 0, wxALL | wxALIGN_RIGHT, kBorder);
  SetSizerAndFit(top);
  // Over the score dialog, whole on the screen with its title bar.
  CentreOnParent();
  KeepWholeOnScreen(this);
  m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (m_print) {
      PrintPicture();  // the dialog stays open
    } else if (SavePicture()) {
      EndModal(wxID_OK);
    }
  });
}

CListCtrlQel* CDlgScoreList::List() { return m_list; }

void CDlgScoreList::BuildTable(CDlgScore& score) {
  m_list = new CListCtrlScoreExport(this, [this](wxDC& dc, const wxRect& capture, const CCaptureMargins& margins) {
    DrawHeaderLines(dc, capture, margins);
  });
  m_ready = m_list->CopyRowsFrom(*score.List(), 0, 0);
  if (!m_ready) return;
  // As large as every row and column, and at least as wide as the header lines.
  const int texts = std::max(m_list->GetTextExtent(ToWx(m_head)).x, m_list->GetTextExtent(ToWx(m_foot)).x) + kTextRoom;
  const wxSize border = m_list->GetSize() - m_list->GetClientSize();
  const wxSize extent = m_list->PictureExtent();
  const int height = std::max(extent.y + border.y, m_list->HeightForRows(m_list->GetItemCount()));
  FitToScreen(wxSize(std::max(extent.x, texts) + border.x, height));
}

void CDlgScoreList::BuildGraph(CDlgScore& score) {
  // The graph as large as the score dialog shows it, and as wide as its header lines.
  const wxSize graph = score.Graph()->GetClientSize();
  m_graphPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, graph);
  m_graphPanel->SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_graphPanel->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintGraph(); });
  wxBitmap probe(std::max(1, graph.x), std::max(1, graph.y), 24);
  wxMemoryDC dc(probe);
  const GraphHeaders headers{m_head, m_foot};
  const int texts =
      DrawScoreGraph(dc, wxRect(wxPoint(0, 0), graph), score.Document(), score.GetView(), &headers, graph.y);
  m_ready = graph.x > 0 && graph.y > 0;
  FitToScreen(wxSize(std::max(graph.x, texts), graph.y));
}

void CDlgScoreList::FitToScreen(const wxSize& wanted) {
  // A table larger than the screen scrolls; its picture is the whole table all the same.
  const wxRect screen = wxDisplay(0u).GetClientArea();
  const wxSize most(screen.width - kScreenMargin, screen.height - kScreenMargin - 4 * GetCharHeight());
  wxWindow* shown = m_graph ? static_cast<wxWindow*>(m_graphPanel) : static_cast<wxWindow*>(m_list);
  m_wholeVisible = wanted.x <= most.x && wanted.y <= most.y;
  shown->SetMinSize(wxSize(std::min(wanted.x, most.x), std::min(wanted.y, most.y)));
}

CCaptureMargins CDlgScoreList::TableMargins() const {
  // Above and below the table as far as from its bottom to the foot line's
  // bottom: the header lines stand in them as they stand beside the list.
  const wxRect list = m_list->GetRect();
  const wxRect foot = m_footText->GetRect();
  const int margin = foot.GetBottom() - list.GetBottom() + 1;
  return {kSideMargin, margin, kSideMargin, margin};
}

void CDlgScoreList::DrawHeaderLines(wxDC& dc, const wxRect& capture, const CCaptureMargins& margins) const {
  const wxRect list = m_list->GetRect();
  const wxRect head = m_headText->GetRect();
  const wxRect foot = m_footText->GetRect();
  dc.SetFont(m_headText->GetFont());
  dc.SetTextForeground(*wxBLACK);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.DrawText(ToWx(m_head), margins.left + head.x - list.x, margins.top - (list.y - head.y));
  dc.DrawText(ToWx(m_foot), margins.left + foot.x - list.x,
              capture.height - margins.bottom + foot.y - list.GetBottom() - 1);
}

bool CDlgScoreList::Capture(wxBitmap* picture, wxRect* area) const {
  if (!m_ready) return false;
  if (!m_graph) {
    wxMemoryDC dc;
    const bool captured = m_list->CaptureToBitmap(dc, *picture, area, TableMargins(), true);
    dc.SelectObject(wxNullBitmap);
    return captured;
  }
  const wxSize size = m_graphPanel->GetClientSize();
  if (size.x <= 0 || size.y <= 0 || !picture->Create(size, 24)) return false;
  wxMemoryDC dc(*picture);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  const GraphHeaders headers{m_head, m_foot};
  DrawScoreGraph(dc, wxRect(wxPoint(0, 0), size), m_score.Document(), m_score.GetView(), &headers, size.y);
  *area = wxRect(wxPoint(0, 0), size);
  return true;
}

bool CDlgScoreList::SavePicture() {
  if (m_path.empty() || !m_ready) return false;
  if (!m_graph) return m_list->SaveAsBitmap(m_path, TableMargins(), true);
  wxBitmap picture;
  wxRect area;
  return Capture(&picture, &area) && SavePictureFile(m_path, EvenWide(picture));
}

void CDlgScoreList::PrintPicture() {
  // The main window prints it while the notification is handled.
  wxWindow* main = GetMainFrameWindow();
  if (!main) return;
  wxBitmap picture;
  QelPrintRequest request;
  if (!Capture(&picture, &request.area)) return;
  request.picture = &picture;
  SendNotify(main, kNotifyPrint, reinterpret_cast<intptr_t>(&request));
}

void CDlgScoreList::PaintGraph() {
  wxPaintDC dc(m_graphPanel);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  const wxSize size = m_graphPanel->GetClientSize();
  const GraphHeaders headers{m_head, m_foot};
  DrawScoreGraph(dc, wxRect(wxPoint(0, 0), size), m_score.Document(), m_score.GetView(), &headers, size.y);
}

}  // namespace qel
