// The "System Config" sheet: the response device, the sound output, the
// language and external sync, each on its page with its live device test.
// The display page and the force-feedback page are made with the sheet and
// carry the display, its video mode and the feedback device through it
// unchanged, but are not on the sheet. The sheet edits a copy of the eight
// values; the caller makes them the program's settings after OK
// (RunSystemConfig does both).
#pragma once

#include <wx/panel.h>
#include <wx/propdlg.h>

#include "admin/SysCfgRules.h"

class wxBookCtrlEvent;

namespace qel {

class CMySysCfg;

// A page of the sheet. A page whose device test runs locks the sheet's tabs
// (and its OK and Cancel) until the test stops; every page stops its test
// when the sheet closes.
class CSysCfgPage : public wxPanel {
 public:
  CSysCfgPage(CMySysCfg* sheet, wxWindow* parent);
  // Ends a running test (the sheet is closing).
  virtual void StopTests() {}

 protected:
  void LockSheet(bool locked);
  CSysCfgValues& Values();

 private:
  CMySysCfg* m_sheet;
};

class CMySysCfgBtn;
class CMySysCfgSnd;
class CMySysCfgScr;
class CMySysCfgFbk;
class CMySysCfgOpt;

class CMySysCfg : public wxPropertySheetDialog {
 public:
  // The pages in their order on the sheet.
  enum Page : int { kPageButton = 0, kPageSound, kPageOptions, kPageCount };

  CMySysCfg(const wxString& caption, wxWindow* parent, const CSysCfgValues& values, int selectPage = kPageButton);
  ~CMySysCfg() override;

  const CSysCfgValues& GetValues() const { return m_values; }
  CSysCfgValues& EditValues() { return m_values; }
  bool IsLocked() const { return m_locked; }
  void Lock(bool locked);

  CMySysCfgBtn* ButtonPage() { return m_button; }
  CMySysCfgSnd* SoundPage() { return m_sound; }
  // Made with the sheet, never shown on it.
  CMySysCfgScr* DisplayPage() { return m_displayPage; }
  CMySysCfgFbk* FeedbackPage() { return m_feedback; }
  CMySysCfgOpt* OptionsPage() { return m_options; }

 private:
  void StopAllTests();
  void OnPageChanging(wxBookCtrlEvent& event);
  void RestoreLockedPage();
  void OnButton(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  CSysCfgValues m_values;
  bool m_locked = false;
  int m_lockedPage = 0;  // the page whose test locked the sheet
  CMySysCfgBtn* m_button = nullptr;
  CMySysCfgSnd* m_sound = nullptr;
  CMySysCfgScr* m_displayPage = nullptr;
  CMySysCfgFbk* m_feedback = nullptr;
  CMySysCfgOpt* m_options = nullptr;
};

// The document's configuration command: the sheet on the program's settings,
// run modally; on OK the eight values become the program's settings. True on OK.
bool RunSystemConfig(wxWindow* parent);

}  // namespace qel
