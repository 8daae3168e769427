/*
 * Writes a score, or the stored scores of a list of testees, to an external file. One constructor
 * takes an open score dialog and exports its document, view, list or graph; the other takes a
 * store, testees, model and task and can only write tables. Build lays out the identification, the
 * type buttons, the option boxes, the file name and the graph preview. Every change of type or
 * option passes through UpdateControls, which keeps m_type on a button that is offered and fits,
 * keeps m_path's extension in step and refreshes the name. OnSave asks for a file and ExportTo
 * chooses the writer; Source() hands either kind of data to the table writers.
 */
#include "scores/ui/DlgScoreExport.h"

#include <sys/stat.h>

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "common/Prompt.h"
#include "common/ui/WxProgress.h"
#include "common/ui/WxText.h"
#include "core/settings/SystemSettings.h"
#include "db/export/DbaseDriver.h"
#include "scores/ScoreStore.h"
#include "scores/ui/DlgScore.h"
#include "scores/ui/DlgScoreList.h"
#include "scores/ui/ExportWindowIcon.h"
#include "scores/ui/ListCtrlScore.h"
#include "scores/ui/ScoreGraphPicture.h"
#include "scores/ui/ScoreGraphsDraw.h"
#include "ui/ui/ChooserFit.h"
#include "ui/ui/DlgHelp.h"

namespace qel {

namespace {

// The graph preview's size in pixels; for a graph the width may grow to what DrawPreview reports.
constexpr int kPreviewWidth = 360;
constexpr int kPreviewHeight = 200;
// The testee list's width in DIPs and the number of rows its height is made for.
constexpr int kTesteeListWidth = 150;
constexpr int kTesteeListRows = 5;
constexpr int kHelpPercent = 100;
// The Excel choice names the file it writes: an Excel workbook (.xlsx).
const char* const kTypeCaptions[5] = {"Table view (bitmap)", "Table view (text)", "Text (\"|\" between values)",
                                      "Excel  .xlsx  (<= 240 vars)", "Dbase  IV  (<= 240 vars)"};
// Window ids of the type buttons, in the order of kTypeCaptions; Build and UpdateControls index
// m_types by a ScoreExportType's value, so both arrays follow that enum's order.
constexpr int kTypeIds[5] = {CDlgScoreExport::kIdTableBitmap, CDlgScoreExport::kIdTableText, CDlgScoreExport::kIdText,
                             CDlgScoreExport::kIdExcel, CDlgScoreExport::kIdDbase};

// Swaps the file name's extension for the given one, or appends it when there is none; a dot
// counts only after the last '/'. Example: "out/score.txt" with ".xlsx" gives "out/score.xlsx",
// and "a.b/c" with ".txt" gives "a.b/c.txt".
std::string WithExtension(const std::string& path, const std::string& extension) {
  if (extension.empty()) return path;
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  const std::string stem =
      dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(0, dot) : path;
  return stem + extension;
}

}  // namespace

// Exports the document of an open score dialog; graph makes the export its graph as a picture
// instead of its tables.
CDlgScoreExport::CDlgScoreExport(wxWindow* parent, CDlgScore& score, bool graph, IScoreTemplates* templates)
    : wxDialog(parent, wxID_ANY, "Export to external file"), m_score(&score), m_graph(graph), m_templates(templates) {
  m_task = score.Document().m_taskId;
  // The score dialog offers its table views unless "Group list" is offered and unchecked.
  const wxCheckBox* groupList = score.GroupListBox();
  // Example: "Group list" shown and unchecked gives false, and Build then hides both table-view
  // buttons.
  m_tableViews = !graph && !(groupList && groupList->IsShown() && !groupList->GetValue());
  m_options.noTesteeName = score.NoTesteeName();
  // Tester columns only for a score that has a tester, with the user in CFR mode.
  m_options.testerColumns = !score.Document().m_testerId.empty() && score.Document().m_user.cfrMode;
  m_type = graph ? ScoreExportType::kTableBitmap : ScoreExportType::kText;
  Build();
}

// Exports stored scores of the listed testees; with no score dialog, only the text, Excel and
// dBase writers apply.
CDlgScoreExport::CDlgScoreExport(wxWindow* parent, IScoreStore& store, std::vector<std::string> testees,
                                 std::string model, std::string task)
    : wxDialog(parent, wxID_ANY, "Export to external file"),
      m_store(&store),
      m_testees(std::move(testees)),
      m_model(std::move(model)),
      m_task(std::move(task)) {
  m_options.testerColumns = store.IsCfr();
  Build();
}

void CDlgScoreExport::Build() {
  SetIcons(ScoreExportIcons());
  auto* top = new wxBoxSizer(wxVERTICAL);
  constexpr int kRowGap = 2;
  constexpr int kBorder = 8;
  auto* ids = new wxFlexGridSizer(2, wxSize(8, kRowGap));
  int rowHeight = 0;
  // Adds one caption and value row; an empty value is shown as a space so the row keeps its
  // height. rowHeight keeps the caption's height for placing the arrow.
  auto add = [&](const char* caption, const std::string& value, const char* tip) {
    auto* c = new wxStaticText(this, wxID_ANY, caption);
    rowHeight = c->GetBestSize().y;
    auto* v = new wxStaticText(this, wxID_ANY, ToWx(value.empty() ? std::string(" ") : value));
    c->SetToolTip(tip);
    v->SetToolTip(tip);
    ids->Add(c);
    ids->Add(v);
  };
  if (m_score) {
    const CScoreDocument& d = m_score->Document();
    add("Project", d.m_projectPath,
        d.m_projectPath.empty() ? "Project not defined" : "Project file path for this score");
    add("Testee", d.m_testee, d.m_testee.empty() ? "Testee not defined" : "Testee Id for this score");
    add("Model", d.m_model, "Model Id for this score");
    add("Task", d.m_taskId, "Task Id for this score");
    // The assessment number means something only for a project score that is not a practice run.
    if (!d.m_projectPath.empty() && !d.IsPractice()) {
      add("AssNo", std::to_string(d.m_assessment), "No. of assessment for this score");
    }
  } else {
    const std::string path = m_store->GetPath();
    add("Project", path, path.empty() ? "Project not defined" : "Project file path for this score");
    // One testee shows its Id; several show their count, e.g. "<<3 in list>>".
    add("Testee", m_testees.size() == 1 ? m_testees[0] : "<<" + std::to_string(m_testees.size()) + " in list>>",
        "Testee Id for this score");
    add("Model", m_model, "Model Id for this score");
    add("Task", m_task, "Task Id for this score");
    if (!path.empty()) add("AssNo", "<<All available>>", "No. of assessment for this score");
  }
  // The testees of a list, beside the identification: whom the file will
  // hold, the arrow level with the testee field.
  auto* head = new wxBoxSizer(wxHORIZONTAL);
  head->Add(ids, 0, wxALL, kBorder);
  m_testeesArrow = new wxStaticText(this, kIdTesteesArrow, "->");
  m_testeeList = new wxListBox(this, kIdTestees, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
  for (const std::string& id : m_testees) m_testeeList->Append(ToWx(id));
  m_testeeList->SetToolTip("The testees whose scores the file will hold");
  // A list row is taken as the character height plus 4 pixels, so the list is at least five such
  // rows high.
  const int listRow = m_testeeList->GetCharHeight() + 4;
  m_testeeList->SetMinSize(FromDIP(wxSize(kTesteeListWidth, 0)) + wxSize(0, kTesteeListRows * listRow));
  // One border, one row and one gap down: the arrow stands level with the second identification
  // row, the testee.
  head->Add(m_testeesArrow, 0, wxTOP | wxLEFT, kBorder + rowHeight + kRowGap);
  head->Add(m_testeeList, 0, wxALL, kBorder);
  top->Add(head);

  // Counted once; UpdateControls compares it against each table file's limit.
  m_variables = Source().VariableCount();
  for (int t = 0; t < 5; ++t) {
    const char* caption = (m_graph && t == 0) ? "Bitmap image (.bmp)" : kTypeCaptions[t];
    m_types[t] =
        new wxRadioButton(this, kTypeIds[t], caption, wxDefaultPosition, wxDefaultSize, t == 0 ? wxRB_GROUP : 0);
    // The button's index becomes the export type, which needs the order noted at kTypeIds.
    m_types[t]->Bind(wxEVT_RADIOBUTTON, [this, t](wxCommandEvent&) { SetType(static_cast<ScoreExportType>(t)); });
    // The table views only where the score dialog offers them; a graph is a bitmap.
    const bool shown = m_graph ? t == 0 : (t >= 2 || m_tableViews);
    m_types[t]->Show(shown);
    top->Add(m_types[t], 0, wxLEFT | wxRIGHT | wxTOP, 4);
  }
  m_types[2]->SetToolTip("Select export to text file");
  m_types[3]->SetToolTip("Select export to Excel file");
  m_dataOnly = new wxCheckBox(this, kIdDataOnly, "Data only (no heading)");
  m_append = new wxCheckBox(this, kIdAppend, "Append data to file");
  m_noName = new wxCheckBox(this, kIdNoTesteeName, "No testee name");
  m_noName->SetToolTip("Exclude testee name from the exported/printed data");
  m_withTemplate = new wxCheckBox(this, kIdTemplate, "Template with graph");
  // "Data only" and "Append" stay linked: clearing data only clears append, checking append sets
  // data only; UpdateControls writes both back to the boxes.
  m_dataOnly->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    m_options.dataOnly = m_dataOnly->GetValue();
    if (!m_options.dataOnly) m_options.append = false;
    UpdateControls();
  });
  m_append->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    m_options.append = m_append->GetValue();
    if (m_options.append) m_options.dataOnly = true;
    UpdateControls();
  });
  m_noName->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_options.noTesteeName = m_noName->GetValue(); });
  m_withTemplate->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_template = m_withTemplate->GetValue(); });
  for (wxCheckBox* c : {m_dataOnly, m_append, m_noName, m_withTemplate}) top->Add(c, 0, wxLEFT | wxTOP, 4);
  // For a score the setting follows the score dialog's box, read in the constructor; only a store
  // export lets it change here.
  m_noName->Enable(!m_score);
  m_name = new wxStaticText(this, wxID_ANY, " ");
  top->Add(m_name, 0, wxALL, 6);
  m_preview = new wxPanel(this, kIdPreview, wxDefaultPosition, wxSize(kPreviewWidth, kPreviewHeight));
  m_preview->SetToolTip("Z-score bars of marked variables");
  m_preview->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
    wxPaintDC dc(m_preview);
    DrawPreview(dc);
  });
  // Draws once into an off-screen bitmap just to learn how wide the header lines are; the preview
  // is at least kPreviewWidth wide.
  if (m_score && m_graph) {
    // As wide as the graph's header lines.
    wxBitmap probe(kPreviewWidth, kPreviewHeight, 24);
    wxMemoryDC dc(probe);
    m_preview->SetMinSize(wxSize(std::max(kPreviewWidth, DrawPreview(dc)), kPreviewHeight));
  }
  // DrawPreview reads m_score's document, so the preview is shown only for a score's graph.
  m_preview->Show(m_score && m_graph);
  top->Add(m_preview, 0, wxALL, 6);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* save = new wxButton(this, wxID_ANY, "Save");
  save->SetToolTip("Save data into file");
  auto* close = new wxButton(this, wxID_CANCEL, "Close");
  close->SetToolTip("Close this window without saving");
  m_help = new wxButton(this, kIdHelp, "Help");
  m_help->SetToolTip("Some explanations for this dialog");
  save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSave(); });
  m_help->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnHelp(); });
  buttons->Add(save, 0, wxRIGHT, 6);
  buttons->Add(close, 0, wxRIGHT, 6);
  buttons->Add(m_help);
  top->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 8);
  SetSizer(top);
  // Before Fit, so the size counts only the controls UpdateControls leaves shown.
  UpdateControls();
  // As large as the controls shown need; Save is the default button.
  Fit();
  save->SetDefault();
  save->SetFocus();
}

// A type outside the enum's range is ignored and the path keeps its extension until the next
// UpdateControls.
void CDlgScoreExport::SetTarget(const std::string& path, int type) {
  m_path = path;
  if (type >= 0 && type <= static_cast<int>(ScoreExportType::kDbase)) SetType(static_cast<ScoreExportType>(type));
}

// Example: Excel disabled because the table has too many columns gives text; a graph always falls
// back to its bitmap.
void CDlgScoreExport::SetType(ScoreExportType type) {
  const int t = static_cast<int>(type);
  // A table view the score dialog does not offer, or a file the table does
  // not fit: text with "|" between values (a graph: its bitmap).
  if (!m_types[t]->IsShown() || !m_types[t]->IsEnabled())
    type = m_graph ? ScoreExportType::kTableBitmap : ScoreExportType::kText;
  m_type = type;
  UpdateControls();
}

void CDlgScoreExport::SetOptions(const ScoreExportOptions& options) {
  m_options = options;
  UpdateControls();
}

// The view picks a norm-curve or series name; a score export has no testee list, so the count is
// at least 1.
std::string CDlgScoreExport::DefaultName() const {
  const bool normCurve = m_score && m_score->GetView() == ScoreView::kZNorm;
  const bool series = m_score && m_score->GetView() == ScoreView::kSeries;
  return ExportDefaultName(m_type, m_graph, normCurve, series, static_cast<int>(std::max<size_t>(1, m_testees.size())),
                           m_task);
}

// Only one side is filled: the score document, or the store with testees, model and task.
ScoreExportSource CDlgScoreExport::Source() const {
  ScoreExportSource source;
  if (m_score) {
    source.score = &m_score->Document();
  } else {
    source.store = m_store;
    source.testees = m_testees;
    source.model = m_model;
    source.task = m_task;
  }
  return source;
}

void CDlgScoreExport::UpdateControls() {
  // Each table type is offered only when the score table fits its file.
  const int columns =
      ScoreTableColumns(m_variables, m_options.testerColumns && (!m_score || !m_score->Document().m_testerId.empty()));
  for (ScoreExportType t : {ScoreExportType::kExcel, ScoreExportType::kDbase}) {
    m_types[static_cast<int>(t)]->Enable(ScoreTableFits(t, m_variables, columns));
  }
  m_types[static_cast<int>(ScoreExportType::kDbase)]->SetToolTip(
      ScoreTableFits(ScoreExportType::kDbase, m_variables, columns)
          ? std::string("Select export to DBase file")
          : "A dBase table holds at most " + std::to_string(kDbaseMaxFields) + " fields; this score table has " +
                std::to_string(columns));
  // The type just disabled, for a table, falls back to text so a checked button is always one that
  // can be used.
  if (!m_graph && !m_types[static_cast<int>(m_type)]->IsEnabled()) m_type = ScoreExportType::kText;
  if (!m_path.empty()) m_path = WithExtension(m_path, ExportExtension(m_type, m_graph));
  m_types[static_cast<int>(m_type)]->SetValue(true);
  const bool text = m_type == ScoreExportType::kText;
  m_dataOnly->Show(!m_graph);
  m_append->Show(!m_graph);
  m_noName->Show(!m_graph);
  m_withTemplate->Show(!m_graph);
  m_dataOnly->Enable(text);
  m_append->Enable(text);
  m_withTemplate->Enable(m_score && m_type == ScoreExportType::kExcel);
  m_dataOnly->SetValue(m_options.dataOnly);
  m_append->SetValue(m_options.append);
  m_noName->SetValue(m_options.noTesteeName);
  // The list beside the identification is shown only when the store export holds more than one
  // testee.
  const bool testees = !m_score && m_testees.size() > 1;
  m_testeesArrow->Show(testees);
  m_testeeList->Show(testees);
  m_name->SetLabel(ToWx(DefaultName() + ExportExtension(m_type, m_graph)));
  if (m_preview->IsShown()) m_preview->Refresh();
  Layout();
}

void CDlgScoreExport::OnSave() {
  // A too-long remembered target is only reported; the chooser still opens, and each chosen path
  // is checked again below.
  const std::string tooLong = CheckExportTitle(m_path, m_type, m_graph);
  if (!tooLong.empty()) ShowPrompt(tooLong, "Qel", kPromptOk | kPromptIconStop);
  const std::string extension = ExportExtension(m_type, m_graph);
  // Rows appended go to a file that must be there already: the chooser
  // does not ask whether to replace it, which it is not.
  const bool appending = !m_graph && m_type == ScoreExportType::kText && m_options.append;
  // Reopens the chooser after each refused path; Cancel leaves the dialog open, and a failed
  // export also returns without closing it.
  for (;;) {
    wxFileDialog files(this, "Export to external file", "", ToWx(DefaultName() + extension),
                       ToWx(ExportFileFilter(m_type, m_graph)),
                       appending ? wxFD_SAVE : wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    KeepOnScreen(files);
    if (files.ShowModal() != wxID_OK) return;
    const std::string path = files.GetPath().ToStdString(wxConvUTF8);
    const std::string message = CheckExportTitle(path, m_type, m_graph);
    if (!message.empty()) {
      ShowPrompt(message, "Qel", kPromptOk | kPromptIconStop);
      continue;
    }
    if (ExportTo(path)) EndModal(wxID_OK);
    return;
  }
}

bool CDlgScoreExport::ExportTo(const std::string& chosen) {
  // The chosen name always gets the type's extension, whatever the operator typed.
  const std::string path = WithExtension(chosen, ExportExtension(m_type, m_graph));
  bool ok = false;
  // A graph or table bitmap needs a score; a store export of that type gives false.
  if (m_graph || m_type == ScoreExportType::kTableBitmap) {
    ok = m_score && SaveBitmap(path);
  } else if (m_type == ScoreExportType::kTableText && m_score) {
    ok = SaveTableText(path);
  } else if (m_type == ScoreExportType::kExcel && m_template && m_score) {
    // The template of the task in the Language setting's language.
    ok = ExportScoreTemplate(path, m_score->Document(), m_options, m_templates, g_Language);
  } else if (m_score) {
    ok = ExportScoreTable(m_type, path, Source(), m_options);
  } else {
    // The stored scores of many testees: shown as they are read and written;
    // cancelled, the target stays as it was.
    CWxProgress progress(this, "Exporting scores");
    ok = ExportScoreTable(m_type, path, Source(), m_options, progress.Report());
  }
  // The written path is kept, so SetTarget's remembered target reflects the last export.
  if (ok) m_path = path;
  return ok;
}

uint32_t CDlgScoreExport::HelpTextId() const { return ScoreExportHelpTextId(m_graph, g_Language); }

void CDlgScoreExport::OnHelp() {
  CDlgHelp help(HelpTextId(), "Score export Help", this, kHelpPercent);
  help.ShowModal();
}

// Returns the width DrawScoreGraph needed, which Build uses to widen the preview; headers use the
// shown mode, not the exported one.
int CDlgScoreExport::DrawPreview(wxDC& dc) const {
  const wxSize size = m_preview->GetClientSize();
  const CScoreDocument::HeaderLines lines =
      m_score->Document().FormatHeaders(ScoreHeaderData::Mode::kShown, m_options.noTesteeName);
  const GraphHeaders headers{lines.testee, lines.task};
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  return DrawScoreGraph(dc, wxRect(wxPoint(0, 0), size), m_score->Document(), m_score->GetView(), &headers, size.y);
}

bool CDlgScoreExport::SaveTableText(const std::string& path) const {
  CListCtrlScore* list = m_score->List();
  // An empty table writes nothing, and the message says whether an existing file was left
  // untouched or no file was made.
  if (list->GetItemCount() <= 0) {
    struct stat st {};
    const bool existed = ::stat(path.c_str(), &st) == 0;
    ShowPrompt("The table shows no rows: there is nothing to write.\n" + path + "\n" +
                   (existed ? "It is left as it was." : "No file was made."),
               "Qel", kPromptOk | kPromptIconStop);
    return false;
  }
  const CScoreDocument::HeaderLines lines =
      m_score->Document().FormatHeaders(ScoreHeaderData::Mode::kExported, m_options.noTesteeName);
  return list->SaveAsText(path, lines.testee.c_str(), lines.task.c_str());
}

bool CDlgScoreExport::SaveBitmap(const std::string& path) const {
  const CScoreDocument::HeaderLines lines =
      m_score->Document().FormatHeaders(ScoreHeaderData::Mode::kExported, m_options.noTesteeName);
  // The table window builds the picture; unless saving without asking, it is shown modally and
  // only wxID_OK counts as success.
  CDlgScoreList table(const_cast<CDlgScoreExport*>(this), *m_score, lines.testee, lines.task, path, false);
  if (m_saveWithoutAsking) return table.SavePicture();
  return table.ShowModal() == wxID_OK;
}

}  // namespace qel
