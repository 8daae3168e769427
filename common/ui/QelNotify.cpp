/*
 * Defines the notify event type and its two deliveries: a send processes a stack event at once and
 * returns whatever result a handler set on it, a post queues a heap copy for later.
 */
#include "common/ui/QelNotify.h"

namespace qel {

wxDEFINE_EVENT(QEL_EVT_NOTIFY, CQelNotifyEvent);

CQelNotifyEvent::CQelNotifyEvent(int code, intptr_t payload)
    : wxEvent(wxID_ANY, QEL_EVT_NOTIFY), m_code(code), m_payload(payload) {}

intptr_t SendNotify(wxEvtHandler* target, int code, intptr_t payload) {
  if (!target) return 0;
  CQelNotifyEvent event(code, payload);
  target->SafelyProcessEvent(event);
  return event.GetResult();
}

void PostNotify(wxEvtHandler* target, int code, intptr_t payload) {
  // The new event is handed to the target's queue, which takes ownership of it.
  if (target) target->QueueEvent(new CQelNotifyEvent(code, payload));
}

}  // namespace qel
