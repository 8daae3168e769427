// The modal dialog a call under test shows, driven by a test's steps
// through wx's modal dialog tester: wxTEST_DIALOG(call, ModalDrive<Dialog>(
// [](Dialog* d) { ...; return wxID_CANCEL; })). The steps' answer is the
// dialog's result; a dialog that opens inside the steps takes the next
// expectation of the same wxTEST_DIALOG.
#pragma once

#include <wx/modalhook.h>
#include <wx/testing.h>

#include <functional>
#include <utility>

namespace qel {

namespace test {

template <class Dialog>
class ModalDrive : public wxExpectModalBase<Dialog, ModalDrive<Dialog>> {
 public:
  explicit ModalDrive(std::function<int(Dialog*)> steps) : m_steps(std::move(steps)) {}

 protected:
  int OnInvoked(Dialog* dialog) const override { return m_steps(dialog); }

 private:
  std::function<int(Dialog*)> m_steps;
};

}  // namespace test

}  // namespace qel
