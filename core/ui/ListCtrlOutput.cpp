// The list taken out of its window: its picture, the bitmap and text files
// and the copy of another list (CListCtrlQel's output operations).
#include <wx/dcmemory.h>
#include <wx/imaglist.h>

#include <cstdio>

#include "common/TextOrEmpty.h"
#include "common/ui/WxText.h"
#include "core/lists/ListOutput.h"
#include "core/ui/ListCtrlQel.h"

namespace qel {

namespace {

// Fixed colours, so a picture looks the same whatever the system theme.
const wxColour kPictureBackground(255, 255, 255);
const wxColour kHeaderBackground(236, 236, 236);
const wxColour kGridLine(200, 200, 200);
const wxColour kSelectedBackground(204, 224, 255);
constexpr int kCellPadding = 4;
constexpr int kCheckBoxSize = 12;
constexpr int kIconSize = 16;

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

}  // namespace

// With rows, the height of row 0 as the control lays it out; with none, an estimate of at least
// one line plus padding, or 18 pixels for the icon.
int CListCtrlQel::PictureRowHeight() const {
  wxRect rect;
  if (GetItemCount() > 0 && GetItemRect(0, rect)) return rect.height;
  return std::max(GetCharHeight() + 2 * kCellPadding, kIconSize + 2);
}

int CListCtrlQel::PictureHeaderHeight() const { return GetCharHeight() + 2 * kCellPadding; }

// The full table size: all column widths side by side, and the header plus every row stacked,
// whether in view or not.
wxSize CListCtrlQel::PictureExtent() const {
  int width = 0;
  for (int c = 0; c < GetColumnCount(); ++c) width += GetColumnWidth(c);
  return wxSize(width, PictureHeaderHeight() + GetItemCount() * PictureRowHeight());
}

wxRect CListCtrlQel::GetCaptureRect(const CCaptureMargins& margins, bool wholeExtent) const {
  const wxSize client = GetClientSize();
  const wxSize extent = PictureExtent();
  const CCaptureSize size = GetCaptureSize(client.GetWidth(), client.GetHeight(), extent.GetWidth(), extent.GetHeight(),
                                           wholeExtent, margins);
  // The rectangle always starts at 0, 0; margins only enlarge it, and the picture is drawn inside
  // at the left and top margin.
  return wxRect(0, 0, size.width, size.height);
}

void CListCtrlQel::DrawPicture(wxDC& dc, const wxPoint& origin, bool wholeExtent) const {
  const int rowHeight = PictureRowHeight();
  const int headerHeight = PictureHeaderHeight();
  const wxSize client = GetClientSize();
  const wxSize extent = PictureExtent();
  // With wholeExtent the picture covers the larger of the window and the full table; otherwise it
  // covers only the client area.
  const int width = wholeExtent ? std::max(client.GetWidth(), extent.GetWidth()) : client.GetWidth();
  const int height = wholeExtent ? std::max(client.GetHeight(), extent.GetHeight()) : client.GetHeight();
  dc.SetFont(GetFont());
  dc.SetTextForeground(*wxBLACK);
  dc.SetPen(wxPen(kGridLine));
  dc.SetBrush(wxBrush(kPictureBackground));
  dc.DrawRectangle(origin.x, origin.y, width, height);
  // Everything after this is clipped to the picture, so wide columns cannot draw past its edge.
  wxDCClipper clip(dc, wxRect(origin, wxSize(width, height)));

  // The header.
  int x = origin.x;
  dc.SetBrush(wxBrush(kHeaderBackground));
  for (int c = 0; c < GetColumnCount(); ++c) {
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    GetColumn(c, column);
    const int columnWidth = GetColumnWidth(c);
    dc.DrawRectangle(x, origin.y, columnWidth, headerHeight);
    // Each heading cell is clipped on its own, so a long caption is cut at its column's edge.
    wxDCClipper cell(dc, wxRect(x, origin.y, columnWidth, headerHeight));
    dc.DrawText(column.GetText(), x + kCellPadding, origin.y + kCellPadding);
    x += columnWidth;
  }

  // The rows: those in view, or all of them.
  const int first = wholeExtent ? 0 : static_cast<int>(GetTopItem());
  // One row more than a page, so that a row only partly in view at the bottom still appears.
  const int last = wholeExtent ? GetItemCount() : std::min(GetItemCount(), first + GetCountPerPage() + 1);
  wxImageList* icons = GetImageList(wxIMAGE_LIST_SMALL);
  for (int row = first; row < last; ++row) {
    // Rows are placed from the first drawn row, not from row 0, so a scrolled list starts right
    // under the header.
    const int y = origin.y + headerHeight + (row - first) * rowHeight;
    const bool selected = GetItemState(row, wxLIST_STATE_SELECTED) != 0;
    dc.SetBrush(wxBrush(selected ? kSelectedBackground : kPictureBackground));
    x = origin.x;
    for (int c = 0; c < GetColumnCount(); ++c) {
      const int columnWidth = GetColumnWidth(c);
      // One pixel taller than the row, so the bottom grid line overlaps the next row's top line.
      dc.DrawRectangle(x, y, columnWidth, rowHeight + 1);
      wxDCClipper cell(dc, wxRect(x, y, columnWidth, rowHeight));
      int textX = x + kCellPadding;
      if (c == 0) {
        // Rows with check state 0 get no box; the stored state comes from m_rows, not from the
        // control.
        if (m_checkBoxes && static_cast<size_t>(row) < m_rows.size() && m_rows[row].check != 0) {
          const int boxY = y + (rowHeight - kCheckBoxSize) / 2;
          dc.SetBrush(*wxWHITE_BRUSH);
          dc.SetPen(*wxBLACK_PEN);
          dc.DrawRectangle(textX, boxY, kCheckBoxSize, kCheckBoxSize);
          // States 2 and 4 are the ticked ones; the tick is two line segments meeting near the
          // box's lower middle.
          if (m_rows[row].check == 2 || m_rows[row].check == 4) {
            dc.DrawLine(textX + 2, boxY + kCheckBoxSize / 2, textX + kCheckBoxSize / 2 - 1, boxY + kCheckBoxSize - 3);
            dc.DrawLine(textX + kCheckBoxSize / 2 - 1, boxY + kCheckBoxSize - 3, textX + kCheckBoxSize - 2, boxY + 2);
          }
          // The grid pen comes back for the following cells, as the box needed a black pen.
          dc.SetPen(wxPen(kGridLine));
          textX += kCheckBoxSize + kCellPadding;
        }
        const int image = GetRowImage(row);
        // Image numbers outside the list are skipped, so a row with -1 or a stale number simply
        // has no icon.
        if (icons && image >= 0 && image < icons->GetImageCount()) {
          icons->Draw(image, dc, textX, y + (rowHeight - kIconSize) / 2, wxIMAGELIST_DRAW_TRANSPARENT);
          textX += kIconSize + kCellPadding;
        }
      }
      const wxString text = GetItemText(row, c);
      wxListItem column;
      column.SetMask(wxLIST_MASK_FORMAT);
      GetColumn(c, column);
      const int textWidth = dc.GetTextExtent(text).GetWidth();
      // Right-aligned text ends one padding from the right edge but never starts left of the icon
      // or box; in a column 100 wide at x = 0, 30 pixels of text starts at 66.
      if (column.GetAlign() == wxLIST_FORMAT_RIGHT) textX = std::max(textX, x + columnWidth - kCellPadding - textWidth);
      dc.DrawText(text, textX, y + (rowHeight - dc.GetCharHeight()) / 2);
      x += columnWidth;
    }
  }
}

bool CListCtrlQel::CaptureToBitmap(wxMemoryDC& dc, wxBitmap& bitmap, wxRect* rect, const CCaptureMargins& margins,
                                   bool wholeExtent) const {
  const wxRect capture = GetCaptureRect(margins, wholeExtent);
  // The rectangle is reported even when the capture then fails.
  if (rect) *rect = capture;
  if (capture.width <= 0 || capture.height <= 0) return false;
  // A 24-bit bitmap has no alpha, so the white clear below is the picture's background.
  if (!bitmap.Create(capture.width, capture.height, 24)) return false;
  dc.SelectObject(bitmap);
  if (!dc.IsOk()) return false;
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  DrawPicture(dc, wxPoint(margins.left, margins.top), wholeExtent);
  // Margins are drawn last, over the cleared area around the table.
  DrawPictureMargins(dc, capture, margins);
  return true;
}

void CListCtrlQel::DrawPictureMargins(wxDC&, const wxRect&, const CCaptureMargins&) const {}

bool SavePictureFile(const std::string& path, const wxBitmap& picture) {
  if (!picture.IsOk()) return false;
  const wxImage image = picture.ConvertToImage();
  if (!image.IsOk()) return false;
  // The image's data is its plain RGB bytes; an empty result from the encoder counts as failure.
  const std::vector<uint8_t> file = EncodeBitmapFile(image.GetWidth(), image.GetHeight(), image.GetData());
  if (file.empty()) return false;
  return SaveListFile(path, std::string(file.begin(), file.end()));
}

bool CListCtrlQel::SaveAsBitmap(const std::string& path, const CCaptureMargins& margins, bool wholeExtent) const {
  wxMemoryDC dc;
  wxBitmap bitmap;
  if (!CaptureToBitmap(dc, bitmap, nullptr, margins, wholeExtent)) return false;
  // The bitmap is released from the DC first, so that what was drawn is complete in it before it
  // is converted.
  dc.SelectObject(wxNullBitmap);
  return SavePictureFile(path, bitmap);
}

bool CListCtrlQel::SaveAsText(const std::string& path, const char* head, const char* foot) const {
  // An empty path or a list without columns writes nothing and returns false.
  if (path.empty() || GetColumnCount() <= 0) return false;
  std::vector<std::string> captions;
  for (int c = 0; c < GetColumnCount(); ++c) {
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    // A column whose caption cannot be read gets an empty caption, so captions and cells stay
    // aligned by column.
    captions.push_back(GetColumn(c, column) ? Utf8(column.GetText()) : std::string());
  }
  std::vector<std::vector<std::string>> rows;
  rows.reserve(static_cast<size_t>(GetItemCount()));
  for (int row = 0; row < GetItemCount(); ++row) {
    std::vector<std::string> cells;
    for (int c = 0; c < GetColumnCount(); ++c) cells.push_back(Utf8(GetItemText(row, c)));
    rows.push_back(std::move(cells));
  }
  const std::string text = FormatListText(TextOrEmpty(head), TextOrEmpty(foot), captions, rows);
  if (text.empty()) return false;
  return SaveListFile(path, text);
}

bool CListCtrlQel::CopyRowsFrom(const CListCtrlQel& source, long only, long except) {
  std::vector<std::string> captions;
  std::vector<int> widths;
  for (int c = 0; c < source.GetColumnCount(); ++c) {
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT | wxLIST_MASK_WIDTH);
    source.GetColumn(c, column);
    captions.push_back(Utf8(column.GetText()));
    const int width = source.GetColumnWidth(c);
    // Right-aligned columns are passed as negative widths, which SetColumnsFromArrays turns back
    // into right alignment.
    widths.push_back(column.GetAlign() == wxLIST_FORMAT_RIGHT ? -width : width);
  }
  // This clears this list's rows and columns and leaves it without check boxes.
  SetColumnsFromArrays(captions, widths, false);
  CListRows rows;
  for (int row = 0; row < source.GetItemCount(); ++row) {
    // Virtual rows have no item data, so for a virtual source every row counts as 0: a non-zero
    // only then copies nothing.
    const long data = source.HasVirtualRows() ? 0 : static_cast<long>(source.GetItemData(row));
    // For example, only = 5 keeps the rows whose data is 5, and except = 5 drops them; 0 turns
    // either filter off.
    if (only != 0 && data != only) continue;
    if (except != 0 && data == except) continue;
    CListRow copy;
    copy.key = source.GetKey(row);
    copy.image = source.GetRowImage(row);
    for (int c = 0; c < source.GetColumnCount(); ++c) copy.cells.push_back(Utf8(source.GetItemText(row, c)));
    rows.rows.push_back(std::move(copy));
  }
  rows.result = static_cast<int>(rows.rows.size());
  // The copy has no data source and no row selected.
  ShowRows(std::move(rows), nullptr, -1);
  // False when the source has no columns, though this list has still been emptied and refilled.
  return !captions.empty();
}

}  // namespace qel
