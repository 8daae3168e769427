/*
 * Builds the task-parameter pages inside an owner's notebook and keeps them in step with the task.
 * Init creates the six program pages and, when a plug-in page may be needed, a host panel for the
 * plug-in's window, then binds the notebook's page-change events. UpdateControls refreshes only
 * the current tab: it prepares the task's run data, points that page at m_task again and then lets
 * the notebook and dialog grow. A tab change first tells the old page OnPageHidden, then refreshes
 * the new one and calls its OnPageShown. The typed-value calls walk the six program pages in tab
 * order.
 */
#include "editors/ui/DlgTaskParTab.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/sizer.h>

#include <algorithm>

#include "common/ui/WholeOnScreen.h"
#include "core/model/ExpModelTask.h"
#include "core/rundata/TaskRunData.h"
#include "editors/TaskTextHelpers.h"
#include "editors/TimingRules.h"
#include "editors/ui/DlgTaskParFbk.h"
#include "editors/ui/DlgTaskParGen.h"
#include "editors/ui/DlgTaskParIns.h"
#include "editors/ui/DlgTaskParTim.h"
#include "editors/ui/DlgTaskParTrl.h"
#include "editors/ui/DlgTaskParVar.h"
#include "editors/ui/EditorServices.h"
#include "editors/ui/RtfView.h"
#include "include/qel/TaskLibraryInterface.h"

namespace qel {

namespace {
// Indexed by the tab constants: Init adds the first kTabParameters names to the program pages in
// order, and the last one names the plug-in host.
const char* const kTabNames[] = {"Instruction", "General", "Feedback", "Timing", "Trials", "Variables", "Parameters"};
// For example, a 1920x1080 client area gives a 1344x756 help view.
constexpr int kHelpScreenPercent = 70;
}  // namespace

CDlgTaskParTab::CDlgTaskParTab(const EditorServices& services) : m_services(services) {}

// ShowPluginPageOf(nullptr) calls SetOwner(nullptr) on the plug-in page and destroys its window,
// so the page keeps no pointer to this container after it is gone.
CDlgTaskParTab::~CDlgTaskParTab() { ShowPluginPageOf(nullptr); }

// Expects a fresh container: each page is created as a child of the notebook. AddPage selects only
// the first page (i == 0).
void CDlgTaskParTab::Init(wxNotebook* notebook, CExpModelTask* task, ITaskParOwner* taskDialog,
                          ITaskParOwner* modelDialog) {
  m_notebook = notebook;
  m_task = task;
  m_taskDialog = taskDialog;
  m_modelDialog = modelDialog;
  m_ins = new CDlgTaskParIns(notebook, m_services);
  m_gen = new CDlgTaskParGen(notebook, m_services);
  m_fbk = new CDlgTaskParFbk(notebook, m_services);
  m_tim = new CDlgTaskParTim(notebook, m_services);
  m_trl = new CDlgTaskParTrl(notebook, m_services);
  m_var = new CDlgTaskParVar(notebook, m_services);
  CDlgTaskParPage* pages[] = {m_ins, m_gen, m_fbk, m_tim, m_trl, m_var};
  for (int i = 0; i < kTabParameters; ++i) {
    pages[i]->SetTask(task, taskDialog, modelDialog);
    notebook->AddPage(pages[i], kTabNames[i], i == 0);
  }
  // Without a task this is the model editor, whose later tasks may have a plug-in page, so the
  // host is made in advance. A task without one gets no seventh tab, and ShowPluginPage then does
  // nothing.
  const bool pluginPage = task && task->GetPluginObject();
  if (pluginPage || !task) {
    m_pluginHost = new wxPanel(notebook);
    m_pluginHost->SetSizer(new wxBoxSizer(wxVERTICAL));
    notebook->AddPage(m_pluginHost, kTabNames[kTabParameters]);
  }
  // The variables are listed at once: the dialog opens wide enough for their columns.
  if (task) m_var->Fill(true);
  // The change handlers are bound only after the pages are added, so the first selection is
  // recorded here by hand.
  m_currentTab = kTabInstruction;
  notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CDlgTaskParTab::OnPageChanging, this);
  notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CDlgTaskParTab::OnPageChanged, this);
  // The Trials page's run-state controls are set although that page is not shown yet.
  UpdateControls(true);
  m_trl->UpdateControls();
}

// Gives 6 or 7 after Init, and 0 before it.
int CDlgTaskParTab::GetTabCount() const { return m_notebook ? static_cast<int>(m_notebook->GetPageCount()) : 0; }

// The Parameters tab and any unknown index give null, so every loop and hide call skips the
// plug-in tab.
CDlgTaskParPage* CDlgTaskParTab::Page(int tab) const {
  switch (tab) {
    case kTabInstruction:
      return m_ins;
    case kTabGeneral:
      return m_gen;
    case kTabFeedback:
      return m_fbk;
    case kTabTiming:
      return m_tim;
    case kTabTrials:
      return m_trl;
    case kTabVariables:
      return m_var;
    default:
      return nullptr;
  }
}

void CDlgTaskParTab::UpdateControls(bool refreshVariables) {
  if (!m_notebook) return;
  // The run data is prepared before any page reads it.
  if (m_task && m_services.runData) m_task->PrepareRun(m_services.runData);
  switch (m_currentTab) {
    case kTabTrials:
      // The task is set again on every refresh because the model editor may have changed m_task
      // through SetTask since the page last showed it.
      m_trl->SetTask(m_task, m_taskDialog, m_modelDialog);
      m_trl->UpdateControls();
      m_trl->UpdatePage();
      m_trl->DrawPreview(0);
      break;
    case kTabVariables:
      m_var->SetTask(m_task, m_taskDialog, m_modelDialog);
      // A task the list was not filled for (another task chosen meanwhile) refills it too.
      m_var->Fill(refreshVariables || m_var->FilledTask() != m_task);
      m_var->UpdatePage();
      break;
    case kTabParameters:
      ShowPluginPage();
      break;
    default:
      if (CDlgTaskParPage* page = Page(m_currentTab)) {
        page->SetTask(m_task, m_taskDialog, m_modelDialog);
        page->UpdatePage();
      }
  }
  // A page that needs more room now (another task's lists and texts) gets
  // it; the pages keep the room they had, so that the dialog does not change
  // its shape from tab to tab.
  if (wxWindow* page = m_notebook->GetCurrentPage()) page->InvalidateBestSize();
  // IncTo keeps the larger of each dimension, so the minimum only grows. For example, a minimum of
  // 500x400 and a best size of 450x420 give 500x420.
  m_notebook->InvalidateBestSize();
  wxSize room = m_notebook->GetMinSize();
  room.IncTo(m_notebook->GetBestSize());
  m_notebook->SetMinSize(room);
  // The dialog grows only once it is shown; before that its owner sizes it.
  auto* dialog = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(m_notebook));
  if (dialog && dialog->IsShown()) GrowWithinScreen(dialog);
}

void CDlgTaskParTab::ShowPluginPage() {
  if (m_pluginHost) ShowPluginPageOf(m_task);
}

void CDlgTaskParTab::ShowPluginPageOf(CExpModelTask* task) {
  IQelTaskPage* page = task ? task->GetPluginObject() : nullptr;
  const bool editable = task && task->loaded;
  // The same page for the same task with a live window is only given the task again and refreshed,
  // without making a new window.
  if (page && page == m_pluginPage && task == m_pluginTask && m_pluginWindow) {
    page->SetModelTask(task, editable);
    page->Refresh();
    return;
  }
  if (m_pluginPage) m_pluginPage->SetOwner(nullptr);
  if (m_pluginWindow) {
    wxWindow* window = m_pluginWindow;
    // The pointer is cleared before Destroy so that the destroy handler below finds no current
    // window to clear.
    m_pluginWindow = nullptr;
    window->Destroy();
  }
  m_pluginPage = page;
  m_pluginTask = task;
  if (!page) return;
  page->SetModelTask(task, editable);
  page->SetOwner(this);
  // If the plug-in makes no window, the tab stays empty while the page keeps this container as its
  // owner.
  m_pluginWindow = static_cast<wxWindow*>(page->CreateInModule(m_pluginHost));
  if (!m_pluginWindow) return;
  // Clears the pointer when the plug-in or its parent destroys the window. Comparing with w keeps
  // the handler of an earlier window from clearing a newer one.
  m_pluginWindow->Bind(wxEVT_DESTROY, [this, w = m_pluginWindow](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == w && m_pluginWindow == w) m_pluginWindow = nullptr;
    event.Skip();
  });
  m_pluginHost->GetSizer()->Add(m_pluginWindow, 1, wxEXPAND | wxALL, 2);
  m_pluginHost->Layout();
}

// Either owner may be null, as in Init.
void CDlgTaskParTab::PageEdited() {
  if (m_taskDialog) m_taskDialog->UpdateControls();
  if (m_modelDialog) m_modelDialog->UpdateControls();
}

wxWindow* CDlgTaskParTab::PluginWindow() const { return m_pluginWindow; }

void CDlgTaskParTab::HideCurrentPage() {
  if (CDlgTaskParPage* page = Page(m_currentTab)) page->OnPageHidden();
}

void CDlgTaskParTab::HideAllPages() {
  // Only the program pages are told; the plug-in page is not.
  for (int tab = 0; tab < kTabParameters; ++tab) {
    if (CDlgTaskParPage* page = Page(tab)) page->OnPageHidden();
  }
}

void CDlgTaskParTab::SelectTab(int tab) {
  // An index out of range, or the tab already shown, is ignored.
  if (!m_notebook || tab < 0 || tab >= GetTabCount() || tab == m_currentTab) return;
  m_notebook->SetSelection(static_cast<size_t>(tab));  // sends the changing and changed events
}

void CDlgTaskParTab::OnPageChanging(wxBookCtrlEvent& event) {
  // Book events from a notebook nested inside a page also reach this handler, so only the owner's
  // notebook is acted on.
  if (event.GetEventObject() == m_notebook) HideCurrentPage();
  event.Skip();
}

void CDlgTaskParTab::OnPageChanged(wxBookCtrlEvent& event) {
  // The event is skipped first so the notebook's own handling still runs on the early return.
  event.Skip();
  if (event.GetEventObject() != m_notebook) return;
  m_currentTab = event.GetSelection();
  UpdateControls(false);
  if (CDlgTaskParPage* page = Page(m_currentTab)) page->OnPageShown();
}

void CDlgTaskParTab::ShowHelp(wxWindow* over) {
  const bool timing = m_task && TimingApplies(m_task->w.TaskType, m_task->w.TaskFlags);
  const bool hasPluginPage = m_task && m_task->GetPluginObject();
  const uint32_t id =
      TaskParHelpTextId(m_currentTab, EditorLanguage(), timing, m_var && m_var->IsGraphShown(), hasPluginPage);
  // A help id of 0 means the text comes from the task's own parameter help.
  std::string text = id ? m_services.LoadText(id) : m_task->GetParametersHelp();
  // Text that does not begin as an RTF document, including empty text, is wrapped into one.
  if (text.empty() || text.rfind("{\\rtf", 0) != 0) text = BuildRtfText(text, true);
  ShowHelpText(over, kTaskParHelpTitle, text);
}

// Clamps the fitted size to the display's client area, using display 0 when the window's display
// is not found. The minimum size is the clamped size capped at 640x480, so a 500x300 dialog cannot
// be shrunk below its contents.
void FitWithinScreen(wxWindow* dialog) {
  dialog->Fit();
  const int display = wxDisplay::GetFromWindow(dialog);
  const wxRect area = wxDisplay(display != wxNOT_FOUND ? static_cast<unsigned>(display) : 0u).GetClientArea();
  const wxSize fitted = dialog->GetSize();
  const wxSize size(std::min(fitted.x, area.width), std::min(fitted.y, area.height));
  dialog->SetMinSize(wxSize(std::min(size.x, 640), std::min(size.y, 480)));
  dialog->SetSize(size);
}

void GrowWithinScreen(wxTopLevelWindow* dialog) {
  wxSizer* sizer = dialog->GetSizer();
  if (!sizer) return;
  // The sizer's minimum is a client size, so it is converted to a window size before being
  // compared.
  const wxSize needed = dialog->ClientToWindowSize(sizer->GetMinSize());
  const wxSize has = dialog->GetSize();
  if (needed.x <= has.x && needed.y <= has.y) return;
  // Each dimension only grows; for example, 800x600 needing 700x650 becomes 800x650.
  dialog->SetSize(wxSize(std::max(needed.x, has.x), std::max(needed.y, has.y)));
  KeepWholeOnScreen(dialog);
  dialog->Layout();
}

void ShowHelpText(wxWindow* over, const std::string& title, const std::string& rtf) {
  // The dialog is modal and blocks until it is closed.
  wxDialog dialog(over, wxID_ANY, wxString::FromUTF8(title), wxDefaultPosition, wxDefaultSize,
                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  // Without an over window, the first display is used.
  const int display = over ? wxDisplay::GetFromWindow(over) : 0;
  const wxRect area = wxDisplay(display != wxNOT_FOUND ? display : 0).GetClientArea();
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* view = new CRtfView(&dialog, wxID_ANY,
                            wxSize(area.width * kHelpScreenPercent / 100, area.height * kHelpScreenPercent / 100));
  view->SetRtf(rtf);
  sizer->Add(view, 1, wxEXPAND | wxALL, 4);
  sizer->Add(new wxButton(&dialog, wxID_OK, "Close"), 0, wxALIGN_RIGHT | wxALL, 4);
  dialog.SetSizerAndFit(sizer);
  dialog.CentreOnParent();
  dialog.ShowModal();
}

bool CDlgTaskParTab::HasTypedValues() const {
  for (int tab = 0; tab < kTabParameters; ++tab) {
    if (CDlgTaskParPage* page = Page(tab); page && page->HasTypedValues()) return true;
  }
  return false;
}

// Pages are judged in tab order. A non-zero field id from a page means a refusal: that page is
// shown and its message told, and the later pages are left unjudged.
bool CDlgTaskParTab::TakeTypedValues() {
  for (int tab = 0; tab < kTabParameters; ++tab) {
    CDlgTaskParPage* page = Page(tab);
    if (!page || !page->TakeTypedValues()) continue;
    SelectTab(tab);
    page->TellRefusal();
    return false;
  }
  return true;
}

void CDlgTaskParTab::DropTypedValues() {
  for (int tab = 0; tab < kTabParameters; ++tab) {
    if (CDlgTaskParPage* page = Page(tab)) page->DropTypedValues();
  }
}

}  // namespace qel
