// "Table to save": the score dialog's table (a copy of its list, the
// testee's header line above it and the task's below it) or its graph,
// sized to its contents (shrunk to the screen when larger, the table then
// scrolling), and its Save or Print button. Save writes the bitmap file of
// the whole table through the list output, or of the graph; Print hands
// the same picture to the program's main window, which prints it.
#pragma once

#include <string>

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include "scores/ScoreSheet.h"

class wxButton;
class wxPanel;
class wxStaticText;

namespace qel {

class CDlgScore;
class CListCtrlQel;
class CListCtrlScoreExport;
struct CCaptureMargins;

class CDlgScoreList : public wxDialog {
 public:
  // Save mode (a path, print false) or print mode (an empty path, print
  // true), of the table or the graph the score dialog shows, with the two
  // header lines the caller formatted.
  CDlgScoreList(wxWindow* parent, CDlgScore& score, const std::string& head, const std::string& foot,
                const std::string& path, bool print);

  // Whether the dialog shows the whole table without scrolling.
  bool WholeVisible() const { return m_wholeVisible; }
  wxButton* OkButton() { return m_ok; }
  // The copy of the table (null for a graph).
  CListCtrlQel* List();
  // The picture that Save writes and Print prints: the whole table with
  // its header lines, or the graph; false when it cannot be made.
  bool Capture(wxBitmap* picture, wxRect* area) const;
  // Writes the bitmap file (true when written; a failure is told).
  bool SavePicture();
  // Hands the picture to the program's main window for printing.
  void PrintPicture();

 private:
  void BuildTable(CDlgScore& score);
  void BuildGraph(CDlgScore& score);
  void FitToScreen(const wxSize& wanted);
  // The table's margins above and below: room for its header lines.
  CCaptureMargins TableMargins() const;
  // The header lines in the picture's margins, where they stand beside the list.
  void DrawHeaderLines(wxDC& dc, const wxRect& capture, const CCaptureMargins& margins) const;
  void PaintGraph();

  CDlgScore& m_score;
  std::string m_head, m_foot, m_path;
  bool m_print = false;
  bool m_graph = false;
  bool m_ready = false;
  bool m_wholeVisible = true;
  CListCtrlScoreExport* m_list = nullptr;
  wxPanel* m_graphPanel = nullptr;
  wxStaticText* m_headText = nullptr;
  wxStaticText* m_footText = nullptr;
  wxButton* m_ok = nullptr;
};

// The caption of the dialog for its mode and the view it shows.
std::string ScoreListCaption(const std::string& path, bool print, ScoreView view);

}  // namespace qel
