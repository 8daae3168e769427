/*
 * Modal dialog that shows a CScoreDocument: an identification grid, one list control that shows
 * the sheet's rows or a graph panel in its place, five view buttons, list options, Z-mark boxes,
 * an age range, and buttons for output, quality, versions, help, save and close. The constructor
 * builds the controls, fills the list and sets which controls show. Every later action first
 * changes the sheet (Fill, MarkAll, SetChecked, SelectVariable) or the document (LoadChange,
 * SelectVersion), then calls FillList to refit the columns and UpdateControls to decide visibility
 * again. m_view is the view on show, while m_listView is the one whose rows the list holds. The
 * dialog ends with wxID_OK to save or wxID_CANCEL, which CScoreDialogFactory turns into its own
 * result.
 */
#include "scores/ui/DlgScore.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <utility>

#include "common/Prompt.h"
#include "common/ui/WxText.h"
#include "core/rundata/TaskRunData.h"
#include "core/settings/SystemSettings.h"
#include "scores/ScoreHelp.h"
#include "scores/ui/DlgScoreExport.h"
#include "scores/ui/DlgScoreList.h"
#include "scores/ui/DlgTaskParSpecTpGr.h"
#include "scores/ui/ListCtrlScore.h"
#include "scores/ui/ScoreDialogIcons.h"
#include "scores/ui/ScoreGraphsDraw.h"
#include "ui/ui/DlgHelp.h"

namespace qel {

namespace {

// The list and the graph panel get the same size, so switching between them keeps the layout.
constexpr int kListWidth = 560;
constexpr int kListHeight = 360;
// Room a column keeps beside its texts: the list draws a cell's text 8
// pixels narrower than its column and a heading with 6 on either side.
constexpr int kCellMargin = 12;
constexpr int kHeadingMargin = 16;
// The list draws a row's text 5 pixels after its picture.
constexpr int kImageMargin = 5;
// Only a task with this TaskId gets the Quality check button.
constexpr int kTappingTaskId = 35;
// The room between a group box's frame and its controls (the toolkit puts
// them on the frame's line).
constexpr int kGroupInset = 4;
constexpr int kHelpPercent = 100;
// Pixel size of the birth date mark bitmap.
constexpr int kMarkSize = 16;
// Both tables are indexed by the ScoreView value: radio button v shows static_cast<ScoreView>(v),
// so their order must follow the enum.
const char* const kViewCaptions[5] = {"B-Score", "Z-Score", "Z-Norm", "D-Score", "C-Score"};
const char* const kListTips[5] = {"List of basic score variables", "Z-score bars of marked variables",
                                  "Norm value curve of selected z-variable", "List of series score variables",
                                  "List of scores changes"};

// These views show the list; the Z bars and the Z norm curve show the graph panel instead.
bool IsTableView(ScoreView v) { return v == ScoreView::kBasic || v == ScoreView::kSeries || v == ScoreView::kChanges; }

}  // namespace

// Save keeps the focus when it is shown (a savable score in the basic view), Close otherwise.
CDlgScore::CDlgScore(wxWindow* parent, std::unique_ptr<CScoreDocument> document)
    : wxDialog(parent, wxID_ANY, "Score", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_doc(std::move(document)) {
  SetIcons(ScoreDialogIcons());
  Build();
  FillList();
  UpdateControls();
  if (m_save->IsShown()) {
    m_save->SetFocus();
  } else {
    m_close->SetFocus();
  }
}

CDlgScore::~CDlgScore() = default;

// False while the box does not exist yet or is unchecked.
bool CDlgScore::NoTesteeName() const { return m_noTesteeName && m_noTesteeName->GetValue(); }

void CDlgScore::Build() {
  const CScoreDocument& d = *m_doc;
  auto* top = new wxBoxSizer(wxVERTICAL);

  // Identification: each text as the lists show it, those joined in one
  // line taken one by one, each with its own tip.
  auto* ids = new wxFlexGridSizer(4, wxSize(8, 2));
  // An empty value becomes one space, so every value still gets a label of its own.
  auto text = [this](const std::string& value, const char* tip) {
    auto* t = new wxStaticText(this, wxID_ANY, ToWx(value.empty() ? std::string(" ") : value));
    if (tip) t->SetToolTip(tip);
    return t;
  };
  // The grid has four columns, so two caption/value pairs share a line; the values of one caption
  // sit side by side in a row of their own.
  auto add = [&](const std::string& caption, const char* tip, std::initializer_list<wxWindow*> values) {
    ids->Add(text(caption, tip), 0, wxALIGN_CENTER_VERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* v : values) row->Add(v, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    ids->Add(row, 0, wxALIGN_CENTER_VERTICAL);
  };
  // Project-bound lines need a project path, and testee lines need a testee code as well.
  const bool p = !d.m_projectPath.empty();
  const bool t = !d.m_testee.empty();
  if (p) {
    const char* tip = "Project file path for this score";
    add("Project", tip, {text(d.m_projectPath, tip)});
  }
  if (p && t) {
    const char* tip = "Testee Id for this score";
    add("Testee", tip, {text(d.m_testee, tip)});
  }
  add("Model", "Model Id for this score", {text(d.m_model, "Model Id for this score")});
  m_taskName = text(TextAsUtf8(d.m_taskName), "Name of task for this score");
  add("Task", "Task Id for this score", {text(TextAsUtf8(d.m_taskId), "Task Id for this score"), m_taskName});
  if (p && !d.IsPractice()) {
    const char* tip = "No. of assessment for this score";
    add("AssNo", tip, {text(std::to_string(d.m_assessment), tip)});
  }
  add(d.VersionText(), "Version of task for this score", {text("", nullptr)});
  add("Tested:", "Date of assessment", {text(d.m_testTimeText, "Date of assessment")});
  if (p && !d.IsPractice()) add("Date:", nullptr, {text(d.m_savedDateText, nullptr)});
  // The mark and the sex and handedness labels are created in every case and shown only when their
  // lines apply.
  m_birthDateMark = new wxStaticBitmap(this, wxID_ANY, BirthDateDiffersMark(kMarkSize));
  m_birthDateMark->Show(BirthDateMarkShown());
  m_sexText = text(d.m_sexText, "Testee's sex");
  m_handednessText = text(d.m_handednessText, "Testee's handedness");
  if (p && t) {
    add("Testee's first name", nullptr, {text(TextAsUtf8(d.m_firstName), nullptr)});
    add("Testee's surname", nullptr, {text(TextAsUtf8(d.m_surname), nullptr)});
    add("Birthdate", "Birthdate of testee", {text(d.m_birthDateText, "Birthdate of testee"), m_birthDateMark});
    add("Sex, handedness", nullptr, {m_sexText, m_handednessText});
    add("Testee's age, years", "Age of testee in years", {text(d.m_ageText, "Age of testee in years")});
  } else {
    // These two were made as children of the dialog but belong to no sizer here, so they are
    // hidden rather than left where the dialog puts them.
    m_sexText->Hide();
    m_handednessText->Hide();
  }
  // The note is placed only beside the tester line and is shown per CfrNoteShown.
  m_cfrNote = text("<- CFR compliant project", nullptr);
  m_cfrNote->Show(CfrNoteShown());
  if (!d.m_testerId.empty()) {
    add("Tester is:", nullptr,
        {text(TextAsUtf8(d.m_testerId) + ", " + TextAsUtf8(d.m_testerFirstName) + " " + TextAsUtf8(d.m_testerSurname),
              nullptr),
         m_cfrNote});
  }
  if (!d.m_durationText.empty()) add(d.m_durationText, "Duration of the assessment", {text("", nullptr)});
  m_countText = text(d.Sheet().CountText(), "Number of variables 'displayed'/'total'");
  add("Variables:", "Number of variables 'displayed'/'total'", {m_countText});
  top->Add(ids, 0, wxALL | wxEXPAND, 6);

  auto* middle = new wxBoxSizer(wxHORIZONTAL);
  auto* listBox = new wxBoxSizer(wxVERTICAL);
  CListCtrlScore::Owner owner;
  // Selecting a row makes its variable current; a double click on a Z variable's row also opens
  // the norm view.
  owner.rowSelected = [this](int row) { SelectRow(row); };
  owner.rowDoubleClicked = [this](int row) {
    // A Z score's row shows its norm curve.
    SelectRow(row);
    const int var = m_doc->Sheet().CurrentVariable();
    if (var >= 0 && m_doc->Sheet().HasZScore(var)) ShowView(ScoreView::kZNorm);
  };
  m_list = new CListCtrlScore(this, m_doc->Sheet(), wxSize(kListWidth, kListHeight), std::move(owner));
  // The graph panel paints its whole area itself through PaintGraph and starts hidden behind the
  // list.
  m_graph = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(kListWidth, kListHeight));
  m_graph->SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_graph->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintGraph(); });
  m_graph->Hide();
  listBox->Add(m_list, 1, wxEXPAND);
  listBox->Add(m_graph, 1, wxEXPAND);
  middle->Add(listBox, 1, wxEXPAND | wxALL, 4);

  auto* side = new wxBoxSizer(wxVERTICAL);
  for (int v = 0; v < 5; ++v) {
    // The first button opens the radio group, so exactly one view is checked.
    m_views[v] =
        new wxRadioButton(this, wxID_ANY, kViewCaptions[v], wxDefaultPosition, wxDefaultSize, v == 0 ? wxRB_GROUP : 0);
    m_views[v]->Bind(wxEVT_RADIOBUTTON, [this, v](wxCommandEvent&) { ShowView(static_cast<ScoreView>(v)); });
    side->Add(m_views[v], 0, wxBOTTOM, 2);
  }
  m_views[0]->SetToolTip("Basic performance scores list");
  m_views[1]->SetToolTip("Z-score values of marked task performance scores");
  m_views[2]->SetToolTip("Norm mean value for selected performance score");
  m_views[3]->SetToolTip("Detailed scores list for task series");
  m_views[4]->SetToolTip("List of scores changes");
  m_groupList = new wxCheckBox(this, wxID_ANY, "Group list");
  m_longList = new wxCheckBox(this, wxID_ANY, "Long list");
  m_fullList = new wxCheckBox(this, wxID_ANY, "Full list");
  m_groupList->SetToolTip("Grouped view (spreadsheet) of basic performance scores");
  m_longList->SetToolTip(
      "View additional values (median RT, log(RT), RT of slowest 25% of correct responses, RT of fastest 25% of "
      "correct responses)");
  m_fullList->SetToolTip("All possible scores for this task will be shown");
  // Any of the three boxes hands all three states on, so SetListOption always gets a full set.
  for (wxCheckBox* c : {m_groupList, m_longList, m_fullList}) {
    c->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
      SetListOption(m_groupList->GetValue(), m_longList->GetValue(), m_fullList->GetValue());
    });
    side->Add(c, 0, wxTOP, 4);
  }
  auto* mark = new wxStaticBoxSizer(wxVERTICAL, this, "Mark Z-vars");
  m_markBox = mark->GetStaticBox();
  m_detailed = new wxCheckBox(mark->GetStaticBox(), wxID_ANY, "Detailed");
  m_summary = new wxCheckBox(mark->GetStaticBox(), wxID_ANY, "Summary");
  m_detailed->SetToolTip("Mark all z-scores excluding the summary z-scores");
  m_summary->SetToolTip("Mark summary z-scores only");
  // The first two arguments tell MarkAll which box changed; the last two are both boxes' current
  // states.
  m_detailed->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetMarks(true, false); });
  m_summary->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SetMarks(false, true); });
  mark->Add(m_detailed, 0, wxLEFT | wxRIGHT, kGroupInset);
  mark->Add(m_summary, 0, wxLEFT | wxRIGHT | wxBOTTOM, kGroupInset);
  side->Add(mark, 0, wxTOP | wxEXPAND, 6);

  auto* ages = new wxStaticBoxSizer(wxHORIZONTAL, this, "Age range");
  m_ageBox = ages->GetStaticBox();
  m_ageLow = new wxStaticText(ages->GetStaticBox(), wxID_ANY, "0", wxDefaultPosition, wxSize(24, -1));
  m_ageLowSpin = new wxSpinButton(ages->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
  m_ageHigh = new wxStaticText(ages->GetStaticBox(), wxID_ANY, "80", wxDefaultPosition, wxSize(24, -1));
  m_ageHighSpin = new wxSpinButton(ages->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
  m_ageLow->SetToolTip("Low age limit of Z-norm graph");
  m_ageHigh->SetToolTip("High age limit of Z-norm graph");
  m_ageLowSpin->SetToolTip("Select low age limit of Z-norm graph");
  m_ageHighSpin->SetToolTip("Select high age limit of Z-norm graph");
  for (wxSpinButton* s : {m_ageLowSpin, m_ageHighSpin}) {
    // Range -1..1 at 0, and each arrow event is vetoed, so the value never moves and neither arrow
    // ever reaches a limit and stops.
    s->SetRange(-1, 1);
    s->SetValue(0);
  }
  // Each arrow moves its end of the range the way its sign says: "+" ten
  // years older, "-" ten years younger (in the range's steps, -1 raises an
  // end and +1 lowers it).
  m_ageLowSpin->Bind(wxEVT_SPIN_UP, [this](wxSpinEvent& e) {
    StepAgeLow(-1);
    e.Veto();
  });
  m_ageLowSpin->Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent& e) {
    StepAgeLow(1);
    e.Veto();
  });
  m_ageHighSpin->Bind(wxEVT_SPIN_UP, [this](wxSpinEvent& e) {
    StepAgeHigh(-1);
    e.Veto();
  });
  m_ageHighSpin->Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent& e) {
    StepAgeHigh(1);
    e.Veto();
  });
  ages->AddSpacer(kGroupInset);
  ages->Add(new wxStaticText(ages->GetStaticBox(), wxID_ANY, "From"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
  ages->Add(m_ageLow, 0, wxALIGN_CENTER_VERTICAL);
  ages->Add(m_ageLowSpin, 0, wxRIGHT, 6);
  ages->Add(new wxStaticText(ages->GetStaticBox(), wxID_ANY, "To"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
  ages->Add(m_ageHigh, 0, wxALIGN_CENTER_VERTICAL);
  ages->Add(m_ageHighSpin, 0, wxRIGHT | wxBOTTOM, kGroupInset);
  side->Add(ages, 0, wxTOP | wxEXPAND, 6);

  m_changeNo = new wxStaticText(this, wxID_ANY, " ");
  m_changeNo->SetToolTip("N of score change displayed");
  side->Add(m_changeNo, 0, wxTOP, 6);
  middle->Add(side, 0, wxALL, 6);
  top->Add(middle, 1, wxEXPAND);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  // Read by NoTesteeName when printing or exporting; toggling it only updates the controls.
  m_noTesteeName = new wxCheckBox(this, wxID_ANY, "No testee name");
  m_noTesteeName->SetToolTip("Exclude testee name from the exported/printed data");
  auto* output = new wxStaticBoxSizer(wxHORIZONTAL, this, "Export/Print");
  m_outputBox = output->GetStaticBox();
  m_export = new wxButton(m_outputBox, wxID_ANY, "Export");
  m_export->SetToolTip("Export this data to file for use in other programs");
  m_print = new wxButton(m_outputBox, wxID_ANY, "Print");
  m_print->SetToolTip("Print this data");
  output->Add(m_export, 0, wxLEFT | wxBOTTOM, kGroupInset);
  output->Add(m_print, 0, wxLEFT | wxRIGHT | wxBOTTOM, kGroupInset);
  m_quality = new wxButton(this, wxID_ANY, "Quality check");
  m_quality->SetToolTip("View quality of responses data");
  m_changes = new wxButton(this, wxID_ANY, ToWx(d.ChangesListCaption()));
  m_changes->SetToolTip("View list of changes available for this assessment");
  m_help = new wxButton(this, wxID_ANY, "Help");
  m_help->SetToolTip("Some explanations for this dialog");
  m_save = new wxButton(this, wxID_ANY, "Save");
  m_save->SetToolTip("Save data into the Qel database (Qel project)");
  m_close = new wxButton(this, wxID_ANY, "Close");
  m_close->SetToolTip("Close this window");
  buttons->Add(m_noTesteeName, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  buttons->Add(output, 0, wxALIGN_BOTTOM | wxRIGHT, 4);
  for (wxButton* b : {m_quality, m_changes}) buttons->Add(b, 0, wxALIGN_BOTTOM | wxRIGHT, 4);
  buttons->AddStretchSpacer();
  buttons->Add(m_help, 0, wxALIGN_BOTTOM | wxRIGHT, 4);
  buttons->Add(m_save, 0, wxALIGN_BOTTOM | wxRIGHT, 4);
  buttons->Add(m_close, 0, wxALIGN_BOTTOM);
  top->Add(buttons, 0, wxALL | wxEXPAND, 6);
  SetSizerAndFit(top);

  m_export->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnExport(); });
  m_print->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPrint(); });
  m_quality->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnQualityCheck(); });
  m_help->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnHelp(); });
  m_changes->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChangesList(); });
  // Save ends the dialog at once without the question CloseAsked puts.
  m_save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); });
  m_close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CloseAsked(); });
  // Closing the window goes through the same question as Close and Escape.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { CloseAsked(); });
  // Escape and unmodified F1 are taken here; every other key goes on to the control.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_ESCAPE) {
      CloseAsked();
      return;
    }
    // F1: the help book's page on the control that has the focus.
    if (e.GetKeyCode() == WXK_F1 && !e.HasAnyModifiers()) {
      RequestHelp(wxWindow::FindFocus());
      return;
    }
    e.Skip();
  });
  // A help event from a control opens that control's topic; one without an event object is found
  // by its id.
  Bind(wxEVT_HELP, [this](wxHelpEvent& e) {
    auto* control = wxDynamicCast(e.GetEventObject(), wxWindow);
    RequestHelp(control ? control : FindWindow(e.GetId()));
  });
  m_noTesteeName->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateControls(); });
  // Skip lets the list do its own sizing before the last column is stretched to the new width.
  m_list->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    e.Skip();
    StretchLastColumn();
  });
  // A click on a row's box, or Space on the row with the focus, turns it
  // over; a second click of a double click turns it back, as on a box.
  auto clickBox = [this](wxMouseEvent& e) {
    // BoxAt gives a negative row when the point is on no check box; such clicks are skipped so the
    // list selects rows as usual.
    const long row = m_list->BoxAt(e.GetPosition());
    if (row < 0) {
      e.Skip();
      return;
    }
    ToggleBox(row);
  };
  m_list->Bind(wxEVT_LEFT_DOWN, clickBox);
  m_list->Bind(wxEVT_LEFT_DCLICK, clickBox);
  // Space toggles only the focused row, and only if that row has a box.
  m_list->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
    const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (e.GetKeyCode() == WXK_SPACE && !e.HasAnyModifiers() && row >= 0 && m_list->HasBox(row)) {
      ToggleBox(row);
      return;
    }
    e.Skip();
  });
}

// The row is refreshed even when the sheet refuses, so the box redraws the sheet's unchanged mark.
void CDlgScore::ToggleBox(long row) {
  // The box shows the sheet's mark: refused, it stays as it was.
  CheckRow(static_cast<int>(row), !m_list->IsItemChecked(row));
  m_list->RefreshItem(row);
}

// m_listView records whose rows the list now holds, which ShowView reads to decide whether the
// basic view must be filled again.
void CDlgScore::FillList() {
  const CScoreSheet& sheet = m_doc->Sheet();
  m_listView = m_view;
  m_list->Freeze();
  // The argument is false only in the changes view.
  m_list->ShowSheet(m_view != ScoreView::kChanges);
  FitColumns();
  m_list->Refresh();
  m_list->Thaw();
  std::string caption = m_doc->Caption();
  SetTitle(ToWx(caption));
  m_countText->SetLabel(ToWx(sheet.CountText()));
}

void CDlgScore::FitColumns() {
  // Every column as wide as its widest text in the list's font (a column
  // of fixed width cut values to "248...." and hid the numbers behind the
  // check boxes).
  const CScoreSheet& sheet = m_doc->Sheet();
  const auto& columns = sheet.Columns();
  m_columnWidths.assign(columns.size(), 0);
  for (size_t c = 0; c < columns.size(); ++c) {
    int cells = 0;
    for (const ScoreRow& row : sheet.Rows()) {
      if (c < row.cells.size() && !row.cells[c].empty()) {
        cells = std::max(cells, m_list->GetTextExtent(ToWx(row.cells[c])).x);
      }
    }
    // Width is the larger of widest cell plus 12 and heading plus 16: a widest cell of 40 px and a
    // heading of 30 px give max(52, 46) = 52.
    int width = std::max(cells + kCellMargin, m_list->GetTextExtent(ToWx(columns[c].heading)).x + kHeadingMargin);
    // The first column also holds the row's picture, so it gets the picture's width and its 5 px
    // gap.
    if (c == 0 && m_list->ImageWidth() > 0) width += m_list->ImageWidth() + kImageMargin;
    m_columnWidths[c] = width;
    m_list->SetColumnWidth(static_cast<int>(c), width);
  }
  // The dialog grows, within the screen, until the columns stand beside
  // one another in the list (in the grouped changes view the new side fell
  // off its right edge).
  int wanted = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_list);
  for (int w : m_columnWidths) wanted += w;
  const int more = wanted - m_list->GetClientSize().x;
  if (more > 0) {
    const wxRect screen = wxDisplay(this).GetClientArea();
    const wxRect now = GetRect();
    const int width = std::min(now.width + more, screen.width);
    if (width > now.width) {
      // x moves left just enough to keep the right edge on screen: screen x 0 and width 1920,
      // dialog at x 1500 growing to 800 wide gives x = max(0, min(1500, 1120)) = 1120.
      const int x = std::max(screen.x, std::min(now.x, screen.GetRight() + 1 - width));
      SetSize(x, now.y, width, now.height);
      Layout();
    }
  }
  StretchLastColumn();
}

// The last column gets the larger of its fitted width and the room left, so it never becomes
// narrower than its own texts.
void CDlgScore::StretchLastColumn() {
  // The last column (the variables' labels) takes the room the others leave.
  const int last = m_list->GetColumnCount() - 1;
  if (last < 0) return;
  int others = 0;
  for (int c = 0; c < last; ++c) others += m_list->GetColumnWidth(c);
  const int room = m_list->GetClientSize().x - others;
  // A column that FitColumns has not measured counts as width 0.
  const int own = last < static_cast<int>(m_columnWidths.size()) ? m_columnWidths[static_cast<size_t>(last)] : 0;
  m_list->SetColumnWidth(last, std::max(own, room));
}

// Views that show the same list rows only switch visibility; a switch that needs other rows
// refills the sheet first.
void CDlgScore::ShowView(ScoreView view) {
  if (view == m_view) return;
  const ScoreView before = m_view;
  m_view = view;
  CScoreSheet& sheet = m_doc->Sheet();
  if (view == ScoreView::kChanges) {
    // When no earlier version can be loaded the previous view stays, and UpdateControls sets its
    // radio button back.
    if (!m_doc->LoadChange()) {
      m_view = before;
      UpdateControls();
      return;
    }
    FillList();
  } else if (view == ScoreView::kSeries || (view == ScoreView::kBasic && m_listView != ScoreView::kBasic)) {
    // The series view is built and marked anew each time; the basic view
    // only when the list holds another's rows (coming from the series or
    // the changes view): from the graphs the rows and their ticks stay.
    sheet.Fill(view);
    sheet.MarkAll(true, true, m_detailed->GetValue(), m_summary->GetValue());
    FillList();
  }
  // The list and the graph panel take turns in the same sizer slot.
  const bool graph = !IsTableView(view);
  m_list->Show(!graph);
  m_graph->Show(graph);
  Layout();
  m_graph->Refresh();
  UpdateControls();
}

// Called from any of the three boxes; the boxes are set back from the arguments so they always
// match the sheet's options.
void CDlgScore::SetListOption(bool groupList, bool longList, bool fullList) {
  CScoreSheet& sheet = m_doc->Sheet();
  sheet.Options() = {groupList, longList, fullList};
  m_groupList->SetValue(groupList);
  m_longList->SetValue(longList);
  m_fullList->SetValue(fullList);
  // Each row takes its tick from its variable's mark.
  if (m_view == ScoreView::kChanges) {
    // The changes view is rebuilt by the document; its success is not checked here.
    m_doc->LoadChange();
  } else {
    // From a graph view the basic rows are rebuilt, since the graphs use them.
    sheet.Fill(m_view == ScoreView::kSeries ? ScoreView::kSeries : ScoreView::kBasic);
  }
  FillList();
  UpdateControls();
}

void CDlgScore::SetMarks(bool detailed, bool summary) {
  m_doc->Sheet().MarkAll(detailed, summary, m_detailed->GetValue(), m_summary->GetValue());
  FillList();
  UpdateControls();
}

// A row's key is its variable index plus 1; 0 (norm rows, group rows, or a row past the end) means
// no single variable.
int CDlgScore::RowKey(int row) const {
  const auto& rows = m_doc->Sheet().Rows();
  return row >= 0 && static_cast<size_t>(row) < rows.size() ? rows[static_cast<size_t>(row)].key : 0;
}

// Rows of no variable are refused; controls are updated even on refusal because the Z view's
// enabling depends on AnyChecked.
bool CDlgScore::CheckRow(int row, bool checked) {
  if (row < 0 || row >= m_list->GetItemCount()) return false;
  const int key = RowKey(row);
  if (key <= 0) return false;
  const bool ok = m_doc->Sheet().SetChecked(key - 1, checked);
  if (ok) m_list->RefreshItem(row);
  UpdateControls();
  return ok;
}

void CDlgScore::SelectRow(int row) {
  if (row < 0 || row >= m_list->GetItemCount()) return;
  // A row of no single variable passes -1.
  m_doc->Sheet().SelectVariable(RowKey(row) - 1);
  UpdateControls();
}

void CDlgScore::StepAgeLow(int step) {
  // The graph is redrawn only when the range changed; the labels are updated either way.
  if (StepNormAgeLow(NormGraphAgeRange(), step)) m_graph->Refresh();
  UpdateControls();
}

void CDlgScore::StepAgeHigh(int step) {
  if (StepNormAgeHigh(NormGraphAgeRange(), step)) m_graph->Refresh();
  UpdateControls();
}

// A score that may not be saved closes as cancelled without a question.
void CDlgScore::CloseAsked() {
  if (!m_doc->MaySave()) {
    EndModal(wxID_CANCEL);
    return;
  }
  // Graph views return to the basic list before the question is put.
  if (m_view != ScoreView::kBasic && m_view != ScoreView::kChanges) ShowView(ScoreView::kBasic);
  const int answer =
      ShowPrompt("Save this score into database?", "Score", kPromptYesNoCancel | kPromptIconQuestion | kPromptDefault3);
  // Cancel, the default button, leaves the dialog open.
  if (answer == kAnswerYes) EndModal(wxID_OK);
  if (answer == kAnswerNo) EndModal(wxID_CANCEL);
}

// Decides which controls are shown and enabled from the document, the sheet's counts and the
// current view; b is true when a list of scores (basic or series) is shown.
void CDlgScore::UpdateControls() {
  const CScoreDocument& d = *m_doc;
  const CScoreSheet& sheet = d.Sheet();
  const bool practice = d.IsPractice();
  const bool b = m_view == ScoreView::kBasic || m_view == ScoreView::kSeries;
  const int current = sheet.CurrentVariable();
  const bool currentZ = current >= 0 && sheet.HasZScore(current);
  for (int v = 0; v < 3; ++v) m_views[v]->Show(!practice);
  // The graphs and the changes are offered from a list of scores only.
  m_views[1]->Enable(b && sheet.GetCounts().testOnlyWithZ > 0 && sheet.AnyChecked());
  // The norm curve needs an ungrouped list and a current variable with a Z score.
  m_views[2]->Enable(b && !m_groupList->GetValue() && currentZ);
  m_views[3]->Show(!practice && sheet.GetCounts().series > 0);
  m_views[4]->Show(d.ChangesAvailable());
  m_views[4]->Enable(b && d.ChangesAvailable());
  m_views[static_cast<int>(m_view)]->SetValue(true);
  m_longList->Show(b && sheet.GetCounts().longList > 0);
  m_groupList->Show((b || m_view == ScoreView::kChanges) && sheet.GetCounts().grouped > 0);
  m_fullList->Show(b && sheet.GetCounts().fullList > 0);
  // Marking is offered on an ungrouped, non-practice list of scores.
  const bool marks = b && !m_groupList->GetValue() && !practice;
  m_markBox->Show(marks);
  m_detailed->Show(marks);
  m_summary->Show(marks);
  m_detailed->Enable(sheet.AnyDetailedValue());
  m_summary->Enable(sheet.AnySummaryValue());
  const bool ages = m_view == ScoreView::kZNorm;
  m_ageBox->Show(ages);
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_ageLow, m_ageHigh, m_ageLowSpin, m_ageHighSpin}) w->Show(ages);
  const NormAgeRange& range = NormGraphAgeRange();
  m_ageLow->SetLabel(std::to_string(range.low));
  m_ageHigh->SetLabel(std::to_string(range.high));
  // Export, print and the no-name box need a task and a non-practice score.
  const bool out = !practice && d.TaskAvailable();
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_outputBox, m_export, m_print, m_noTesteeName}) w->Show(out);
  m_quality->Show(d.Task() && d.Task()->TaskId == kTappingTaskId);
  m_save->Show(d.MaySave() && m_view == ScoreView::kBasic);
  const bool changeList =
      !d.MaySave() && d.m_user.cfrMode && d.IsCfr() && m_view == ScoreView::kChanges && d.Versions().size() > 2;
  m_changeNo->Show(changeList);
  m_changes->Show(changeList && GetScoreVersionsDialog() != nullptr);
  m_cfrNote->Show(CfrNoteShown());
  m_birthDateMark->Show(BirthDateMarkShown());
  m_changeNo->SetLabel(ToWx(d.ChangeNoText()));
  m_list->SetToolTip(kListTips[static_cast<int>(m_view)]);
  m_graph->SetToolTip(kListTips[static_cast<int>(m_view)]);
  Layout();
}

bool CDlgScore::BirthDateMarkShown() const {
  return !m_doc->m_projectPath.empty() && !m_doc->m_testee.empty() && m_doc->BirthDateDiffers();
}

bool CDlgScore::CfrNoteShown() const { return !m_doc->m_projectPath.empty() && !m_doc->m_testerId.empty(); }

void CDlgScore::PaintGraph() {
  const CScoreSheet& sheet = m_doc->Sheet();
  // The norm curve draws into the panel itself; every other graph view draws the marked Z bars
  // through a paint DC.
  if (m_view == ScoreView::kZNorm && m_doc->Task() && sheet.CurrentVariable() >= 0) {
    DrawNormCurveInWindow(m_doc->Task(), sheet.CurrentVariable(), NormGraphAgeRange().divisions, m_graph, nullptr,
                          m_doc->m_age, sheet.CurrentTval(), sheet.CurrentZ(), nullptr);
    return;
  }
  wxPaintDC dc(m_graph);
  const wxRect rect(wxPoint(0, 0), m_graph->GetClientSize());
  DrawZScoreBars(dc, rect, sheet.MarkedBars(), rect.height, nullptr);
}

std::string CDlgScore::ToolTipOf(const wxWindow* control) const {
  if (!control) return std::string();
  return control->GetToolTipText().ToStdString(wxConvUTF8);
}

void CDlgScore::OnExport() {
  const bool graph = !IsTableView(m_view);
  CDlgScoreExport dialog(this, *this, graph);
  // Table and graph exports keep separate paths and types, which are kept only when the export
  // dialog ends with OK.
  dialog.SetTarget(graph ? m_graphPath : m_tablePath, graph ? m_graphType : m_tableType);
  if (dialog.ShowModal() != wxID_OK) return;
  (graph ? m_graphPath : m_tablePath) = dialog.GetPath();
  (graph ? m_graphType : m_tableType) = dialog.GetType();
}

void CDlgScore::OnPrint() {
  // The printed headers follow the No testee name box.
  const CScoreDocument::HeaderLines lines = m_doc->FormatHeaders(ScoreHeaderData::Mode::kPrinted, NoTesteeName());
  CDlgScoreList table(this, *this, lines.testee, lines.task, std::string(), true);
  table.ShowModal();
}

void CDlgScore::OnQualityCheck() {
  // A reopened score's responses come from its project.
  const ITaskRunData* runData = m_doc->ReadResponses();
  // Nothing opens without a task or without responses.
  if (!m_doc->Task() || !runData) return;
  CDlgTaskParSpecTpGr graph(this, m_doc->Task(), runData);
  graph.ShowModal();
}

std::vector<uint32_t> CDlgScore::HelpTextIds() const {
  // The help text is put together from the controls that are shown at the moment.
  ScoreHelpParts parts;
  parts.basicShown = m_views[0]->IsShown();
  parts.zShown = m_views[1]->IsShown();
  parts.zNormShown = m_views[2]->IsShown();
  parts.zNormEnabled = m_views[2]->IsEnabled();
  parts.view = static_cast<int>(m_view);
  parts.longListShown = m_longList->IsShown();
  parts.groupListShown = m_groupList->IsShown();
  parts.fullListShown = m_fullList->IsShown();
  parts.markShown = m_markBox->IsShown();
  parts.ageRangeShown = m_ageBox->IsShown();
  parts.exportShown = m_export->IsShown() && m_print->IsShown();
  return ScoreHelpTextIds(parts, g_Language);
}

void CDlgScore::OnHelp() {
  const std::string rtf = BuildScoreHelp(HelpTextIds(), [](uint32_t id) { return LoadProgramText(id); });
  CDlgHelp help(rtf.c_str(), "Score Help", this, kHelpPercent);
  help.ShowModal();
}

std::string CDlgScore::HelpTopicOf(const wxWindow* control) const {
  // The graph panel shares the list's topic.
  const std::pair<const wxWindow*, ScoreHelpControl> controls[] = {
      {m_list, ScoreHelpControl::kList},           {m_graph, ScoreHelpControl::kList},
      {m_views[0], ScoreHelpControl::kViewB},      {m_views[1], ScoreHelpControl::kViewZ},
      {m_views[2], ScoreHelpControl::kViewZNorm},  {m_longList, ScoreHelpControl::kLongList},
      {m_groupList, ScoreHelpControl::kGroupList}, {m_fullList, ScoreHelpControl::kFullList},
      {m_markBox, ScoreHelpControl::kMarkZ},       {m_ageBox, ScoreHelpControl::kAgeRange},
      {m_export, ScoreHelpControl::kExport},
  };
  // The control itself or the group it stands in (a box's check boxes, the
  // list's own windows).
  for (const wxWindow* w = control; w && w != this; w = w->GetParent()) {
    for (const auto& [window, which] : controls) {
      if (w == window) return ScoreHelpTopic(which, static_cast<int>(m_view));
    }
  }
  return std::string();
}

void CDlgScore::RequestHelp(wxWindow* control) {
  // Handled in every case: a control without a page shows nothing.
  const std::string topic = HelpTopicOf(control);
  if (!topic.empty()) ShowProgramHelpTopic(topic, this);
}

void CDlgScore::OnChangesList() {
  IScoreVersionsDialog* versions = GetScoreVersionsDialog();
  CScoreDocument& d = *m_doc;
  // Without a versions dialog or a project path there is nothing to choose from.
  if (!versions || d.m_projectPath.empty()) return;
  ScoreVersionsRequest request;
  request.parent = this;
  request.projectPath = d.m_projectPath;
  request.projectName = d.m_projectName;
  request.testee = d.m_testee;
  request.model = d.m_model;
  request.task = d.m_taskId;
  request.assessment = d.m_assessment;
  request.selected = d.SelectedVersion();
  const int chosen = versions->ChooseVersion(request);
  // A negative or out-of-range choice, such as a cancelled dialog, changes nothing.
  if (chosen < 0 || chosen >= static_cast<int>(d.Versions().size())) return;
  const int before = d.SelectedVersion();
  d.SelectVersion(chosen);
  // The oldest version has none before it: the view stays as it was.
  if (!d.LoadChange()) {
    d.SelectVersion(before);
  } else {
    FillList();
  }
  UpdateControls();
}

// Builds a freshly computed document from the request and the factory's store and user, and shows
// it modally; OK is returned as kScoreDialogOk and any other end as wxID_CANCEL.
int CScoreDialogFactory::RunScoreDialog(const ScoreDialogRequest& request) {
  CScoreDocument::Computed computed;
  computed.runData = request.runData;
  computed.store = m_store;
  computed.testee = request.testeeCode;
  computed.model = request.modelName;
  computed.task = request.task;
  computed.partFilter = request.part;
  computed.maySave = request.savable;
  computed.practice = request.practice;
  CDlgScore dialog(request.parent, std::make_unique<CScoreDocument>(computed, m_user));
  return dialog.ShowModal() == wxID_OK ? kScoreDialogOk : wxID_CANCEL;
}

}  // namespace qel
