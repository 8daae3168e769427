// The score dialog: one score of a testee as lists (basic, Z-score bars,
// norm curve, series, changes between saved versions) with its
// identification, marking of Z variables, the norm graph's age range,
// export, print and saving. It shows a CScoreDocument and forwards the
// operator's choices to it; it never writes to the project.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "engine/rundlg/ScoreDialog.h"
#include "scores/ScoreDocument.h"
#include "scores/ScoreVersions.h"
#include "scores/ui/ListCtrlScore.h"

class wxPanel;
class wxRadioButton;
class wxCheckBox;
class wxStaticText;
class wxButton;
class wxSpinButton;
class wxSpinEvent;
class wxTextCtrl;

namespace qel {

class CDlgScore : public wxDialog {
 public:
  CDlgScore(wxWindow* parent, std::unique_ptr<CScoreDocument> document);
  ~CDlgScore() override;

  CScoreDocument& Document() { return *m_doc; }
  ScoreView GetView() const { return m_view; }
  bool NoTesteeName() const;

  // The view switches, as the radio buttons call them.
  void ShowView(ScoreView view);
  void SetListOption(bool groupList, bool longList, bool fullList);
  void SetMarks(bool detailed, bool summary);
  // The operator checks or unchecks a row's box (refused without a value).
  bool CheckRow(int row, bool checked);
  // Selecting a row makes its variable the current Z variable.
  void SelectRow(int row);
  // The variable of a row of the list: its index + 1; 0 for a norm or group row.
  int RowKey(int row) const;
  // The age range up-down controls: step -1 (their "+": ten years older)
  // or +1 (their "-": ten years younger).
  void StepAgeLow(int step);
  void StepAgeHigh(int step);
  // Closing: asks whether to save when the score may be saved.
  void CloseAsked();

  CListCtrlScore* List() { return m_list; }
  wxPanel* Graph() { return m_graph; }
  wxButton* SaveButton() { return m_save; }
  wxButton* HelpButton() { return m_help; }
  wxButton* ChangesButton() { return m_changes; }
  wxRadioButton* ViewButton(ScoreView view) { return m_views[static_cast<int>(view)]; }
  wxCheckBox* GroupListBox() { return m_groupList; }
  wxStaticText* CountText() { return m_countText; }  // "displayed/total" variables
  // The program's help texts on the parts of the dialog now on offer, in
  // the Language setting's language; "Help" shows them as one text.
  std::vector<uint32_t> HelpTextIds() const;
  wxButton* ExportButton() { return m_export; }
  wxButton* PrintButton() { return m_print; }
  wxWindow* OutputBox() { return m_outputBox; }
  // The tool tip of a control, by the control itself.
  std::string ToolTipOf(const wxWindow* control) const;
  // F1 on a control: the page of the program's help book on it (the
  // control or the group it stands in), empty when it has none.
  std::string HelpTopicOf(const wxWindow* control) const;
  void RequestHelp(wxWindow* control);
  // The identification's own texts and marks.
  wxStaticText* TaskNameText() { return m_taskName; }
  wxStaticText* SexText() { return m_sexText; }
  wxStaticText* HandednessText() { return m_handednessText; }
  wxStaticText* CfrNote() { return m_cfrNote; }
  wxWindow* BirthDateMark() { return m_birthDateMark; }
  wxWindow* MarkBox() { return m_markBox; }
  wxWindow* AgeBox() { return m_ageBox; }
  // "From" and "To" of the age range: their texts and up-downs.
  wxStaticText* AgeLowText() { return m_ageLow; }
  wxStaticText* AgeHighText() { return m_ageHigh; }
  wxSpinButton* AgeLowSpin() { return m_ageLowSpin; }
  wxSpinButton* AgeHighSpin() { return m_ageHighSpin; }
  wxCheckBox* LongListBox() { return m_longList; }
  wxCheckBox* FullListBox() { return m_fullList; }

 private:
  void Build();
  void FillList();
  void UpdateControls();
  void PaintGraph();
  void OnExport();
  void OnPrint();
  void FitColumns();
  void StretchLastColumn();
  void OnQualityCheck();
  void OnHelp();
  void OnChangesList();
  // Turns the row's box over, as a click on it does.
  void ToggleBox(long row);
  // The birth-date mark (a testee of a project whose stored birth date
  // differs) and the CFR note (a tester of a project) beside their texts.
  bool BirthDateMarkShown() const;
  bool CfrNoteShown() const;

  std::unique_ptr<CScoreDocument> m_doc;
  ScoreView m_view = ScoreView::kBasic;
  ScoreView m_listView = ScoreView::kBasic;  // the view whose rows the list holds
  CListCtrlScore* m_list = nullptr;
  wxPanel* m_graph = nullptr;
  wxRadioButton* m_views[5] = {};
  wxCheckBox* m_groupList = nullptr;
  wxCheckBox* m_longList = nullptr;
  wxCheckBox* m_fullList = nullptr;
  wxCheckBox* m_detailed = nullptr;
  wxCheckBox* m_summary = nullptr;
  wxCheckBox* m_noTesteeName = nullptr;
  wxStaticText* m_countText = nullptr;
  wxStaticText* m_taskName = nullptr;
  wxStaticText* m_sexText = nullptr;
  wxStaticText* m_handednessText = nullptr;
  wxStaticText* m_cfrNote = nullptr;
  wxWindow* m_birthDateMark = nullptr;
  wxStaticText* m_changeNo = nullptr;
  wxStaticText* m_ageLow = nullptr;
  wxStaticText* m_ageHigh = nullptr;
  wxSpinButton* m_ageLowSpin = nullptr;
  wxSpinButton* m_ageHighSpin = nullptr;
  wxWindow* m_ageBox = nullptr;
  wxWindow* m_markBox = nullptr;
  wxButton* m_save = nullptr;
  wxButton* m_close = nullptr;
  wxWindow* m_outputBox = nullptr;  // "Export/Print" around the two buttons
  wxButton* m_export = nullptr;
  wxButton* m_print = nullptr;
  wxButton* m_quality = nullptr;
  wxButton* m_changes = nullptr;
  wxButton* m_help = nullptr;
  std::vector<int> m_columnWidths;       // each column's width for its widest text
  std::string m_tablePath, m_graphPath;  // remembered export targets
  int m_tableType = 2, m_graphType = 0;
};

// Makes, runs and destroys the score dialog of a finished run. The store
// (the open project's scores, may be null) and the logged-in user are the
// program's.
class CScoreDialogFactory : public IScoreDialogFactory {
 public:
  void SetStore(IScoreStore* store) { m_store = store; }
  void SetUser(const ScoreUser& user) { m_user = user; }
  int RunScoreDialog(const ScoreDialogRequest& request) override;

 private:
  IScoreStore* m_store = nullptr;
  ScoreUser m_user;
};

}  // namespace qel
