// The score dialog's own pictures, drawn by the program: the window's icon
// (a score sheet with its bars), the mark beside a birth date stored with
// the score that differs from the testee's, and the images of the list's
// row boxes (unchecked, checked, and the box of a row without a value,
// which cannot be checked).
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/iconbndl.h>

namespace qel {

// The dialog's window icon in 16, 32 and 48 pixels.
wxIconBundle ScoreDialogIcons();

// The birth-date mark, size x size pixels.
wxBitmap BirthDateDiffersMark(int size);

enum class RowBoxImage { kUnchecked, kChecked, kNoValue };
// A row's box, as large as the toolkit's check boxes are.
wxBitmap RowBox(RowBoxImage kind, const wxSize& size);

}  // namespace qel
