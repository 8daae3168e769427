/*
 * Shows read-only rich text through a view that turns RTF into HTML and opens clicked links in the
 * default browser. The help dialog builds one such view with a Close button, sizes itself to full
 * size, then scales to its percentage and centres over its parent. Program help topics go to a
 * viewer the program installs, held as a single function-local object. The grow and move helpers
 * shift child windows by fixed amounts.
 */
#include "ui/ui/DlgHelp.h"

#include <wx/button.h>
#include <wx/html/htmprint.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <utility>

#include "common/RtfHtml.h"
#include "include/qel/Resources.h"
#include "ui/MainWindowRules.h"

namespace qel {

namespace {
// The minimal RTF document shown by the dialog made without a text.
constexpr const char* kEmptyRtf = "{\\rtf1}";
constexpr int kMargin = 8;
}  // namespace

std::string LoadProgramText(unsigned id) { return QelLoadTextResource(QelGetResourceModule(), id); }

namespace {
HelpTopicViewer& TopicViewer() {
  // One viewer for the whole program, built on first use and replaced by SetHelpTopicViewer.
  static HelpTopicViewer viewer;
  return viewer;
}
}  // namespace

void SetHelpTopicViewer(HelpTopicViewer viewer) { TopicViewer() = std::move(viewer); }

bool ShowProgramHelpTopic(const std::string& topic, wxWindow* owner) {
  const HelpTopicViewer& viewer = TopicViewer();
  // False for an empty topic or with no viewer installed; otherwise the viewer's own answer.
  return !topic.empty() && viewer && viewer(topic, owner);
}

CRichTextView::CRichTextView(wxWindow* parent, int id, const wxSize& size)
    : wxHtmlWindow(parent, id, wxDefaultPosition, size, wxHW_SCROLLBAR_AUTO | wxBORDER_THEME) {
  Bind(wxEVT_HTML_LINK_CLICKED, &CRichTextView::OnLink, this);
}

void CRichTextView::SetRtf(const std::string& rtf) {
  m_rtf = rtf;
  // The original RTF is kept for GetRtf while the view shows the converted HTML; scrolling back to
  // the top makes each new text start at its beginning.
  SetPage(wxString::FromUTF8(RtfToHtml(rtf)));
  Scroll(0, 0);
}

// The cast is needed because ToText is not a const member.
std::string CRichTextView::GetShownText() const { return const_cast<CRichTextView*>(this)->ToText().utf8_string(); }

// Links open in the default browser instead of replacing the text in the view.
void CRichTextView::OnLink(wxHtmlLinkEvent& event) { wxLaunchDefaultBrowser(event.GetLinkInfo().GetHref()); }

wxSize ScaleAndCentreWindow(wxWindow* window, wxWindow* centre, int percent) {
  if (!window) return wxSize();
  const wxRect before = window->GetRect();
  // Integer division: at 75 percent a 720 by 540 window becomes 540 by 405, and the returned
  // change is (-180, -135).
  const int width = before.width * percent / 100;
  const int height = before.height * percent / 100;
  int x = before.x, y = before.y;
  if (centre) {
    const wxRect over = centre->GetScreenRect();
    x = over.x + (over.width - width) / 2;
    y = over.y + (over.height - height) / 2;
  }
  window->SetSize(x, y, width, height);
  // Shows the window; CDlgHelp::Build hides it again at once.
  window->Show();
  return wxSize(width - before.width, height - before.height);
}

int GrowChild(wxWindow* child, int dx, int dy) {
  if (!child) return 0;
  const wxSize size = child->GetSize();
  child->SetSize(size.x + dx, size.y + dy);
  return 1;
}

int MoveChild(wxWindow* child, int dx, int dy) {
  if (!child) return 0;
  const wxPoint at = child->GetPosition();
  child->Move(at.x + dx, at.y + dy);
  return 1;
}

CDlgHelp::CDlgHelp(wxWindow* parent) : m_text(std::string(kEmptyRtf)), m_centre(parent) {
  wxDialog::Create(parent, kTemplateId, "Help", wxDefaultPosition, wxSize(kFullWidth, kFullHeight),
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  Build(nullptr);
}

CDlgHelp::CDlgHelp(unsigned textId, const char* caption, wxWindow* parent, int percent)
    : m_text(LoadProgramText(textId)), m_percent(ClampHelpPercent(percent)), m_centre(parent) {
  wxDialog::Create(parent, kTemplateId, "Help", wxDefaultPosition, wxSize(kFullWidth, kFullHeight),
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  Build(caption);
}

CDlgHelp::CDlgHelp(const char* text, const char* caption, wxWindow* parent, int percent)
    : m_text(text ? text : ""), m_percent(ClampHelpPercent(percent)), m_centre(parent) {
  wxDialog::Create(parent, kTemplateId, "Help", wxDefaultPosition, wxSize(kFullWidth, kFullHeight),
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  Build(caption);
}

void CDlgHelp::Build(const char* caption) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  m_view = new CRichTextView(this, kIdText);
  m_view->SetRtf(m_text);
  sizer->Add(m_view, 1, wxEXPAND | wxALL, kMargin);
  auto* close = new wxButton(this, wxID_CANCEL, "Close");
  sizer->Add(close, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
  SetSizer(sizer);
  SetEscapeId(wxID_CANCEL);
  // The size is set back to full first, so the percentage scales the full size rather than the
  // sizer's own fit.
  SetSize(kFullWidth, kFullHeight);
  // The sizer grows the text and keeps the button in its corner.
  ScaleAndCentreWindow(this, m_centre, m_percent);
  // Hidden again after ScaleAndCentreWindow showed it, leaving the caller to show the dialog.
  Hide();
  Layout();
  // A caption replaces the "Help" title only when one is given.
  if (caption) SetTitle(wxString::FromUTF8(caption));
}

}  // namespace qel
