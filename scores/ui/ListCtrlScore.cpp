/*
 * Shows a CScoreSheet through the program's list base. ShowSheet sets the columns from the sheet's
 * columns and hands over its rows. After that the list asks back per item through the OnGetItem
 * overrides, which read the row and its check state straight from the sheet reference. The sheet
 * must therefore outlive the list and still match the rows last shown. The first column's picture
 * joins an optional box, chosen by the row's check state, with the row's icon from the program's
 * small image list. Picture draws each distinct pair once into m_pictures and caches its index.
 * Selection and double-clicks are passed on to the Owner callbacks.
 */
#include "scores/ui/ListCtrlScore.h"

#include <wx/imaglist.h>
#include <wx/renderer.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/ui/DrawnPicture.h"
#include "core/ui/AppImageLists.h"
#include "scores/ScoreSheet.h"
#include "scores/ui/ScoreDialogIcons.h"

namespace qel {

namespace {

// The list draws a row's picture 2 pixels in; in the picture the icon
// stands 2 pixels after the box.
constexpr int kPictureLeft = 2;
constexpr int kIconGap = 2;

// The boxes in the order of the check states that have one.
int BoxOf(int check) {
  // Any other check state has no box and maps to -1, which HasBox, ShownBox and Picture read as
  // none.
  switch (check) {
    case kCheckOff:
      return static_cast<int>(RowBoxImage::kUnchecked);
    case kCheckOn:
      return static_cast<int>(RowBoxImage::kChecked);
    case kCheckNoValue:
      return static_cast<int>(RowBoxImage::kNoValue);
    default:
      return -1;
  }
}

}  // namespace

// m_box comes from the native renderer once, so the drawn boxes and BoxAt's hit area follow the
// platform's check box size.
CListCtrlScore::CListCtrlScore(wxWindow* parent, const CScoreSheet& sheet, const wxSize& size, Owner owner)
    : CListCtrlQel(parent, wxID_ANY, wxDefaultPosition, size, true),
      m_sheet(sheet),
      m_owner(std::move(owner)),
      m_box(wxRendererNative::Get().GetCheckBoxSize(this)) {
  // The shared attribute that OnGetItemAttr returns for rows without a value.
  m_noValue.SetTextColour(*wxLIGHT_GREY);
}

// SetImageList does not take ownership, so the list is detached before m_pictures is destroyed
// with this object.
CListCtrlScore::~CListCtrlScore() { SetImageList(nullptr, wxIMAGE_LIST_SMALL); }

void CListCtrlScore::ShowSheet(bool boxes) {
  std::vector<std::string> captions;
  std::vector<int> widths;
  for (const ScoreColumn& column : m_sheet.Columns()) {
    captions.push_back(column.heading);
    // A right-aligned column's width is passed negated.
    widths.push_back(column.right ? -kDefaultColumnWidth : kDefaultColumnWidth);
  }
  SetColumnsFromArrays(captions, widths, false);
  // One row selected at a time: it is the current variable.
  SetWindowStyleFlag(GetWindowStyleFlag() | wxLC_SINGLE_SEL);
  m_boxesShown = boxes;
  // The pictures as wide as this view's rows need them: the box when
  // shown, the icon when the program's icons exist.
  m_pictureIndex.clear();
  m_pictureSize = wxSize(ImageWidth(), std::max(m_box.y, kSmallIconSize));
  // With no box shown and no program icons the width is 0, no image list exists, and Picture
  // returns -1 for every row.
  m_pictures = m_pictureSize.x > 0 ? std::make_unique<wxImageList>(m_pictureSize.x, m_pictureSize.y, false) : nullptr;
  SetImageList(m_pictures.get(), wxIMAGE_LIST_SMALL);
  CListRows rows;
  rows.rows.reserve(m_sheet.Rows().size());
  for (const ScoreRow& row : m_sheet.Rows()) rows.rows.push_back({std::to_string(row.key), row.image, row.cells});
  rows.result = static_cast<int>(rows.rows.size());
  ShowRows(std::move(rows), &m_sheet, -1);
}

int CListCtrlScore::ImageWidth() const {
  int width = m_boxesShown ? m_box.x : 0;
  // For example, with a 13-pixel box shown and icons present the width is 13 + 2 + kSmallIconSize;
  // without the box the gap is dropped too.
  if (GetAppSmallImageList()) width += (width > 0 ? kIconGap : 0) + kSmallIconSize;
  return width;
}

const ScoreRow* CListCtrlScore::Row(long item) const {
  const auto& rows = m_sheet.Rows();
  // An index outside the sheet's rows gives null, which every caller treats as no box, unchecked
  // and no attribute.
  return item >= 0 && static_cast<size_t>(item) < rows.size() ? &rows[static_cast<size_t>(item)] : nullptr;
}

int CListCtrlScore::ShownBox(long item) const {
  const ScoreRow* row = Row(item);
  return m_boxesShown && row ? BoxOf(row->check) : -1;
}

int CListCtrlScore::RowIcon(long item) const {
  wxImageList* icons = GetAppSmallImageList();
  const int icon = GetRowImage(static_cast<int>(item));
  // An icon index outside the program's image list is shown as none.
  return icons && icon >= 0 && icon < icons->GetImageCount() ? icon : -1;
}

bool CListCtrlScore::HasBox(long item) const { return ShownBox(item) >= 0; }

long CListCtrlScore::BoxAt(const wxPoint& point) {
  int flags = 0;
  const long item = HitTest(point, flags);
  wxRect bounds;
  if (item < 0 || !HasBox(item) || !GetItemRect(item, bounds, wxLIST_RECT_BOUNDS)) return -1;
  // The box area runs from the row's left edge over kPictureLeft + box width + kPictureLeft: with
  // a 13-pixel box, x from bounds.x up to bounds.x + 16.
  const bool inside = point.x >= bounds.x && point.x < bounds.x + kPictureLeft + m_box.x + kPictureLeft;
  return inside ? item : -1;
}

bool CListCtrlScore::IsItemChecked(long item) const { return OnGetItemIsChecked(item); }

int CListCtrlScore::Picture(int box, int icon) const {
  // Pictures are made lazily from const list callbacks, which is why the cache and image list are
  // mutable.
  if (!m_pictures || (box < 0 && icon < 0)) return -1;
  const auto key = std::make_pair(box, icon);
  const auto found = m_pictureIndex.find(key);
  if (found != m_pictureIndex.end()) return found->second;
  const int height = m_pictureSize.y;
  wxBitmap boxPicture;
  if (box >= 0) boxPicture = RowBox(static_cast<RowBoxImage>(box), m_box);
  wxBitmap iconPicture;
  if (icon >= 0) iconPicture = GetAppSmallImageList()->GetBitmap(icon);
  // The icon follows the box and the gap only while boxes are shown; otherwise it starts at 0.
  const int iconX = m_boxesShown ? m_box.x + kIconGap : 0;
  const wxBitmap picture = qel::DrawPicture(m_pictureSize.x, height, [&](wxGraphicsContext& gc) {
    // The picture is as tall as the larger of box and icon, so the smaller one is centred
    // vertically.
    if (boxPicture.IsOk()) gc.DrawBitmap(boxPicture, 0, (height - m_box.y) / 2.0, m_box.x, m_box.y);
    if (iconPicture.IsOk()) {
      gc.DrawBitmap(iconPicture, iconX, (height - kSmallIconSize) / 2.0, kSmallIconSize, kSmallIconSize);
    }
  });
  const int index = m_pictures->Add(picture);
  m_pictureIndex[key] = index;
  return index;
}

void CListCtrlScore::OnRowSelected(int row) {
  if (m_owner.rowSelected) m_owner.rowSelected(row);
}

void CListCtrlScore::OnRowDblClk(int row) {
  if (m_owner.rowDoubleClicked) m_owner.rowDoubleClicked(row);
}

int CListCtrlScore::OnGetItemColumnImage(long item, long column) const {
  if (column != 0) return -1;
  return Picture(ShownBox(item), RowIcon(item));
}

bool CListCtrlScore::OnGetItemIsChecked(long item) const {
  const ScoreRow* row = Row(item);
  // Rows report checked only while boxes are shown.
  return m_boxesShown && row && row->check == kCheckOn;
}

wxItemAttr* CListCtrlScore::OnGetItemAttr(long item) const {
  const ScoreRow* row = Row(item);
  return row && row->check == kCheckNoValue ? &m_noValue : nullptr;
}

}  // namespace qel
