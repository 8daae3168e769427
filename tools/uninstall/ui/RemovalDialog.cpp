/*
 * A confirmation dialog for removing a product. The constructor lays out the message, a hidden
 * read-only output box and the Remove and Cancel buttons. Remove calls the given runner once,
 * synchronously, under a busy cursor. ShowResult then turns the dialog into a result view: it
 * rewrites the message from the runner's return value (0 removed, negative not started, positive a
 * failure status), shows the output only when there is some, and leaves a single Close button
 * whose id decides how the modal dialog ends.
 */
#include "tools/uninstall/ui/RemovalDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace qel {

namespace {

// Pixel sizes; kMessageWidth is both the wrap width of the message and the width of the output
// box, so the two line up.
constexpr int kBorder = 10;
constexpr int kMessageWidth = 420;
constexpr int kOutputHeight = 120;

// Takes the bytes as UTF-8, so a product name with non-ASCII letters shows as written.
wxString Utf8(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

}  // namespace

CRemovalDialog::CRemovalDialog(wxWindow* parent, const std::string& productName, const std::string& package,
                               Runner runner)
    : wxDialog(parent, wxID_ANY, Utf8("Remove " + productName)),
      m_productName(productName),
      m_package(package),
      m_runner(std::move(runner)) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  m_message = new wxStaticText(this, wxID_ANY,
                               Utf8(productName + " will be removed from this computer (package \"" + package +
                                    "\").\n\nProjects, experiment models and the workstation users list are kept."));
  m_message->Wrap(kMessageWidth);
  column->Add(m_message, 0, wxALL | wxEXPAND, kBorder);
  m_output = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(kMessageWidth, kOutputHeight),
                            wxTE_MULTILINE | wxTE_READONLY);
  // Hidden until a result with output arrives; the sizer proportion of 1 lets it take the extra
  // height once it is shown.
  m_output->Hide();
  column->Add(m_output, 1, wxLEFT | wxRIGHT | wxEXPAND, kBorder);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  m_remove = new wxButton(this, wxID_OK, "&Remove");
  m_cancel = new wxButton(this, wxID_CANCEL, "Cancel");
  buttons->Add(m_remove, 0, wxRIGHT, kBorder);
  buttons->Add(m_cancel, 0);
  column->Add(buttons, 0, wxALL | wxALIGN_RIGHT, kBorder);
  SetSizerAndFit(column);
  m_remove->SetDefault();
  // The handler does not call Skip, so the event stops at the button and the dialog's default OK
  // handling, which would end it at once, never runs; Remove runs instead.
  m_remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Remove(); });
}

void CRemovalDialog::Remove() {
  // m_result stays kNotRun until the runner has returned, so a second call does nothing; without a
  // runner nothing happens either.
  if (m_result != kNotRun || !m_runner) return;
  wxBusyCursor busy;
  // Both buttons are disabled so that no click can arrive while the runner blocks.
  m_remove->Disable();
  m_cancel->Disable();
  std::string output;
  m_result = m_runner(&output);
  ShowResult(output);
}

void CRemovalDialog::ShowResult(const std::string& output) {
  std::string text;
  // For example, a runner returning 100 gives "The removal of <product> failed: the package
  // manager ended with status 100."
  if (m_result == 0) {
    text = m_productName + " was removed.";
  } else if (m_result < 0) {
    text = "The package manager could not be started; " + m_productName + " was not removed.";
  } else {
    text = "The removal of " + m_productName + " failed: the package manager ended with status " +
           std::to_string(m_result) + ".";
  }
  m_message->SetLabel(Utf8(text));
  m_message->Wrap(kMessageWidth);
  m_output->SetValue(Utf8(output));
  m_output->Show(!output.empty());
  m_remove->Hide();
  m_cancel->SetLabel("Close");
  // Close carries wxID_OK only after a successful removal. Making that id both the escape and the
  // affirmative id means Enter, Escape and the button all end the dialog with the same code.
  m_cancel->SetId(m_result == 0 ? wxID_OK : wxID_CANCEL);
  m_cancel->Enable();
  SetEscapeId(m_cancel->GetId());
  SetAffirmativeId(m_cancel->GetId());
  // The dialog is re-laid out and refitted because the wrapped label, the output box and the
  // hidden Remove button all change its size.
  Layout();
  Fit();
}

}  // namespace qel
