/*
 * Lists the models stored in a project and opens the chosen one through the editor callback given
 * at construction. The constructor builds the list and the bottom row, fills the list, then writes
 * the count, the empty notice and the caption. A selection sets m_chosen and enables View. View or
 * a double click reads the model from the project and runs the editor; the picker stays open
 * afterwards.
 */
#include "admin/ui/DlgModelsAvailable.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "admin/ui/AdminDialogSupport.h"
#include "admin/ui/AdminIcons.h"
#include "common/ui/QelNotify.h"
#include "common/ui/WxText.h"
#include "core/model/ExpModel.h"
#include "project/AdminProject.h"
#include "project/ProjectData.h"
#include "ui/ui/ProjectLists.h"

namespace qel {

namespace {

const CControlTip kTips[] = {
    {CDlgModelsAvailable::kIdList, "Models stored in the project"},
    {wxID_OK, "Open the selected model in the model editor"},
    {wxID_CANCEL, "Close this window"},
};

}  // namespace

CDlgModelsAvailable::CDlgModelsAvailable(wxWindow* parent, IAdminProject* project, ModelEditorRunner editor)
    : wxDialog(parent, wxID_ANY, "Models available", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_project(project),
      m_editor(std::move(editor)) {
  m_list = new CListCtrlModels;
  m_list->Create(this, kIdList, wxDefaultPosition, wxSize(560, 220));
  // With the dialog as owner window, the list's notices reach OnNotify.
  m_list->m_keyList.m_ownerWindow = this;

  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  bottom->Add(new wxStaticText(this, wxID_ANY, "Total models:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  bottom->Add(new wxStaticText(this, kIdCount, "0", wxDefaultPosition, wxSize(40, -1)), 0,
              wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  bottom->Add(new wxStaticText(this, kIdEmpty, "NO MODELS AVAILABLE!"), 0, wxALIGN_CENTER_VERTICAL);
  bottom->AddStretchSpacer();
  bottom->Add(new wxButton(this, wxID_OK, "View"), 0, wxRIGHT, 8);
  bottom->Add(new wxButton(this, wxID_CANCEL, "Close"), 0);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(m_list, 1, wxEXPAND | wxALL, 8);
  top->Add(bottom, 0, wxEXPAND | wxALL, 8);
  SetSizer(top);

  // Filling comes before the width sum and the count, since both read the filled list. The width
  // follows the same rule as the history lists: columns plus 30, at least 560.
  FillList();
  // Wide enough for every column.
  int columns = 0;
  for (int c = 0; c < m_list->GetColumnCount(); ++c) columns += m_list->GetColumnWidth(c);
  m_list->SetMinSize(wxSize(std::max(columns + 30, 560), 220));
  FindWindow(kIdCount)->SetLabel(wxString::Format("%d", m_rowCount));
  FindWindow(kIdEmpty)->Show(m_rowCount < 1);
  SetTitle(ToWx(ProjectCaption(project, kModeText)));
  FindWindow(wxID_OK)->Enable(false);
  SetToolTips(this, kTips, std::size(kTips));
  SetIcons(AdminWindowIcons(AdminIcon::kModels));
  Fit();

  Bind(QEL_EVT_NOTIFY, &CDlgModelsAvailable::OnNotify, this);
  Bind(wxEVT_BUTTON, &CDlgModelsAvailable::OnView, this, wxID_OK);
}

CDlgModelsAvailable::~CDlgModelsAvailable() = default;

void CDlgModelsAvailable::FillList() {
  // Passes null when there is no project; a negative result from Refill counts as 0 rows.
  m_rowCount = std::max(m_list->Refill(m_project ? &m_project->GetData() : nullptr, -1), 0);
}

void CDlgModelsAvailable::OnNotify(CQelNotifyEvent& event) {
  const int row = static_cast<int>(event.GetPayload());
  if (event.GetCode() == m_list->m_eventCodes[CListCtrlQel::kEventSelected]) {
    m_chosen = m_list->GetKey(row);
    // View is enabled only while a row is selected and its key is not empty.
    FindWindow(wxID_OK)->Enable(m_list->GetSelectedRow() >= 0 && !m_chosen.empty());
  } else if (event.GetCode() == m_list->m_eventCodes[CListCtrlQel::kEventDblClk]) {
    if (row < 0 || row >= m_list->GetItemCount()) return;
    m_chosen = m_list->GetKey(row);
    ViewChosen();
  }
}

bool CDlgModelsAvailable::ViewChosen() {
  if (!m_project || m_chosen.empty()) return false;
  // The model is owned here and freed when ViewChosen returns, after the editor has run on it.
  auto model = std::make_unique<CExpModel>();
  // A model that fails to read opens nothing, and the editor is not run.
  if (!m_project->ReadModel(m_chosen, model.get())) return false;
  if (!m_editor) return false;
  m_editor(this, *model);
  return true;
}

void CDlgModelsAvailable::OnView(wxCommandEvent&) { ViewChosen(); }

}  // namespace qel
