// "Export to external file": writes the shown score (a table view, a score
// table or a graph) or the stored scores of a list of testees to a file the
// operator chooses: a bitmap, aligned text, text with "|" between values,
// an Excel workbook (also from the task's template) or a dBase table.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>

#include "scores/ScoreExport.h"
#include "scores/ScoreTemplates.h"

class wxButton;
class wxDC;
class wxCheckBox;
class wxListBox;
class wxRadioButton;
class wxStaticText;
class wxPanel;

namespace qel {

class CDlgScore;
class IScoreStore;

class CDlgScoreExport : public wxDialog {
 public:
  // The controls by their ids.
  static constexpr int kIdTableBitmap = 1218;  // the graph's bitmap in graph mode
  static constexpr int kIdTableText = 1219;
  static constexpr int kIdText = 1215;
  static constexpr int kIdExcel = 1212;
  static constexpr int kIdDbase = 1214;
  static constexpr int kIdDataOnly = 1225;
  static constexpr int kIdAppend = 1226;
  static constexpr int kIdNoTesteeName = 1377;
  static constexpr int kIdTemplate = 1227;
  static constexpr int kIdTestees = 1189;
  static constexpr int kIdTesteesArrow = 1237;
  static constexpr int kIdPreview = 1235;
  static constexpr int kIdHelp = 1335;

  // One score of the score dialog: its table view (graph false) or its
  // graph. "Template with graph" takes the task's template from the
  // templates (by default the program's, from its norms file).
  CDlgScoreExport(wxWindow* parent, CDlgScore& score, bool graph, IScoreTemplates* templates = GetScoreTemplates());
  // The stored scores of the testees for one model and task.
  CDlgScoreExport(wxWindow* parent, IScoreStore& store, std::vector<std::string> testees, std::string model,
                  std::string task);

  void SetTarget(const std::string& path, int type);
  void SetType(ScoreExportType type);
  void SetOptions(const ScoreExportOptions& options);
  const std::string& GetPath() const { return m_path; }
  const ScoreExportOptions& GetOptions() const { return m_options; }
  int GetType() const { return static_cast<int>(m_type); }
  std::string DefaultName() const;
  // Writes the file (the extension of the type replaces the path's); the
  // operator is told what went wrong. True when written.
  bool ExportTo(const std::string& path);
  // Whether the score dialog lets its table views be exported ("Group
  // list" offered and unchecked: it does not).
  bool TableViewsAllowed() const { return m_tableViews; }
  // The help of the dialog: the table export's or the graph export's text
  // in the Language setting's language.
  uint32_t HelpTextId() const;
  wxButton* HelpButton() { return m_help; }
  wxListBox* TesteeList() { return m_testeeList; }
  // A bitmap is saved at once, without showing the "Table to save" dialog
  // first (for the program's tests and scripted exports).
  void SaveBitmapsWithoutAsking(bool on) { m_saveWithoutAsking = on; }

 private:
  void Build();
  ScoreExportSource Source() const;
  void UpdateControls();
  void OnSave();
  void OnHelp();
  bool SaveBitmap(const std::string& path) const;
  // The table view as the score dialog's list writes its text.
  bool SaveTableText(const std::string& path) const;
  // The graph's preview; returns the x just right of its longer header line.
  int DrawPreview(wxDC& dc) const;

  CDlgScore* m_score = nullptr;
  IScoreStore* m_store = nullptr;
  std::vector<std::string> m_testees;
  std::string m_model, m_task;
  int m_variables = 0;  // the score table's variable columns
  bool m_graph = false;
  bool m_tableViews = false;  // the table views are offered
  std::string m_path;
  ScoreExportType m_type = ScoreExportType::kText;
  ScoreExportOptions m_options;
  bool m_template = false;
  bool m_saveWithoutAsking = false;
  IScoreTemplates* m_templates = nullptr;
  wxRadioButton* m_types[5] = {};
  wxCheckBox* m_dataOnly = nullptr;
  wxCheckBox* m_append = nullptr;
  wxCheckBox* m_noName = nullptr;
  wxCheckBox* m_withTemplate = nullptr;
  wxStaticText* m_name = nullptr;
  wxPanel* m_preview = nullptr;
  wxStaticText* m_testeesArrow = nullptr;
  wxListBox* m_testeeList = nullptr;
  wxButton* m_help = nullptr;
};

}  // namespace qel
