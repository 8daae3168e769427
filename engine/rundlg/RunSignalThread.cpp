/*
 * Sends signal-on events to a thread of their own and every other event to the user-interface
 * sink. Start launches the thread and waits until it has tried for real-time priority.
 * PostRunEvent leaves each onset in a one-slot mailbox under the mutex, and Run wakes to run the
 * handler. Stop wakes and joins the thread.
 */
#include "engine/rundlg/RunSignalThread.h"

#include <pthread.h>
#include <sched.h>

#include "engine/run/RunEvent.h"

namespace qel {

void CRunSignalThread::Start() {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (m_running) return;
  m_stop = false;
  m_pending = false;
  m_started = false;
  m_running = true;
  m_thread = std::thread(&CRunSignalThread::Run, this);
  // Running (and in real time where allowed) before the first onset's lead.
  m_wake.wait(lock, [this] { return m_started; });
}

void CRunSignalThread::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_running) return;
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
  std::lock_guard<std::mutex> lock(m_mutex);
  m_running = false;
  m_pending = false;
}

bool CRunSignalThread::IsRunning() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_running && !m_stop;
}

bool CRunSignalThread::IsRealTime() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_realTime;
}

void CRunSignalThread::PostRunEvent(int32_t code, intptr_t lParam) {
  if (code == kRunEventSignalOn) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_running && !m_stop) {
      // With one slot, a second onset posted before the thread takes the first replaces its
      // argument.
      m_pending = true;
      m_eventArgument = lParam;
      lock.unlock();
      m_wake.notify_all();
      return;
    }
  }
  m_ui.PostRunEvent(code, lParam);
}

void CRunSignalThread::Run() {
  sched_param param{};
  param.sched_priority = kPriority;
  // Without the right to real-time scheduling the thread runs at ordinary priority and reports
  // false.
  const bool realTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
  std::unique_lock<std::mutex> lock(m_mutex);
  m_realTime = realTime;
  m_started = true;
  m_wake.notify_all();
  while (true) {
    m_wake.wait(lock, [this] { return m_pending || m_stop; });
    if (m_stop) break;
    m_pending = false;
    const intptr_t lParam = m_eventArgument;
    // Unlocked so a post never waits for a running handler.
    lock.unlock();
    m_handler(kRunEventSignalOn, lParam);
    lock.lock();
  }
}

}  // namespace qel
