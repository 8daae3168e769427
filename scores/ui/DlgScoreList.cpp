#include "scores/ui/DlgScoreList.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "common/AtomicFile.h"
#include "common/FileErrorText.h"
#include "common/Prompt.h"
#include "common/ui/WholeOnScreen.h"
#include "common/ui/WxText.h"
#include "scores/ui/ExportWindowIcon.h"

namespace qel {

namespace {

constexpr int kGraphWidth = 900;
constexpr int kGraphHeight = 600;
constexpr int kScreenMargin = 120;

bool IsGraph(ScoreView v) { return v == ScoreView::kZ || v == ScoreView::kZNorm; }

}  // namespace

std::string ScoreListCaption(const std::string& path, bool print, ScoreView view) {
  if (!print) return "Save to: " + (path.empty() ? std::string("<<NOT DEFINED>>") : path);
  if (view == ScoreView::kZNorm) return "Print norm curve";
  if (view == ScoreView::kZ) return "Print Z-scores";
  return "Print score table";
}

CDlgScoreList::CDlgScoreList(wxWindow* parent, const ScoreSheetPrint& sheet, const std::string& path, bool print)
    : wxDialog(parent, wxID_ANY, ToWx(ScoreListCaption(path, print, sheet.view)), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_sheet(sheet),
      m_path(path),
      m_print(print) {
  SetIcons(ScoreExportIcons());
  const bool graph = IsGraph(sheet.view);
  int width = kGraphWidth;
  int height = kGraphHeight;
  if (graph && sheet.graphSize.x > 0 && sheet.graphSize.y > 0) {
    width = sheet.graphSize.x;
    height = sheet.graphSize.y;
  } else if (!graph && sheet.document) {
    // A table is as wide as its widest line and as high as its rows.
    wxBitmap probe(1, 1, 24);
    wxMemoryDC dc(probe);
    const wxSize size = ScoreTablePictureSize(dc, sheet);
    width = size.x;
    height = size.y;
  }
  m_picture = wxBitmap(width, height, 24);
  {
    wxMemoryDC dc(m_picture);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (graph) {
      DrawScoreSheetPage(dc, wxRect(0, 0, width, height), sheet, 0);
    } else {
      DrawScoreTablePicture(dc, sheet);
    }
  }
  const wxRect screen = wxDisplay(0u).GetClientArea();
  wxSize shown(width, height);
  if (shown.x > screen.width - kScreenMargin || shown.y > screen.height - kScreenMargin) {
    m_wholeVisible = false;
    shown.x = std::min(shown.x, screen.width - kScreenMargin);
    shown.y = std::min(shown.y, screen.height - kScreenMargin);
  }
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* scroll = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, shown);
  scroll->SetScrollRate(10, 10);
  auto* inner = new wxBoxSizer(wxVERTICAL);
  inner->Add(new wxStaticBitmap(scroll, wxID_ANY, m_picture));
  scroll->SetSizer(inner);
  scroll->FitInside();
  top->Add(scroll, 1, wxEXPAND | wxALL, 6);
  // A table larger than the screen scrolls; the whole table is saved, not only its visible part.
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  m_ok = new wxButton(this, wxID_ANY, print ? "Print" : "Save");
  m_ok->Enable(m_picture.IsOk());
  buttons->Add(m_ok, 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Close"));
  top->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 6);
  SetSizerAndFit(top);
  // Over the score dialog, whole on the screen with its title bar.
  CentreOnParent();
  KeepWholeOnScreen(this);
  m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (m_print) {
      PrintScoreSheet(this, m_sheet);  // the dialog stays open
    } else if (SavePicture()) {
      EndModal(wxID_OK);
    }
  });
}

bool CDlgScoreList::SavePicture() {
  if (m_path.empty() || !m_picture.IsOk()) return false;
  const bool png = m_path.size() > 4 && m_path.compare(m_path.size() - 4, 4, ".png") == 0;
  struct stat st {};
  const bool existed = ::stat(m_path.c_str(), &st) == 0;
  // Made in memory, then written beside the target and put in place whole
  // (an exported picture may be a shared folder's file of another account).
  wxMemoryOutputStream encoded;
  int err = 0;
  std::string error;
  bool ok = m_picture.ConvertToImage().SaveFile(encoded, png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_BMP);
  if (ok) {
    std::vector<char> bytes(encoded.GetLength());
    encoded.CopyTo(bytes.data(), bytes.size());
    ok = WriteFileAtomically(m_path, bytes.data(), bytes.size(), &error, &err, true);
  }
  if (!ok) {
    ShowPrompt(FileNotWrittenText(m_path, err, error, existed), "Qel", kPromptOk | kPromptIconStop);
    return false;
  }
  return true;
}

}  // namespace qel
