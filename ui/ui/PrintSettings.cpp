#include "ui/ui/PrintSettings.h"

#include <wx/dc.h>
#include <wx/fontdlg.h>
#include <wx/generic/prntdlgg.h>
#include <wx/paper.h>
#include <wx/printdlg.h>
#include <wx/textctrl.h>

#include <cmath>
#include <cstdlib>

#include "common/Prompt.h"
#include "common/ui/WxText.h"
#include "core/settings/QelSettings.h"

namespace qel {

namespace {
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr int kTenthsPerMm = 10;
constexpr int kHundredthsPerMm = 100;
constexpr int kOrientationPortrait = 1;
constexpr int kOrientationLandscape = 2;

// The page set-up with the paper, its orientation, the printer and the
// margins (the desktop's own set-up has no margins). OK takes the margins
// only when each is a whole number of millimetres and they leave room on
// the paper; else it tells why and the dialog stays.
class CPageSetupDialog final : public wxGenericPageSetupDialog {
 public:
  CPageSetupDialog(wxWindow* parent, wxPageSetupDialogData* data) : wxGenericPageSetupDialog(parent, data) {}

  bool TransferDataFromWindow() override {
    if (!wxGenericPageSetupDialog::TransferDataFromWindow()) return false;
    const wxTextCtrl* fields[] = {m_marginLeftText, m_marginTopText, m_marginRightText, m_marginBottomText};
    std::string typed[4];
    for (int i = 0; i < 4; ++i) {
      if (!fields[i]) return true;
      typed[i] = fields[i]->GetValue().utf8_string();
    }
    // The paper as it lies.
    wxSize paper = m_pageData.GetPaperSize();
    if (m_pageData.GetPrintData().GetOrientation() == wxLANDSCAPE) paper = wxSize(paper.y, paper.x);
    const PageMarginsCheck check = CheckPageMargins(typed, paper.x, paper.y);
    if (!check.problem.empty()) {
      ShowPrompt(check.problem, "Page Setup", kPromptOk | kPromptIconStop);
      return false;
    }
    return true;
  }
};

}  // namespace

double CPrintSettings::PointsFromHeight(int height) {
  const double mm = std::abs(height == 0 ? kDefaultFontHeight : height) / static_cast<double>(kTenthsPerMm);
  return mm * kPointsPerMm;
}

int CPrintSettings::HeightFromPoints(double points) {
  return -static_cast<int>(std::lround(points / kPointsPerMm * kTenthsPerMm));
}

CPrintSettings::CPrintSettings(CQelSettings* store, wxPrintData* printer) : m_store(store), m_printer(printer) {
  QelReportSettings stored;
  if (store) stored = store->LoadReportSettings();
  m_fontFace = stored.font;
  m_fontHeight = stored.fontSize;
  m_margins = stored.margins;
  BuildFonts();
  // The program's printer prints in the stored orientation, on its own
  // paper (A4 when it names none).
  if (m_printer) m_printData = *m_printer;
  if (m_printData.GetPaperId() == wxPAPER_NONE && m_printData.GetPaperSize().x <= 0) m_printData.SetPaperId(wxPAPER_A4);
  m_printData.SetOrientation(m_margins.orientation == kOrientationLandscape ? wxLANDSCAPE : wxPORTRAIT);
  TakePaper(m_printData, wxSize());
  if (m_printer) *m_printer = m_printData;
}

void CPrintSettings::TakePaper(const wxPrintData& data, const wxSize& sizeMm) {
  wxSize tenths;
  if (const wxPrintPaperType* paper =
          wxThePrintPaperDatabase ? wxThePrintPaperDatabase->FindPaperType(data.GetPaperId()) : nullptr) {
    tenths = paper->GetSize();
  } else if (data.GetPaperSize().x > 0 && data.GetPaperSize().y > 0) {
    tenths = data.GetPaperSize() * kTenthsPerMm;
  } else if (sizeMm.x > 0 && sizeMm.y > 0) {
    tenths = sizeMm * kTenthsPerMm;
  }
  if (tenths.x <= 0 || tenths.y <= 0) return;
  m_paperWidth = tenths.x;
  m_paperLength = tenths.y;
}

wxColour CPrintSettings::ShadeColour() const {
  return wxColour((kShadeColour >> 16) & 0xFF, (kShadeColour >> 8) & 0xFF, kShadeColour & 0xFF);
}

void CPrintSettings::BuildFonts() {
  wxFontInfo info(PointsFromHeight(m_fontHeight));
  info.FaceName(ToWx(m_fontFace));
  m_normalFont = wxFont(info);
  if (!m_normalFont.IsOk())
    m_normalFont = wxFont(wxFontInfo(PointsFromHeight(m_fontHeight)).Family(wxFONTFAMILY_SWISS));
  m_boldFont = m_normalFont;
  m_boldFont.SetNumericWeight(kBoldWeight);
}

bool CPrintSettings::FontSetup(wxWindow* parent) {
  wxFontData data;
  data.SetInitialFont(m_normalFont);
  wxFontDialog dialog(parent, data);
  if (dialog.ShowModal() != wxID_OK) return false;
  const wxFont chosen = dialog.GetFontData().GetChosenFont();
  if (!chosen.IsOk()) return true;
  // The size the dialog opened with, given back, keeps the stored height.
  const double points = chosen.GetFractionalPointSize();
  TakeFont(chosen.GetFaceName().utf8_string(),
           IsSizeOfHeight(points, m_fontHeight) ? m_fontHeight : HeightFromPoints(points));
  return true;
}

bool CPrintSettings::IsSizeOfHeight(double points, int height) {
  // The toolkit's font dialog shows a size to the hundredth of a point
  // but gives it back in whole points: 4 mm (11.34 points) comes back as
  // 11, which is 3.9 mm.
  constexpr double kShownPrecision = 0.005;
  const double stored = PointsFromHeight(height);
  return std::abs(points - stored) < kShownPrecision || (points == std::round(points) && points == std::round(stored));
}

void CPrintSettings::ApplyFont(const wxFont& font) {
  if (!font.IsOk()) return;
  TakeFont(font.GetFaceName().utf8_string(), HeightFromPoints(font.GetFractionalPointSize()));
}

void CPrintSettings::TakeFont(const std::string& face, int height) {
  m_fontFace = face;
  m_fontHeight = height;
  BuildFonts();
  if (m_store) m_store->SaveReportFont(m_fontFace, m_fontHeight);
}

bool CPrintSettings::PageSetup(wxWindow* parent) {
  wxPageSetupDialogData data(m_printer ? *m_printer : m_printData);
  data.SetPaperSize(wxSize(m_paperWidth / kTenthsPerMm, m_paperLength / kTenthsPerMm));
  data.SetMarginTopLeft(wxPoint(m_margins.left / kHundredthsPerMm, m_margins.top / kHundredthsPerMm));
  data.SetMarginBottomRight(wxPoint(m_margins.right / kHundredthsPerMm, m_margins.bottom / kHundredthsPerMm));
  CPageSetupDialog dialog(parent, &data);
  if (dialog.ShowModal() != wxID_OK) return false;
  ApplyPageSetup(dialog.GetPageSetupDialogData());
  return true;
}

void CPrintSettings::ApplyPageSetup(const wxPageSetupDialogData& data) {
  // The paper the dialog chose by name, else its size.
  TakePaper(data.GetPrintData(), data.GetPaperSize());
  m_margins.left = data.GetMarginTopLeft().x * kHundredthsPerMm;
  m_margins.top = data.GetMarginTopLeft().y * kHundredthsPerMm;
  m_margins.right = data.GetMarginBottomRight().x * kHundredthsPerMm;
  m_margins.bottom = data.GetMarginBottomRight().y * kHundredthsPerMm;
  m_printData = data.GetPrintData();
  if (m_printData.GetPaperId() == wxPAPER_NONE) {
    m_printData.SetPaperSize(wxSize(m_paperWidth / kTenthsPerMm, m_paperLength / kTenthsPerMm));
  }
  m_margins.orientation = m_printData.GetOrientation() == wxLANDSCAPE ? kOrientationLandscape : kOrientationPortrait;
  if (m_store) m_store->SaveReportMargins(m_margins);
  // Printing and the print preview use the printer, paper and orientation chosen.
  if (m_printer) *m_printer = m_printData;
}

void CPrintSettings::DrawCellText(wxDC& dc, const std::string& text, const ReportRect& cell, unsigned verticalFlags,
                                  unsigned horizontalFlags) const {
  if (verticalFlags & kCellShade) {
    dc.SetBrush(wxBrush(ShadeColour()));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(cell.left, cell.top, cell.Width(), cell.Height());
  }
  if (!(verticalFlags & kCellDrawText) || text.empty()) return;
  const wxString shown = ToWx(text);
  wxCoord width = 0, height = 0;
  dc.GetTextExtent(shown, &width, &height);
  const ReportPoint at = PlaceCellText(cell, width, height, verticalFlags, horizontalFlags);
  dc.DrawText(shown, at.x, at.y);
}

}  // namespace qel
