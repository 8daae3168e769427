/*
 * Gives every main-view page its shared behaviour: a factory hook the program installs to make the
 * pages, and the link from a page to its view, document and project. It also holds the check that
 * the project may be used and the handling of Escape and notify events that the pages inherit.
 */
#include "ui/ui/DlgTab.h"

#include "common/NotifyCodes.h"
#include "common/ui/QelNotify.h"
#include "core/startup/AppStartup.h"
#include "project/DocProject.h"
#include "ui/ui/QelDoc.h"
#include "ui/ui/QelViewTab.h"

namespace qel {

namespace {
TabPageFactory g_pageFactory = nullptr;
}  // namespace

void SetTabPageFactory(TabPageFactory factory) { g_pageFactory = factory; }

CDlgTab* MakeTabPage(int page) {
  if (g_pageFactory) {
    if (CDlgTab* made = g_pageFactory(page)) return made;
  }
  // Without a factory, or when the factory makes nothing, the page is a bare base page with
  // template id 0.
  return new CDlgTab(0);
}

CDlgTab::CDlgTab(int templateId) : m_templateId(templateId) {}

CDlgTab::~CDlgTab() = default;

bool CDlgTab::CreatePage(wxWindow* parent) {
  if (!wxPanel::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL)) return false;
  Bind(wxEVT_CHAR_HOOK, &CDlgTab::OnCharHook, this);
  Bind(QEL_EVT_NOTIFY, &CDlgTab::OnNotifyEvent, this);
  return true;
}

bool CDlgTab::Place(CQelDoc* doc, CQelViewTab* view, wxWindow* tabs) {
  m_view = view;
  m_doc = doc;
  // The project comes from the document, so a null document leaves the page without one.
  m_projectRef = doc ? doc->GetProject() : nullptr;
  return CreatePage(tabs);
}

void CDlgTab::SetDocument(CQelDoc* doc) {
  m_doc = doc;
  m_projectRef = doc ? doc->GetProject() : nullptr;
}

bool CDlgTab::IsProjectReady() const {
  if (!m_projectRef) return false;
  // An open CFR project is usable only while a user is logged in.
  if (m_projectRef->IsOpenCfr()) return IsUserLoggedIn();
  return true;
}

void CDlgTab::NotifyView(int flags) {
  if (m_view) SendNotify(m_view, kNotifyRefreshViews, flags);
}

void CDlgTab::Refresh() { UpdateControls(); }

void CDlgTab::UpdateControls() {}

void CDlgTab::OnEscape() {
  if (m_view) m_view->FocusTabs();
}

void CDlgTab::OnCharHook(wxKeyEvent& event) {
  // Escape is used here and not skipped, so the dialog's default Escape handling never sees it;
  // any other key goes on as usual.
  if (event.GetKeyCode() == WXK_ESCAPE) {
    OnEscape();
    return;
  }
  event.Skip();
}

void CDlgTab::OnNotify(CQelNotifyEvent& event) {
  if (event.GetCode() == kNotifyFilterTestees && m_view) {
    m_view->RefreshAll();
    // The view refreshes first, then the filter payload is posted on to the tree window.
    if (wxWindow* tree = m_view->GetTreeWindow()) PostNotify(tree, kNotifyFilterTestees, event.GetPayload());
  }
  // The result is 0 for every code, handled or not.
  event.SetResult(0);
}

}  // namespace qel
