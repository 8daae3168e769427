/*
 * Builds the modal configuration sheet around a copy of the settings and keeps its device tests
 * from outliving it. Pages read and write the copy through CSysCfgPage::Values. A page starting a
 * test calls LockSheet, which disables OK and Cancel and records the current tab; tab changes are
 * then vetoed until it unlocks. OK, Cancel, close and the destructor each stop every page's test
 * first, and RunSystemConfig writes the values back only on OK.
 */
#include "admin/ui/MySysCfg.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/sizer.h>

#include "admin/ui/MySysCfgBtn.h"
#include "admin/ui/MySysCfgPages.h"
#include "admin/ui/MySysCfgScr.h"

namespace qel {

CSysCfgPage::CSysCfgPage(CMySysCfg* sheet, wxWindow* parent) : wxPanel(parent, wxID_ANY), m_sheet(sheet) {}

void CSysCfgPage::LockSheet(bool locked) { m_sheet->Lock(locked); }

CSysCfgValues& CSysCfgPage::Values() { return m_sheet->EditValues(); }

CMySysCfg::CMySysCfg(const wxString& caption, wxWindow* parent, const CSysCfgValues& values, int selectPage)
    : m_values(values) {
  Create(parent, wxID_ANY, caption);
  // The buttons must exist before any page is built, because a page's constructor may already call
  // Lock, which finds them by id.
  CreateButtons(wxOK | wxCANCEL);
  wxBookCtrlBase* book = GetBookCtrl();
  m_button = new CMySysCfgBtn(this, book);
  m_sound = new CMySysCfgSnd(this, book);
  // The display and feedback pages carry their values through the sheet
  // but are not offered on it: made hidden, outside the book.
  m_displayPage = new CMySysCfgScr(this, this);
  m_displayPage->Hide();
  m_feedback = new CMySysCfgFbk(this, this);
  m_feedback->Hide();
  m_options = new CMySysCfgOpt(this, book);
  book->AddPage(m_button, "Button");
  book->AddPage(m_sound, "Sound");
  book->AddPage(m_options, "Options");
  // An out-of-range value such as -1 or kPageCount (3) is ignored and the book keeps its first
  // page.
  if (selectPage >= 0 && selectPage < kPageCount) book->SetSelection(static_cast<size_t>(selectPage));
  LayoutDialog();

  book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, &CMySysCfg::OnPageChanging, this);
  Bind(wxEVT_BUTTON, &CMySysCfg::OnButton, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CMySysCfg::OnButton, this, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, &CMySysCfg::OnClose, this);
}

CMySysCfg::~CMySysCfg() { StopAllTests(); }

void CMySysCfg::StopAllTests() {
  // The hidden display and feedback pages are listed explicitly, since they are children of the
  // sheet rather than of the book.
  CSysCfgPage* pages[] = {m_options, m_feedback, m_displayPage, m_sound, m_button};
  for (CSysCfgPage* page : pages)
    if (page) page->StopTests();
}

void CMySysCfg::Lock(bool locked) {
  // Only the first lock records the tab, so a repeated Lock(true) keeps the page that started the
  // test.
  if (locked && !m_locked) m_lockedPage = GetBookCtrl()->GetSelection();
  m_locked = locked;
  if (wxWindow* ok = FindWindow(wxID_OK)) ok->Enable(!locked);
  if (wxWindow* cancel = FindWindow(wxID_CANCEL)) cancel->Enable(!locked);
}

void CMySysCfg::OnPageChanging(wxBookCtrlEvent& event) {
  if (!m_locked) return;
  event.Veto();
  // Where the toolkit switches all the same, the testing page comes back.
  CallAfter([this] { RestoreLockedPage(); });
}

void CMySysCfg::RestoreLockedPage() {
  // The lock is checked again because it may have been released before this deferred call runs;
  // ChangeSelection sends no page-changing event.
  if (m_locked && GetBookCtrl()->GetSelection() != m_lockedPage)
    GetBookCtrl()->ChangeSelection(static_cast<size_t>(m_lockedPage));
}

void CMySysCfg::OnButton(wxCommandEvent& event) {
  StopAllTests();
  // Skip lets the dialog's default handling end the modal loop once the tests have stopped.
  event.Skip();
}

void CMySysCfg::OnClose(wxCloseEvent& event) {
  StopAllTests();
  event.Skip();
}

bool RunSystemConfig(wxWindow* parent) {
  // The sheet lives on the stack, so its destructor stops any test still running after ShowModal
  // returns.
  CMySysCfg sheet("System Config", parent, ReadSystemConfig());
  if (sheet.ShowModal() != wxID_OK) return false;
  WriteSystemConfig(sheet.GetValues());
  return true;
}

}  // namespace qel
