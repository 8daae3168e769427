/*
 * Binds the task host to a run and back. AttachRun installs the run clock and points the host's
 * display at a run display made from the host's own; DetachRun undoes both in the opposite order.
 * The other calls pass break texts and state, cursor, focus and space-key breaks on to a display.
 */
#include "engine/rundlg/ui/RunTaskHost.h"

#include "engine/host/ui/TaskHost.h"

namespace qel {

CRunTaskHost::CRunTaskHost(CTaskHost& host) : m_host(host), m_runDisplay(host.Display()) {}

ITaskHost& CRunTaskHost::TaskHost() { return m_host; }

void CRunTaskHost::AttachRun(IRunClock& clock) {
  m_host.SetRunClock(&clock);
  m_host.display = &m_runDisplay;
}

void CRunTaskHost::DetachRun() {
  m_host.display = &m_host.Display();
  m_host.SetRunClock(nullptr);
}

void CRunTaskHost::SetWaitsInterrupted(bool interrupted) { m_host.SetWaitsInterrupted(interrupted); }

// These go into the host's own display fields, not the run display.
void CRunTaskHost::SetBreakTexts(const RunBreakDisplayTexts& texts) {
  CDDDisplay& display = m_host.Display();
  display.m_breakText = texts.text;
  display.m_stopCaption = texts.caption;
  display.m_stopQuestion = texts.stopQuestion;
  display.m_noStopConfirm = texts.noStopConfirm;
  display.m_showButton = texts.showButton;
}

void CRunTaskHost::SetBreakState(int state) { m_runDisplay.BreakSetState(state); }

void CRunTaskHost::CancelBreak() { m_host.Display().BreakCancel(); }

void CRunTaskHost::ShowCursor(bool show) { m_runDisplay.SetCursor(show); }

void CRunTaskHost::FocusDisplay() { m_host.Display().SetFocus(); }

void CRunTaskHost::SetSpaceKeyBreaks(bool on) { m_host.Display().SetSpaceBreaks(on); }

}  // namespace qel
