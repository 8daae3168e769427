/*
 * Extends the toolkit's report list into a list that keeps its own row state next to the control:
 * m_shown holds the rows' texts, m_rows each row's check state and image, and m_keyList the row
 * keys and count. Rows come either all at once from ShowRows, served on request through the
 * OnGetItem callbacks when the list is virtual, or one by one through InsertRow. Toolkit
 * selection, check and activation events are turned into notify codes sent or posted to the owner
 * window, after hooks a subclass can fill. m_ownChanges marks changes the list makes itself, so
 * their events are ignored. SetColumnsFromArrays empties the list, so columns must be set before
 * rows are shown.
 */
#include "core/ui/ListCtrlQel.h"

#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>

#include "common/TextOrEmpty.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WxText.h"
#include "core/ui/AppImageLists.h"

namespace qel {

namespace {

// Base codes for each event, in the order of the event indexes; SetListKind adds the kind to five
// of them.
constexpr int32_t kBaseEventCodes[CListCtrlQel::kEventCount] = {300, 310, 320, 350, 360, 330, 340};

// Check states come in pairs: 1 and 2, and 3 and 4, with 2 and 4 the ticked ones; 0 means no box.
bool Ticked(int image) { return image == 2 || image == 4; }

// The room the toolkit's list keeps above and below a row's text or icon
// (its rule included), and below its heading.
constexpr int kRowRoom = 6;
constexpr int kHeadingRoom = 1;

}  // namespace

CListCtrlQel::CListCtrlQel() {
  std::copy(std::begin(kBaseEventCodes), std::end(kBaseEventCodes), m_eventCodes);
  ResetRows();
}

CListCtrlQel::CListCtrlQel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, bool virtualRows)
    : CListCtrlQel() {
  Create(parent, id, pos, size, virtualRows);
}

// The qualified call runs this class's own reset.
CListCtrlQel::~CListCtrlQel() { CListCtrlQel::ResetRows(); }

bool CListCtrlQel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, bool virtualRows) {
  m_virtual = virtualRows;
  const long style = wxLC_REPORT | wxLC_HRULES | wxLC_VRULES | (virtualRows ? wxLC_VIRTUAL : 0);
  if (!wxListCtrl::Create(parent, id, pos, size, style)) return false;
  BindEvents();
  return true;
}

int CListCtrlQel::HeightForRows(int rows) const {
  // For example, with a 15-pixel font and 10 rows each row takes 16 + 6 = 22 pixels, 220 in all,
  // before the heading and border.
  const int row = std::max(GetCharHeight(), kSmallIconSize) + kRowRoom;
  // The renderer wants a non-const window, though it only measures.
  auto* self = const_cast<CListCtrlQel*>(this);
  const int heading = wxRendererNative::Get().GetHeaderButtonHeight(self) + kHeadingRoom;
  // The border is what the window has beyond its client area; it is never taken as negative.
  const int border = GetSize().y - GetClientSize().y;
  return heading + rows * row + std::max(0, border);
}

void CListCtrlQel::BindEvents() {
  // Handled here and not passed on: the owner hears of them as notify codes.
  Bind(wxEVT_LIST_ITEM_CHECKED, &CListCtrlQel::OnPlatformChecked, this);
  Bind(wxEVT_LIST_ITEM_UNCHECKED, &CListCtrlQel::OnPlatformChecked, this);
  Bind(wxEVT_LIST_ITEM_SELECTED, &CListCtrlQel::OnPlatformSelected, this);
  Bind(wxEVT_LIST_ITEM_DESELECTED, &CListCtrlQel::OnPlatformDeselected, this);
  Bind(wxEVT_LIST_ITEM_ACTIVATED, &CListCtrlQel::OnPlatformActivated, this);
}

// ---- rows and keys ----------------------------------------------------------------

void CListCtrlQel::ResetRows() {
  m_keyList.m_dataSource = nullptr;
  m_keyList.m_keys.clear();
  m_keyList.m_rowCount = 0;
  m_keyList.m_currentKey.clear();
  // -1 means no scroll bars are known; AutoSizeColumns sets the real value.
  m_scrollBars = -1;
  m_shown = CListRows();
}

void CListCtrlQel::SetListKind(int kind) {
  // kEventCheckChanging and kEventCheckChanged are not changed here and keep their base codes.
  m_eventCodes[kEventDblClk] = 300 + kind;
  m_eventCodes[kEventDeselected] = 310 + kind;
  m_eventCodes[kEventSelected] = 320 + kind;
  m_eventCodes[kEventUnchecked] = 330 + kind;
  m_eventCodes[kEventChecked] = 340 + kind;
}

void CListCtrlQel::UpdateRow(int row, int columns) {
  if (!ValidRow(row)) return;
  // Rows from ShowRows take their texts from m_shown; rows inserted later by key only get the key
  // in column 1.
  if (static_cast<size_t>(row) < m_shown.rows.size()) {
    if (m_virtual) {
      RefreshItem(row);
      return;
    }
    // Column 0 only, or every column.
    const std::vector<std::string>& cells = m_shown.rows[static_cast<size_t>(row)].cells;
    // A columns value of 0 updates column 0 only; any other value updates every column that has a
    // cell.
    const size_t last = std::min<size_t>(cells.size(), columns != 0 ? static_cast<size_t>(GetColumnCount()) : 1);
    for (size_t c = 0; c < last; ++c) SetItem(row, static_cast<int>(c), ToWx(cells[c]));
    return;
  }
  if (columns != 0 && GetColumnCount() > 1) SetItem(row, 1, ToWx(GetKey(row)));
}

// The old rows are always cleared first, so a negative result leaves the list empty and returns
// -1.
int CListCtrlQel::ShowRows(CListRows rows, const void* source, int rowToSelect) {
  DeleteAllRows();
  if (rows.result < 0) return -1;
  m_keyList.m_dataSource = source;
  m_shown = std::move(rows);
  m_keyList.m_keys.reserve(m_shown.rows.size());
  for (const CListRow& row : m_shown.rows) m_keyList.m_keys.push_back(row.key);
  const int count = static_cast<int>(m_shown.rows.size());
  // accountedRows, when not negative, sets how many rows count for events and deletion, rather
  // than all the rows shown.
  m_keyList.m_rowCount = static_cast<uint32_t>(m_shown.accountedRows >= 0 ? m_shown.accountedRows : count);
  if (m_virtual) {
    m_rows.clear();
    m_rows.reserve(m_shown.rows.size());
    for (const CListRow& row : m_shown.rows)
      m_rows.push_back(RowState{static_cast<uint8_t>(m_checkBoxes ? 1 : 0), row.image});
    SetItemCount(count);
    Refresh();
  } else {
    Freeze();
    // Keys are already stored above, so rows are inserted without one; Freeze and Thaw keep the
    // control from repainting on each insert.
    for (int i = 0; i < count; ++i) InsertRowWithImage(i, nullptr, m_shown.rows[static_cast<size_t>(i)].image, false);
    Thaw();
  }
  if (rowToSelect >= 0) SelectRow(rowToSelect);
  // Column widths are fitted after the rows are in, so they take account of the new texts.
  AutoSizeColumns();
  return count;
}

std::string CListCtrlQel::GetCellText(int row, int column) const {
  if (row < 0 || static_cast<size_t>(row) >= m_shown.rows.size() || column < 0) return std::string();
  const std::vector<std::string>& cells = m_shown.rows[static_cast<size_t>(row)].cells;
  // A missing row or cell gives an empty text rather than failing.
  return static_cast<size_t>(column) < cells.size() ? cells[static_cast<size_t>(column)] : std::string();
}

bool CListCtrlQel::SetColumnTable(const std::vector<CListColumn>& columns, bool checkBoxes) {
  std::vector<std::string> captions;
  std::vector<int> widths;
  for (const CListColumn& column : columns) {
    captions.emplace_back(TextOrEmpty(column.caption));
    widths.push_back(column.width);
  }
  return SetColumnsFromArrays(captions, widths, checkBoxes);
}

wxString CListCtrlQel::OnGetItemText(long item, long column) const {
  return ToWx(GetCellText(static_cast<int>(item), static_cast<int>(column)));
}

int CListCtrlQel::OnGetItemColumnImage(long item, long column) const {
  if (column != 0 || item < 0 || static_cast<size_t>(item) >= m_rows.size()) return -1;
  return ShownImage(m_rows[static_cast<size_t>(item)].image);
}

bool CListCtrlQel::OnGetItemIsChecked(long item) const {
  return item >= 0 && static_cast<size_t>(item) < m_rows.size() && Ticked(m_rows[static_cast<size_t>(item)].check);
}

wxItemAttr* CListCtrlQel::OnGetItemAttr(long item) const {
  if (!IsRowShownGreyed(static_cast<int>(item))) return nullptr;
  // One shared attribute serves every greyed row, so the pointer stays valid after this returns.
  m_withoutCheckBox.SetTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
  return &m_withoutCheckBox;
}

bool CListCtrlQel::IsRowShownGreyed(int row) const {
  return m_checkBoxes && row >= 0 && static_cast<size_t>(row) < m_rows.size() &&
         m_rows[static_cast<size_t>(row)].check == 0;
}

bool CListCtrlQel::InsertRow(int row, const char* key, bool select) { return InsertRowWithImage(row, key, -1, select); }

bool CListCtrlQel::InsertRowWithImage(int row, const char* key, int image, bool select) {
  // Virtual rows come only from ShowRows.
  if (m_virtual) return false;
  // Non-virtual rows can be inserted only up to the accounted count and the control's own count,
  // so at most one past the end.
  if (row < 0 || static_cast<uint32_t>(row) > m_keyList.m_rowCount || row > GetItemCount()) return false;
  // The row's number is a placeholder label; UpdateRow then replaces it with the row's cells.
  const long item = InsertItem(row, wxString::Format("%d", row + 1), ShownImage(image));
  if (item < 0) return false;
  // m_rows is kept in step with the control's items, at the index the control actually used.
  m_rows.insert(m_rows.begin() + item, RowState{static_cast<uint8_t>(m_checkBoxes ? 1 : 0), image});
  if (key) {
    // A key past the end of the key list is appended, and only a keyed row raises the accounted
    // count.
    m_keyList.m_keys.insert(m_keyList.m_keys.begin() + std::min<size_t>(row, m_keyList.m_keys.size()), key);
    ++m_keyList.m_rowCount;
  }
  UpdateRow(static_cast<int>(item), kAllColumns);
  if (select) SelectRow(static_cast<int>(item));
  return true;
}

bool CListCtrlQel::DeleteRow(int row) {
  if (!InAccountedRows(row) || !ValidRow(row)) return false;
  if (m_virtual) {
    // A virtual list only shrinks its count by one; the texts move up because m_shown loses the
    // row below.
    SetItemCount(GetItemCount() - 1);
    Refresh();
  } else if (!DeleteItem(row)) {
    return false;
  }
  // The row leaves every parallel store, so later rows keep matching their state and key.
  if (static_cast<size_t>(row) < m_shown.rows.size()) m_shown.rows.erase(m_shown.rows.begin() + row);
  m_rows.erase(m_rows.begin() + row);
  if (static_cast<size_t>(row) < m_keyList.m_keys.size()) m_keyList.m_keys.erase(m_keyList.m_keys.begin() + row);
  --m_keyList.m_rowCount;
  return true;
}

void CListCtrlQel::DeleteAllRows() {
  ResetRows();
  if (m_virtual) SetItemCount(0);
  else DeleteAllItems();
  m_rows.clear();
}

void CListCtrlQel::RefreshAllRows() {
  for (int row = 0; row < GetItemCount(); ++row) UpdateRow(row, kAllColumns);
  AutoSizeColumns();
}

void CListCtrlQel::RefreshFirstColumn() {
  for (int row = 0; row < GetItemCount(); ++row) UpdateRow(row, 0);
  AutoSizeColumns();
}

int CListCtrlQel::ShownImage(int image) const {
  // Without the program's image list a row shows no icon.
  return GetImageList(wxIMAGE_LIST_SMALL) ? image : -1;
}

bool CListCtrlQel::SetRowImage(int row, int image) {
  if (!ValidRow(row) || static_cast<size_t>(row) >= m_rows.size()) return false;
  m_rows[row].image = image;
  if (m_virtual) {
    RefreshItem(row);
    return true;
  }
  return SetItemImage(row, ShownImage(image));
}

int CListCtrlQel::GetRowImage(int row) const {
  return ValidRow(row) && static_cast<size_t>(row) < m_rows.size() ? m_rows[row].image : -1;
}

// ---- selection ----------------------------------------------------------------------

int CListCtrlQel::GetSelectedRow() const {
  return static_cast<int>(GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

bool CListCtrlQel::SelectRow(int row) {
  if (!ValidRow(row)) return false;
  // The row is both selected and focused, so keyboard moves continue from it.
  return SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

bool CListCtrlQel::SelectRowByKey(const char* key) {
  const int row = m_keyList.m_keys.Find(key);
  // A key not in the list selects nothing and returns false.
  return row >= 0 && SelectRow(row);
}

bool CListCtrlQel::EnsureRowVisible(int row, bool select) {
  if (!ValidRow(row)) return false;
  EnsureVisible(row);
  if (select) SelectRow(row);
  return true;
}

bool CListCtrlQel::EnsureRowVisibleByKey(const char* key, bool select) {
  return EnsureRowVisible(m_keyList.m_keys.Find(key), select);
}

// ---- check boxes ----------------------------------------------------------------------

int CListCtrlQel::GetCheckState(int row) const {
  if (!ValidRow(row) || static_cast<size_t>(row) >= m_rows.size()) return 0;
  return m_rows[row].check;
}

bool CListCtrlQel::SetCheckState(int row, int image) {
  if (!ValidRow(row)) return false;
  // Any value is wrapped into 0 to 15, so -1 becomes 15.
  ChangeCheckImage(row, ((image % 16) + 16) % 16);
  return true;
}

// Only state 2 counts as checked; a ticked row in state 4 does not.
bool CListCtrlQel::IsRowChecked(int row) const { return GetCheckState(row) == 2; }

int CListCtrlQel::CountCheckedRows() const {
  // Counts state 2 only, as IsRowChecked does.
  return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [](const RowState& r) { return r.check == 2; }));
}

bool CListCtrlQel::SetRowCheck(int row, bool checked, bool select) {
  if (!ValidRow(row)) return false;
  ChangeCheckImage(row, checked ? 2 : 1);
  if (select) SelectRow(row);
  return true;
}

bool CListCtrlQel::SetRowCheckByKey(const char* key, bool checked, bool select) {
  return SetRowCheck(m_keyList.m_keys.Find(key), checked, select);
}

// Returns false when the asked-for state was not taken, including when a corrected state was set
// instead.
bool CListCtrlQel::ChangeCheckImage(int row, int image) {
  if (static_cast<size_t>(row) >= m_rows.size()) return false;
  const int old = m_rows[row].check;
  // Rows the list does not account for change without a word.
  if (!InAccountedRows(row)) {
    m_rows[row].check = static_cast<uint8_t>(image);
    ShowCheckImage(row);
    return true;
  }
  if (old != image) {
    // Each pair toggles within itself.
    if (old == 2 && image == 3) {
      ChangeCheckImage(row, 1);
      return false;
    }
    // From 3 only a move to 4 is allowed; anything else leaves the row as it was.
    if (old == 3 && image != 4) return false;
    if (old == 4 && image == 1) {
      ChangeCheckImage(row, 3);
      return false;
    }
  }
  // Any move to a state with a box needs the owner's consent; on refusal the control is redrawn
  // from the unchanged state.
  if (image > 0 && !OwnerAllowsChange(row)) {
    ShowCheckImage(row);
    return false;
  }
  m_rows[row].check = static_cast<uint8_t>(image);
  ShowCheckImage(row);
  // Events go out only when a row moves between two different states that both have boxes: the
  // hook, then the general change code, then the unchecked or checked code for states 1 and 2.
  if (old != 0 && image != 0 && old != image) {
    OnCheckChanged(row);
    Post(kEventCheckChanged, row);
    if (image == 1) Post(kEventUnchecked, row);
    if (image == 2) Post(kEventChecked, row);
  }
  return true;
}

bool CListCtrlQel::OwnerAllowsChange(int row) {
  OnCheckChanging(row);
  // The owner allows the change by answering 0; any other answer refuses it.
  return qel::SendNotify(m_keyList.m_ownerWindow, m_eventCodes[kEventCheckChanging], row) == 0;
}

void CListCtrlQel::ShowCheckImage(int row) {
  // Nothing is drawn unless the list and the control both have check boxes.
  if (!m_checkBoxes || !HasCheckBoxes() || !ValidRow(row)) return;
  if (m_virtual) {
    RefreshItem(row);  // the control reads the image and the row's colour back
    return;
  }
  // A row's colour once set stays until another is set: the list's own again.
  const wxColour text = IsRowShownGreyed(row) ? wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT) : GetTextColour();
  // A colour is written only when it differs and the row is greyed or already carries a colour of
  // its own, so rows never coloured keep the list's default.
  if (GetItemTextColour(row) != text && (IsRowShownGreyed(row) || GetItemTextColour(row).IsOk())) {
    SetItemTextColour(row, text);
  }
  const bool ticked = Ticked(m_rows[row].check);
  if (IsItemChecked(row) == ticked) return;
  // The count marks CheckItem as the list's own change, so OnPlatformChecked ignores the event it
  // raises.
  ++m_ownChanges;
  CheckItem(row, ticked);
  --m_ownChanges;
}

void CListCtrlQel::Post(int index, int row) { qel::PostNotify(m_keyList.m_ownerWindow, m_eventCodes[index], row); }

void CListCtrlQel::OnPlatformChecked(wxListEvent& event) {
  if (m_ownChanges > 0) return;
  const int row = static_cast<int>(event.GetIndex());
  if (!ValidRow(row) || static_cast<size_t>(row) >= m_rows.size()) return;
  // A click asks for the next check image, as the box cycles through its pairs.
  const int old = m_rows[row].check;
  // The click asks for the next state: 0 to 1, 1 to 2, 2 to 3, 3 to 4, 4 to 1; ChangeCheckImage
  // then keeps each pair to itself.
  const int next = old % 4 + 1;
  ChangeCheckImage(row, next);
  // The box is redrawn from the stored state, undoing the toolkit's own toggle when the change was
  // refused.
  ShowCheckImage(row);
}

void CListCtrlQel::OnPlatformSelected(wxListEvent& event) {
  if (m_ownChanges > 0) return;
  const int row = static_cast<int>(event.GetIndex());
  if (!InAccountedRows(row)) return;
  // With check boxes the owner may refuse a selection, as it may a check change.
  if (m_checkBoxes && !OwnerAllowsChange(row)) {
    // The toolkit has selected the row already: the list takes it back.
    ++m_ownChanges;
    SetItemState(row, 0, wxLIST_STATE_SELECTED);
    --m_ownChanges;
    return;
  }
  // The current key is updated before the hook and the notice, so both can read it.
  m_keyList.m_currentKey = GetKey(row);
  OnRowSelected(row);
  Post(kEventSelected, row);
}

void CListCtrlQel::OnPlatformDeselected(wxListEvent& event) {
  if (m_ownChanges > 0) return;
  const int row = static_cast<int>(event.GetIndex());
  if (!InAccountedRows(row)) return;
  OnRowDeselected(row);
  Post(kEventDeselected, row);
}

void CListCtrlQel::OnPlatformActivated(wxListEvent& event) {
  // Activation is passed on for any index, with no row check and no m_ownChanges test.
  const int row = static_cast<int>(event.GetIndex());
  OnRowDblClk(row);
  Post(kEventDblClk, row);
}

// ---- columns ---------------------------------------------------------------------------

bool CListCtrlQel::SetColumns(const char* const* captions, const int* widths, int count, bool checkBoxes) {
  std::vector<std::string> captionArray;
  std::vector<int> widthArray;
  // If either array is null no columns are made; count must not exceed either array.
  if (captions && widths) {
    for (int i = 0; i < count; ++i) {
      captionArray.emplace_back(TextOrEmpty(captions[i]));
      widthArray.push_back(widths[i]);
    }
  }
  return SetColumnsFromArrays(captionArray, widthArray, checkBoxes);
}

bool CListCtrlQel::SetColumnsFromArrays(const std::vector<std::string>& captions, const std::vector<int>& widths,
                                        bool checkBoxes) {
  // Setting columns empties the list, so any rows must be shown again after this.
  DeleteAllRows();
  ResetRows();
  RemoveAllColumns();
  // The list may be null before the program registers it; rows then show no icons, through
  // ShownImage.
  SetImageList(qel::GetAppSmallImageList(), wxIMAGE_LIST_SMALL);
  for (size_t i = 0; i < captions.size(); ++i) {
    int width = kDefaultColumnWidth;
    wxListColumnFormat format = wxLIST_FORMAT_LEFT;
    if (i < widths.size()) {
      // A negative width means right alignment at that width; columns without a width get
      // kDefaultColumnWidth.
      width = std::abs(widths[i]);
      if (widths[i] < 0) format = wxLIST_FORMAT_RIGHT;
    }
    // The generic list right-aligns its first column directly.
    InsertColumn(static_cast<long>(i), ToWx(captions[i]), format, width);
  }
  m_checkBoxes = checkBoxes;
  EnableCheckBoxes(checkBoxes);
  // Rules are turned on and single selection off, so several rows can be selected.
  SetWindowStyleFlag((GetWindowStyleFlag() | wxLC_HRULES | wxLC_VRULES) & ~wxLC_SINGLE_SEL);
  AutoSizeColumns();
  // Always succeeds.
  return true;
}

void CListCtrlQel::AutoSizeColumns() {
  for (int c = 0; c < GetColumnCount(); ++c) {
    if (m_virtual) {
      SetColumnWidth(c, VirtualColumnWidth(c));
      continue;
    }
    // A non-virtual column takes the wider of its contents and its heading.
    SetColumnWidth(c, wxLIST_AUTOSIZE);
    const int contents = GetColumnWidth(c);
    SetColumnWidth(c, wxLIST_AUTOSIZE_USEHEADER);
    const int header = GetColumnWidth(c);
    SetColumnWidth(c, std::max(contents, header));
  }
  const bool horizontal =
      GetScrollRange(wxHORIZONTAL) > 0 && GetScrollRange(wxHORIZONTAL) > GetScrollThumb(wxHORIZONTAL);
  const bool vertical = GetScrollRange(wxVERTICAL) > 0 && GetScrollRange(wxVERTICAL) > GetScrollThumb(wxVERTICAL);
  // 3 means both scroll bars, 1 only the vertical, 0 only the horizontal and -1 none; a bar counts
  // when its range is larger than its thumb.
  m_scrollBars = horizontal && vertical ? 3 : vertical ? 1 : horizontal ? 0 : -1;
}

int CListCtrlQel::VirtualColumnWidth(int column) const {
  // The control measures only the rows it draws; here the widest of the
  // caption and the longest text of the column (by characters) decides.
  constexpr int kTextMargin = 16;
  constexpr int kCheckBoxWidth = 24;
  constexpr int kIconWidth = 20;
  wxListItem item;
  item.SetMask(wxLIST_MASK_TEXT);
  GetColumn(column, item);
  int width = GetTextExtent(item.GetText()).GetWidth() + kTextMargin;
  // Texts of about the longest length are measured (a few dozen at most).
  constexpr size_t kLengthSlack = 3;
  constexpr int kMostMeasured = 64;
  size_t longest = 0;
  for (const CListRow& row : m_shown.rows)
    if (static_cast<size_t>(column) < row.cells.size())
      longest = std::max(longest, row.cells[static_cast<size_t>(column)].size());
  int cells = 0;
  int measured = 0;
  for (const CListRow& row : m_shown.rows) {
    if (static_cast<size_t>(column) >= row.cells.size()) continue;
    const std::string& text = row.cells[static_cast<size_t>(column)];
    // With a longest text of 40 characters, texts of 37 or more are measured, and at most 64 of
    // them.
    if (text.empty() || text.size() + kLengthSlack < longest) continue;
    cells = std::max(cells, GetTextExtent(ToWx(text)).GetWidth() + kTextMargin);
    if (++measured >= kMostMeasured) break;
  }
  // Column 0 also holds the check box and the icon, so their width is added there.
  if (column == 0) {
    if (m_checkBoxes) cells += kCheckBoxWidth;
    if (GetImageList(wxIMAGE_LIST_SMALL)) cells += kIconWidth;
  }
  return std::max(width, cells);
}

int CListCtrlQel::RemoveAllColumns() {
  int deleted = 0;
  while (GetColumnCount() > 0 && DeleteColumn(0)) ++deleted;
  return deleted;
}

// ---- hooks -------------------------------------------------------------------------------

void CListCtrlQel::OnRowDblClk(int) {}
// Empty hooks: by default the events go to the owner only as notify codes.
void CListCtrlQel::OnCheckChanging(int) {}
void CListCtrlQel::OnRowDeselected(int) {}
void CListCtrlQel::OnRowSelected(int) {}
void CListCtrlQel::OnCheckChanged(int) {}

}  // namespace qel
