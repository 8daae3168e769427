/*
 * Now ranks an in-flight Save above a stored record; Saving raises the in-flight flag for its
 * lifetime, and Stored marks the record.
 */
#include "admin/DialogSave.h"

namespace qel {

CDialogSave::Step CDialogSave::Now() const {
  if (m_inFlight) return Step::kWait;
  return m_stored ? Step::kEnd : Step::kGo;
}

CDialogSave::Saving::Saving(CDialogSave& save) : m_save(save) { m_save.m_inFlight = true; }

CDialogSave::Saving::~Saving() { m_save.m_inFlight = false; }

void CDialogSave::Saving::Stored() { m_save.m_stored = true; }

}  // namespace qel
