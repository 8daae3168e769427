// The score dialog's list: the score sheet's columns and rows shown through
// the program's list base, each row with its number, texts and its
// variable's icon from the program's small image list (the icon of its
// statistic type, the norm row's), so that the list output copies, draws,
// saves and writes it as it does any list. Before the icon, a row that can
// be marked for the Z-score bars has its box: unchecked, checked, or greyed
// without a value (the toolkit's own boxes would stand on every row alike);
// the marks are the sheet's.
//
// Thread contract: user-interface thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "core/ui/ListCtrlQel.h"

class wxImageList;

namespace qel {

class CScoreSheet;
struct ScoreRow;

class CListCtrlScore : public CListCtrlQel {
 public:
  // The owner hears of a row selected and a row double-clicked (its index).
  struct Owner {
    std::function<void(int)> rowSelected;
    std::function<void(int)> rowDoubleClicked;
  };
  CListCtrlScore(wxWindow* parent, const CScoreSheet& sheet, const wxSize& size, Owner owner);
  ~CListCtrlScore() override;

  // Shows the sheet's columns and rows as they stand, with the boxes or
  // without (the changes view marks nothing).
  void ShowSheet(bool boxes);
  bool BoxesShown() const { return m_boxesShown; }
  // The room the box and the icon take before the first column's text.
  int ImageWidth() const;
  // The row's icon in the program's small image list (-1 none), as shown.
  int RowIcon(long item) const;
  bool HasBox(long item) const;
  // The box a row shows (a RowBoxImage: unchecked, checked, no value), -1 none.
  int ShownBox(long item) const;
  // The row's box under a point of the list (as its mouse events give
  // it); -1 where there is none.
  long BoxAt(const wxPoint& point);
  bool IsItemChecked(long item) const override;

 private:
  const ScoreRow* Row(long item) const;
  // The index of the picture of a box (-1 none) beside an icon (-1 none).
  int Picture(int box, int icon) const;
  void OnRowSelected(int row) override;
  void OnRowDblClk(int row) override;
  int OnGetItemColumnImage(long item, long column) const override;
  bool OnGetItemIsChecked(long item) const override;
  wxItemAttr* OnGetItemAttr(long item) const override;

  const CScoreSheet& m_sheet;
  const Owner m_owner;
  const wxSize m_box;
  bool m_boxesShown = true;
  mutable wxItemAttr m_noValue;
  // The pictures shown: a box and an icon side by side, made as rows ask for them.
  wxSize m_pictureSize;
  mutable std::unique_ptr<wxImageList> m_pictures;
  mutable std::map<std::pair<int, int>, int> m_pictureIndex;
};

}  // namespace qel
