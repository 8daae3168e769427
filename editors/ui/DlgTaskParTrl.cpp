/*
 * Builds the Trials page and keeps it in step with the task and the plug-in's published trial
 * lists. Three list controls, indexed by Source, are filled from the library's code arrays through
 * Codes. Picking a row in a list arrives as a notify event: the page then remembers the row per
 * list, copies that list into the host's current trial list, and has the plug-in draw the trial on
 * the page's windowed display. UpdatePage recomputes the captions, counts, interruption texts and
 * visibility, then restores the remembered selection. The scale slider and the trials spin write
 * straight into the task.
 */
#include "editors/ui/DlgTaskParTrl.h"

#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "common/ui/QelNotify.h"
#include "common/ui/WxText.h"
#include "core/model/ExpModelTask.h"
#include "core/rundata/TaskRunData.h"
#include "core/ui/ListCtrlQel.h"
#include "display/ui/DDDisplay.h"
#include "editors/EditorRuns.h"
#include "editors/GeneralPageRules.h"
#include "editors/TrialsRules.h"
#include "editors/ui/EditorServices.h"
#include "editors/ui/UpDown.h"
#include "engine/host/ui/TaskHost.h"
#include "include/qel/Resources.h"

namespace qel {

namespace {

const char* const kColumns[] = {"No.", "Trial"};
const int kColumnWidths[] = {-40, 60};
// Row images in FillList: the first for codes the task reports as target trials, the second for
// every other code.
constexpr int kTargetImage = 13;
constexpr int kOtherImage = 14;
// The preview starts at 4:3; FitPreviewWindow then gives it the primary display's aspect.
constexpr int kPreviewWidth = 240;
constexpr int kPrimaryDisplay = 0;
// The preview without a trial: the black the plug-ins draw their trials on.
constexpr COLORREF kPreviewBackground = 0x000000;

// A width of -1 leaves the label at its default width.
wxStaticText* Label(wxWindow* parent, int id, const char* text, int width = -1) {
  return new wxStaticText(parent, id, text, wxDefaultPosition, wxSize(width, -1));
}

}  // namespace

CDlgTaskParTrl::CDlgTaskParTrl(wxWindow* parent, const EditorServices& services)
    : CDlgTaskParPage(parent, services), m_display(std::make_unique<CDDDisplay>()) {
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  auto* listsColumn = new wxBoxSizer(wxVERTICAL);
  // Both arrays follow the Source order (practice, test, dummy), because m_lists[s] is later
  // indexed by Source and OnPageNotify maps each code back to its source.
  const int listIds[3] = {kIdPracticeList, kIdTestList, kIdDummyList};
  const int codes[3] = {kCodePractice, kCodeTest, kCodeDummy};
  struct ListLabels {
    int labelId;
    const char* label;
    int lengthId;
  } labels[3] = {{kIdPracticeLabel, "Practice length, trls", kIdPracticeLength},
                 {kIdTestLabel, "Test length, trls", kIdTestLength},
                 {kIdDummyLabel, "Dummy trials:", kIdDummyLength}};
  auto* lists = new wxBoxSizer(wxHORIZONTAL);
  for (int s = 0; s < 3; ++s) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(Label(this, labels[s].labelId, labels[s].label), 0);
    column->Add(Label(this, labels[s].lengthId, "", 90), 0);
    m_lists[s] = new CListCtrlQel(this, listIds[s], wxDefaultPosition, wxSize(130, 200));
    m_lists[s]->SetColumns(kColumns, kColumnWidths, 2, false);
    m_lists[s]->SetSingleStyle(wxLC_SINGLE_SEL);
    // The list reports row selections to this page with its own code, which OnPageNotify turns
    // into a SelectForPreview on that list.
    m_lists[s]->m_keyList.m_ownerWindow = this;
    m_lists[s]->m_eventCodes[CListCtrlQel::kEventSelected] = codes[s];
    column->Add(m_lists[s], 1, wxEXPAND);
    lists->Add(column, 1, wxEXPAND | wxRIGHT, 4);
    // Giving focus to another list previews that list's remembered row; Skip keeps the default
    // focus handling.
    m_lists[s]->Bind(wxEVT_SET_FOCUS, [this, s](wxFocusEvent& e) {
      Refocus(s);
      e.Skip();
    });
  }
  listsColumn->Add(lists, 1, wxEXPAND);

  // A group's controls stand clear of its frame; a group is as wide as the
  // longest caption it shows.
  constexpr int kInGroup = wxLEFT | wxRIGHT | wxBOTTOM;
  auto* rules = new wxBoxSizer(wxHORIZONTAL);
  auto* trialsBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Trials");
  trialsBox->GetStaticBox()->SetId(kIdTrialsGroup);
  trialsBox->Add(
      new wxTextCtrl(trialsBox->GetStaticBox(), kIdTrials, "", wxDefaultPosition, wxSize(60, -1), wxTE_READONLY), 0,
      wxALIGN_CENTER_VERTICAL | kInGroup, kGroupInset);
  m_trialsSpin = new CUpDown(trialsBox->GetStaticBox(), kIdTrialsSpin, [this](int step) { StepTrials(step); });
  trialsBox->Add(m_trialsSpin, 0, wxRIGHT | wxBOTTOM, kGroupInset);
  // Both captions are listed because UpdatePage switches this group to "Time,sec" for timed tasks,
  // so the box already fits the wider one.
  FitGroupToCaptions(trialsBox, {"Trials", "Time,sec"});
  rules->Add(trialsBox, 0, wxRIGHT, 4);
  auto* zBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Z-trials");
  zBox->GetStaticBox()->SetId(kIdZGroup);
  zBox->Add(Label(zBox->GetStaticBox(), kIdZTrials, "", 50), 0, wxALIGN_CENTER_VERTICAL | kInGroup, kGroupInset);
  FitGroupToCaptions(zBox, {"Z-trials", "Z-time,sec"});
  rules->Add(zBox, 0, wxRIGHT, 4);
  auto* before = new wxStaticBoxSizer(wxHORIZONTAL, this, "Before interruption");
  before->GetStaticBox()->SetId(kIdBeforeGroup);
  before->Add(Label(before->GetStaticBox(), kIdInterruptionLabel, "ACs/OMs allowed"), 0,
              wxALIGN_CENTER_VERTICAL | kInGroup, kGroupInset);
  before->Add(new wxTextCtrl(before->GetStaticBox(), kIdInterruptionLimit, "", wxDefaultPosition, wxSize(50, -1),
                             wxTE_READONLY),
              0, wxRIGHT | wxBOTTOM, kGroupInset);
  FitGroupToCaptions(before, {"Before interruption"});
  rules->Add(before, 0);
  listsColumn->Add(rules, 0, wxTOP, 4);
  // The trial replacement stands beside the "After interruption" box, not in
  // it: it shows for every interruptible task, the box only in the modes
  // that continue the task.
  auto* interruption = new wxBoxSizer(wxHORIZONTAL);
  auto* replacement = new wxBoxSizer(wxVERTICAL);
  replacement->Add(Label(this, kIdReplacementLabel, "Trial replacement"), 0, wxBOTTOM, 2);
  replacement->Add(new wxTextCtrl(this, kIdReplacement, "", wxDefaultPosition, wxSize(160, -1), wxTE_READONLY));
  interruption->Add(replacement, 0, wxALIGN_BOTTOM | wxRIGHT, 8);
  auto* after = new wxStaticBoxSizer(wxHORIZONTAL, this, "After interruption");
  after->GetStaticBox()->SetId(kIdAfterGroup);
  after->Add(Label(after->GetStaticBox(), kIdContinuationLabel, "Task continuation"), 0,
             wxALIGN_CENTER_VERTICAL | kInGroup, kGroupInset);
  after->Add(
      new wxTextCtrl(after->GetStaticBox(), kIdContinuation, "", wxDefaultPosition, wxSize(120, -1), wxTE_READONLY), 0,
      wxRIGHT | wxBOTTOM, kGroupInset);
  FitGroupToCaptions(after, {"After interruption"});
  interruption->Add(after, 0);
  listsColumn->Add(interruption, 0, wxTOP, 4);
  top->Add(listsColumn, 1, wxEXPAND | wxALL, 4);

  auto* previewColumn = new wxBoxSizer(wxVERTICAL);
  auto* targetBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Target");
  targetBox->GetStaticBox()->SetId(kIdTargetGroup);
  targetBox->Add(Label(targetBox->GetStaticBox(), kIdTarget, "", 200), 0, kInGroup, kGroupInset);
  previewColumn->Add(targetBox, 0, wxEXPAND);
  auto* previewRow = new wxBoxSizer(wxHORIZONTAL);
  m_preview =
      new wxWindow(this, kIdPreview, wxDefaultPosition, wxSize(kPreviewWidth, kPreviewWidth * 3 / 4), wxBORDER_SUNKEN);
  m_preview->SetBackgroundColour(*wxBLACK);
  previewRow->Add(m_preview, 0, wxRIGHT, 4);
  auto* scaleColumn = new wxBoxSizer(wxVERTICAL);
  // The slider's value is converted through ScaleToSlider here and again in MoveScale.
  m_scale = new wxSlider(this, kIdScale, ScaleToSlider(kScaleStepDefault), kScaleStepMin, kScaleStepMax,
                         wxDefaultPosition, wxSize(-1, 140), wxSL_VERTICAL | wxSL_AUTOTICKS);
  m_scale->SetTickFreq(kScaleSliderTick);
  scaleColumn->Add(m_scale, 0, wxALIGN_CENTER_HORIZONTAL);
  scaleColumn->Add(Label(this, kIdScaleText, "", 50), 0, wxALIGN_CENTER_HORIZONTAL);
  previewRow->Add(scaleColumn, 0);
  previewColumn->Add(previewRow, 0, wxTOP, 4);
  top->Add(previewColumn, 0, wxALL, 4);
  SetSizer(top);
  FitPreviewWindow();

  // Each scroll kind is bound with its own code so that MoveScale can let ScaleMoveTaken decide
  // whether that kind of move changes the scale.
  auto bindScroll = [this](const wxEventTypeTag<wxScrollEvent>& type, int code) {
    m_scale->Bind(type, [this, code](wxScrollEvent& e) { MoveScale(code, e.GetPosition()); });
  };
  bindScroll(wxEVT_SCROLL_LINEUP, kScrollLineUp);
  bindScroll(wxEVT_SCROLL_LINEDOWN, kScrollLineDown);
  bindScroll(wxEVT_SCROLL_PAGEUP, kScrollPageUp);
  bindScroll(wxEVT_SCROLL_PAGEDOWN, kScrollPageDown);
  bindScroll(wxEVT_SCROLL_THUMBTRACK, kScrollThumbTrack);
  bindScroll(wxEVT_SCROLL_CHANGED, kScrollThumbPosition);

  struct Tip {
    int id;
    const char* text;
  } tips[] = {{kIdInterruptionLabel, "Number of ACs or OMs allowed before interruption occurs"},
              {kIdInterruptionLimit, "Number of ACs or OMs allowed before interruption occurs"},
              {kIdTrials, "Actual number of trials for TEST assessment"},
              {kIdTrialsGroup, "Actual number of trials for TEST assessment"},
              {kIdTrialsSpin, "Actual number of trials control"},
              {kIdTestList, "Base list of trials for TEST assessment"},
              {kIdTestLabel, "Base number of trials for TEST assessment"},
              {kIdTestLength, "Base number of trials for TEST assessment"},
              {kIdPracticeList, "Base list of trials for PRACTICE assessment"},
              {kIdPracticeLabel, "Base number of trials for PRACTICE assessment"},
              {kIdPracticeLength, "Base number of trials for PRACTICE assessment"},
              {kIdPreview, "Signal preview"},
              {kIdScale, "Signal scale control"},
              {kIdScaleText, "Value of signal scaling"},
              {kIdTarget, "Target character(s) in trial"},
              {kIdTargetGroup, "Target character(s) in trial"},
              {kIdContinuationLabel, "Mode of task continuation after interruption"},
              {kIdContinuation, "Mode of task continuation after interruption"},
              {kIdReplacementLabel, "Mode of trial replacement after interruption"},
              {kIdReplacement, "Mode of trial replacement after interruption"},
              {kIdDummyList, "List of dummy trials used after task interruption"},
              {kIdDummyLength, "Number of dummy trials used after task interruption"},
              {kIdDummyLabel, "Number of dummy trials used after task interruption"}};
  // An id with no window is passed over.
  for (const Tip& t : tips) {
    if (wxWindow* w = FindWindow(t.id)) w->SetToolTip(t.text);
  }
  ShowGroupToolTipsOnCaptions();

  // The preview: the primary display drawn windowed into the preview window.
  if (m_display->DisplayEnum() && m_display->AttachWindowed(kPrimaryDisplay, m_preview)) {
    // The display's dialogs (its "Properties" on the preview's context
    // menu) come from the program's resources.
    m_display->SetInstResource(services.host ? services.host->GetProgramResources() : &QelModuleResources());
    // The preview counts as attached only once its surface exists.
    m_displayAttached = m_display->SurfaceCreate(0, 0, 0, 0);
    // The restore callback gets this page as its context and redraws with flag 1. The display is
    // owned by the page, so it cannot outlive it.
    m_display->SetRestoreDisplay(
        [](void* context) -> bool {
          static_cast<CDlgTaskParTrl*>(context)->DrawPreview(1);
          return true;
        },
        this);
  }
}

CDlgTaskParTrl::~CDlgTaskParTrl() {
  // Free also runs when the display went windowed but its surface failed to be created.
  if (m_displayAttached || m_display->IsWindowed()) m_display->Free();
}

// An out-of-range source falls to the nearest list: 5 gives the dummy list, -1 the practice list.
CListCtrlQel& CDlgTaskParTrl::List(int source) const { return *m_lists[std::clamp(source, 0, 2)]; }

void CDlgTaskParTrl::FitPreviewWindow() {
  // Example: a preview 240 wide on a 1920×1080 screen gets a minimum height of 240*1080/1920 =
  // 135. A zero screen width returns early, before the division.
  const wxRect screen = wxDisplay(static_cast<unsigned>(kPrimaryDisplay)).GetGeometry();
  const int width = m_preview->GetSize().x;
  if (screen.width <= 0) return;
  m_preview->SetMinSize(wxSize(width, width * screen.height / screen.width));
  m_preview->Show();
}

const char (*CDlgTaskParTrl::Codes(int source, uint32_t* count) const)[17] {
  *count = 0;
  if (!m_library) return nullptr;
  switch (source) {
    case kSourcePractice:
      *count = m_library->practiceTrialCount;
      return m_library->practiceTrialList;
    case kSourceTest:
      *count = m_library->testTrialCount;
      return m_library->testTrialList;
    default:
      *count = m_library->secondListCount;
      return m_library->secondList;
  }
}

void CDlgTaskParTrl::FillList(CListCtrlQel& list, const char (*codes)[17], uint32_t count) {
  list.DeleteAllRows();
  // At most kMaxTrialCodes rows are shown. A null array gives an empty list whatever the count.
  const uint32_t shown = codes ? std::min<uint32_t>(count, kMaxTrialCodes) : 0;
  for (uint32_t i = 0; i < shown; ++i) {
    // strnlen bounds the code by kTrialCodeSize, so a code with no terminator within that size is
    // cut there.
    const std::string code(codes[i], strnlen(codes[i], kTrialCodeSize));
    const bool target = m_task && m_task->IsTargetTrial(codes[i]);
    const int row = static_cast<int>(i);
    // When a row cannot be inserted, its cells are left unset and the loop goes on to the next
    // code.
    if (!list.InsertRowWithImage(row, code.c_str(), target ? kTargetImage : kOtherImage, false)) continue;
    // Column 0 numbers the rows from 1.
    list.SetItem(row, 0, std::to_string(i + 1));
    list.SetItem(row, 1, ToWx(code));
  }
  list.AutoSizeColumns();
}

void CDlgTaskParTrl::FillTrialLists() {
  // Asking the plug-in which codes are targets may make it publish its lists
  // again: the lists are filled again once when they changed meanwhile.
  auto published = [this] {
    // A list counts as changed when either its array pointer or its count differs.
    std::vector<std::pair<const void*, uint32_t>> lists;
    for (int s = kSourcePractice; s <= kSourceDummy; ++s) {
      uint32_t n = 0;
      const void* codes = Codes(s, &n);
      lists.emplace_back(codes, n);
    }
    return lists;
  };
  const auto before = published();
  FillTrialListsOnce();
  // Only one refill is made, even if the lists change again during it.
  if (published() != before) FillTrialListsOnce();
}

void CDlgTaskParTrl::FillTrialListsOnce() {
  // Each list's codes are fetched before its count is read: as arguments of
  // one call, the count could be read first (the previous list's).
  uint32_t count = 0;
  const char(*codes)[17] = Codes(kSourcePractice, &count);
  FillList(*m_lists[kSourcePractice], codes, count);
  // Practice and test lengths go through TrialCountText; the dummy length is the plain number.
  SetText(kIdPracticeLength, TrialCountText(count));
  codes = Codes(kSourceTest, &count);
  FillList(*m_lists[kSourceTest], codes, count);
  SetText(kIdTestLength, TrialCountText(count));
  codes = Codes(kSourceDummy, &count);
  FillList(*m_lists[kSourceDummy], codes, count);
  SetText(kIdDummyLength, std::to_string(count));
}

void CDlgTaskParTrl::UpdateControls() {
  // The plug-in prepares the preview in practice mode (1) only when the previewed list is the
  // practice list.
  if (m_task && m_displayAttached) m_task->PreparePreview(m_display.get(), m_practicePreview ? 1 : 0);
}

void CDlgTaskParTrl::UpdatePage() {
  CDlgTaskParPage::UpdatePage();
  std::string trialsCaption = "Trials", zCaption = "Z-trials";
  m_trials = 0;
  // Stays -1 and is shown as such when there is no task or library.
  int zTrials = -1;
  std::string limit, continuation, replacement, target, scaleText;
  m_previewed = nullptr;
  // The previewed trial is set again from the remembered row below.
  PublishTrialList(nullptr, 0, -1);
  bool bound = false, multiTrials = false, hasTrials = false;
  TrialsVisibility v;
  bool hasDummies = false;
  if (m_task && m_library) {
    // The plug-in publishes its lists for the task's version and part when a run is prepared.
    if (m_services.runData) m_task->PrepareRun(m_services.runData);
    bound = m_task->IsLibraryLoaded();
    const int rows = m_task->GetCodeRowCount();
    // The spin is shown only when at least two code rows exist to step through.
    multiTrials = bound && rows >= 2;
    const int part = m_task->currentPart;
    v = TrialsPageVisibility(m_task->w.TaskType, m_task->w.TaskFlags, m_task->w.TaskIntrContinue);
    if (v.timed) {
      trialsCaption = "Time,sec";
      zCaption = "Z-time,sec";
    }
    // Also sets m_trials, the count shown in the Trials field.
    const int row = CurrentTrialsRow(*m_task, &m_trials);
    zTrials = m_task->GetThirdPartTableEntry(false, part + 1);
    uint32_t raw = m_task->GetCurrentPartTrials();
    // When the current part reports no trials, the part table's entry is used instead, with a
    // negative entry taken as 0. This count decides whether the trial groups show.
    if (raw == 0) raw = static_cast<uint32_t>(std::max(0, m_task->GetPartTableEntry(false, part + 1)));
    hasTrials = raw > 0;
    // The spin shows the 1-based row out of rows, or 1 when no row was found.
    m_trialsSpin->ShowPosition(row >= 0 ? row + 1 : 1, rows);
    // The interruption texts are filled for the dummy-trials continuation even when the visibility
    // rules hide the interruption.
    if (v.interruption || m_task->w.TaskIntrContinue == kContinueDummyTrials) {
      limit = std::to_string(m_task->w.TaskIntrAfterTrials);
      continuation = ContinuationName(m_task->w.TaskIntrContinue);
      replacement = ReplacementName(m_task->w.TaskIntrReplaceTrial);
    }
    target = m_task->GetTrialListText();
    FillTrialLists();
    hasDummies = m_task->GetSecondListCount() > 0;
    m_scaleStep = ShownScaleStep(m_task->w.TaskSSS);
    m_scale->SetValue(ScaleToSlider(m_scaleStep));
    scaleText = ScaleText(m_task->w.TaskSSS);
    // This comes after FillTrialLists because it selects a row in the freshly filled list.
    RestorePreviewSelection();
  } else {
    // With no task or library, bound stays false, so the lists and previews below are hidden.
    for (CListCtrlQel* list : m_lists) list->DeleteAllRows();
  }
  SetText(kIdTrialsGroup, trialsCaption);
  SetText(kIdZGroup, zCaption);
  SetText(kIdTrials, std::to_string(m_trials));
  SetText(kIdZTrials, std::to_string(zTrials));
  SetText(kIdInterruptionLimit, limit);
  SetText(kIdContinuation, continuation);
  SetText(kIdReplacement, replacement);
  SetText(kIdTarget, target);
  SetText(kIdScaleText, scaleText);
  for (int id : {kIdTestList, kIdTestLabel, kIdPracticeList, kIdPracticeLabel, kIdTestLength, kIdPracticeLength}) {
    ShowControl(id, bound && v.lists);
  }
  ShowControl(kIdPreview, bound);
  ShowControl(kIdTarget, bound);
  ShowControl(kIdTargetGroup, bound && !target.empty());
  ShowControl(kIdScale, bound && v.scale);
  ShowControl(kIdScaleText, bound && v.scale);
  // The slider stays visible on a read-only page but cannot be moved.
  EnableControl(kIdScale, bound && IsEditable());
  for (int id : {kIdZTrials, kIdTrialsGroup, kIdZGroup, kIdTrials}) ShowControl(id, hasTrials);
  ShowControl(kIdTrialsSpin, multiTrials && IsEditable());
  for (int id : {kIdBeforeGroup, kIdInterruptionLabel, kIdInterruptionLimit, kIdReplacementLabel, kIdReplacement}) {
    ShowControl(id, bound && v.interruption);
  }
  for (int id : {kIdAfterGroup, kIdContinuationLabel, kIdContinuation}) ShowControl(id, bound && v.afterInterruption);
  for (int id : {kIdDummyList, kIdDummyLabel, kIdDummyLength}) ShowControl(id, bound && v.lists && hasDummies);
  // Re-flows the sizers after the controls shown or hidden above.
  Layout();
}

void CDlgTaskParTrl::PublishTrialList(const char (*codes)[17], uint32_t count, int row) {
  CTaskHost* host = m_services.host;
  if (!host) return;
  const uint32_t n = codes ? std::min<uint32_t>(count, kMaxTrialCodes) : 0;
  // Up to kMaxTrialCodes codes are copied into the host's list.
  if (n > 0) std::memcpy(host->trialList, codes, static_cast<size_t>(n) * kTrialCodeSize);
  host->trialCount = n;
  // A row outside the copied codes gives index 0. For example, a count of 5 with row 7 gives index
  // 0, and null codes give a count of 0 and index 0.
  host->trialIndex = n > 0 && row >= 0 && static_cast<uint32_t>(row) < n ? static_cast<uint32_t>(row) : 0;
}

void CDlgTaskParTrl::RestorePreviewSelection() {
  uint32_t count = 0;
  const char(*codes)[17] = Codes(m_source, &count);
  // m_rows is 1-based, so a remembered 0 gives -1 and nothing is restored; m_previewed then stays
  // null, as UpdatePage left it.
  const int row = m_rows[m_source] - 1;
  if (!codes || row < 0 || static_cast<uint32_t>(row) >= std::min<uint32_t>(count, kMaxTrialCodes)) return;
  m_previewed = codes[row];
  PublishTrialList(codes, count, row);
  m_lists[m_source]->SelectRow(row);
}

void CDlgTaskParTrl::DrawPreview(int flag) {
  if (!m_displayAttached) return;
  // Bounds are refreshed before either branch draws.
  m_display->UpdateBounds();
  if (m_task && m_previewed) {
    // The code pointer and the display pointer reach the plug-in as integers; the flag is passed
    // through unchanged.
    m_task->DrawPreview(reinterpret_cast<intptr_t>(m_previewed), reinterpret_cast<intptr_t>(m_display.get()), flag);
    return;
  }
  // No trial chosen: the preview shows none (no picture of a trial before,
  // of this task or of another).
  m_display->ClearBack1(kPreviewBackground);
  // Both the back buffer and the front surface are cleared, so no trace of an earlier picture
  // remains.
  m_display->SurfaceClear(kSurfaceFront, kPreviewBackground);
}

void CDlgTaskParTrl::OnTaskChanged() {
  // The rows chosen were the lists of the task before.
  for (int& row : m_rows) row = 0;
  m_source = kSourcePractice;
  m_practicePreview = true;
  m_previewed = nullptr;
}

void CDlgTaskParTrl::SelectForPreview(int source, int row) {
  if (!m_library || !m_task || source < 0 || source > kSourceDummy) return;
  // The row must exist both in the list control and in the published array.
  if (row < 0 || row >= m_lists[source]->GetItemCount()) return;
  uint32_t count = 0;
  const char(*codes)[17] = Codes(source, &count);
  if (!codes || static_cast<uint32_t>(row) >= count) return;
  m_source = source;
  // Stored 1-based, so that 0 can mean no selection.
  m_rows[source] = row + 1;
  m_practicePreview = source == kSourcePractice;
  m_previewed = codes[row];
  PublishTrialList(codes, count, row);
  // The preview is prepared for the new list's mode before the trial is drawn.
  UpdateControls();
  DrawPreview(0);
}

void CDlgTaskParTrl::Refocus(int source) {
  // Nothing happens when the list has no remembered row or is already the preview source.
  if (!m_library || m_rows[source] == 0 || source == m_source) return;
  uint32_t count = 0;
  const char(*codes)[17] = Codes(source, &count);
  const int row = m_rows[source] - 1;
  if (!codes || static_cast<uint32_t>(row) >= count) return;
  m_source = source;
  m_practicePreview = source == kSourcePractice;
  m_previewed = codes[row];
  PublishTrialList(codes, count, row);
  DrawPreview(0);
}

void CDlgTaskParTrl::OnPageNotify(CQelNotifyEvent& event) {
  // The payload carries the selected row's 0-based index.
  const int row = static_cast<int>(event.GetPayload());
  switch (event.GetCode()) {
    case kCodePractice:
      SelectForPreview(kSourcePractice, row);
      break;
    case kCodeTest:
      SelectForPreview(kSourceTest, row);
      break;
    case kCodeDummy:
      SelectForPreview(kSourceDummy, row);
      break;
    default:
      // Other codes pass on to further handlers.
      event.Skip();
  }
}

void CDlgTaskParTrl::StepTrials(int delta) {
  if (!m_task || !IsEditable()) return;
  // Edited runs only when the step changed the trials.
  if (!qel::StepTrials(*m_task, delta)) return;
  Edited();
}

void CDlgTaskParTrl::MoveScale(int scrollCode, int sliderPosition) {
  if (!m_task || !IsEditable()) return;
  const int step = ScaleToSlider(sliderPosition);
  // Moves that ScaleMoveTaken rejects, and moves that leave the step unchanged, neither edit the
  // task nor set the modified flag.
  if (!ScaleMoveTaken(scrollCode, m_scaleStep, step) || step == m_scaleStep) return;
  m_scaleStep = step;
  m_task->w.TaskSSS = WithScaleStep(m_task->w.TaskSSS, step);
  UpdateControls();
  SetModified(true);
  // Only the base page is refreshed: the lists, the selection and the previewed trial stay as they
  // are, and the scale text is set after it.
  CDlgTaskParPage::UpdatePage();
  SetText(kIdScaleText, ScaleText(m_task->w.TaskSSS));
  // Redrawn with flag 1, the flag the restore callback also uses.
  DrawPreview(1);
}

}  // namespace qel
