// A dialog that carries its owner window, its resource module and its
// template id, to be created modeless over the display (the create-dialog
// command) or run
// modally (DlgDoModal). Header-only, so callers need not link the library.
#pragma once

#include <cstdint>

#include "include/qel/DisplayInterface.h"

namespace qel {

class CDialogInst : public IQelDialog {
 public:
  CDialogInst(void* owner, QelResModule module, uint16_t templateId)
      : m_ownerWindow(owner), m_instResource(module), m_templateId(templateId) {}

  void* m_ownerWindow;          // wxWindow*; the display window when created over it
  QelResModule m_instResource;  // required for the creation over the display
  uint16_t m_templateId;
};

}  // namespace qel
