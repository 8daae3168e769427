/*
 * Builds page buttons from definitions and lays them out in a column, a row or a grid sizer. It
 * also shows a page's help dialog and applies rule results to controls, returning true only when
 * the page needs a new layout.
 */
#include "ui/ui/PageControls.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/window.h>

#include "common/ui/WxText.h"
#include "ui/ui/DlgHelp.h"

namespace qel {

namespace {

constexpr int kBorder = 5;
constexpr int kHelpPercent = 100;  // the help dialog as large as the page

}  // namespace

wxButton* MakePageButton(wxWindow* parent, const PageButtonDef& def) {
  auto* button = new wxButton(parent, def.id, wxString::FromUTF8(def.caption));
  // A tooltip of "" adds none; the tooltip pointer must not be null.
  if (*def.tooltip) button->SetToolTip(wxString::FromUTF8(def.tooltip));
  return button;
}

wxSizer* MakeButtonColumn(wxWindow* parent, const PageButtonDef* defs, size_t count) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  for (size_t i = 0; i < count; ++i) column->Add(MakePageButton(parent, defs[i]), 0, wxEXPAND | wxBOTTOM, kBorder);
  return column;
}

wxSizer* MakeButtonRow(wxWindow* parent, const PageButtonDef* defs, size_t count) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // The first button gets no left border, so the gap sits only between buttons.
  for (size_t i = 0; i < count; ++i) row->Add(MakePageButton(parent, defs[i]), 0, i > 0 ? wxLEFT : 0, kBorder);
  return row;
}

wxSizer* MakeButtonGrid(wxWindow* parent, const PageButtonDef* defs, size_t count, int columns) {
  auto* grid = new wxFlexGridSizer(columns, kBorder, kBorder);
  // All columns grow in equal proportion, so the buttons share the grid's width equally.
  for (int c = 0; c < columns; ++c) grid->AddGrowableCol(c, 1);
  for (size_t i = 0; i < count; ++i) grid->Add(MakePageButton(parent, defs[i]), 0, wxEXPAND);
  return grid;
}

void ShowPageHelp(wxWindow* page, unsigned textId, const char* title) {
  CDlgHelp help(textId, title, page, kHelpPercent);
  help.CentreOnParent();
  help.ShowModal();
}

bool SetWindowText(wxWindow* window, const std::string& text) {
  if (!window) return false;
  const wxString label = ToWx(text);
  // An unchanged label is not reset and returns false, letting the caller skip a costly layout.
  if (window->GetLabel() == label) return false;
  window->SetLabel(label);
  return true;
}

bool ApplyPageButton(wxWindow* window, const PageButton& rule) {
  if (!window) return false;
  // The visibility change is taken before Show. Enabling does not alter the layout, so a change in
  // enabling alone returns false.
  const bool changed = window->IsShown() != rule.shown;
  window->Show(rule.shown);
  window->Enable(rule.enabled);
  return changed;
}

}  // namespace qel
