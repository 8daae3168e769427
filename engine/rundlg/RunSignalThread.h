// The run's signal thread: where the signal's onset is handled, so that the
// signal's frame never waits for the user-interface thread's turn. The beat
// posts the signal-on event ahead of the planned onset (the present gate's
// lead); this thread, in real time where the system allows it, takes it at
// once and runs the handler, in which the plug-in draws the signal and the
// display hands its frame to the X server on this thread at the onset. A
// busy or descheduled user-interface thread then delays an onset by nothing,
// a loaded machine by no more than the hand-over itself. Every other event
// goes on to the user-interface thread's sink.
//
// Only for displays that present from any thread (a connection of their
// own); otherwise the frame would go through the user-interface thread
// anyway, and the signal-on event goes there like every other.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/run/RunEventSink.h"

namespace qel {

class CRunSignalThread final : public IRunEventSink {
 public:
  // Just below the 1 ms beat (45) and the input thread.
  static constexpr int kPriority = 44;
  using Handler = std::function<void(int32_t code, intptr_t lParam)>;

  // `ui`: where every other event goes (not owned, outlives this); the
  // handler runs the event on this thread.
  CRunSignalThread(IRunEventSink& ui, Handler handler) : m_ui(ui), m_handler(std::move(handler)) {}
  ~CRunSignalThread() { Stop(); }
  CRunSignalThread(const CRunSignalThread&) = delete;
  CRunSignalThread& operator=(const CRunSignalThread&) = delete;

  // Starts the thread: from here on signal-on events are handled on it.
  void Start();
  // When it returns no handler runs on the thread any more and signal-on
  // events go to the user-interface thread again; one not yet taken is
  // dropped (the run has stopped).
  void Stop();
  bool IsRunning() const;
  // Whether the thread runs in real time (known once it has started).
  bool IsRealTime() const;

  // The beat's post: a signal-on event is handed to the thread, anything
  // else to the user-interface thread. Never waits for a handler.
  void PostRunEvent(int32_t code, intptr_t lParam) override;

 private:
  void Run();

  IRunEventSink& m_ui;
  Handler m_handler;
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::thread m_thread;
  bool m_running = false;        // under m_mutex
  bool m_stop = false;           // under m_mutex
  bool m_pending = false;        // a signal-on event waits (under m_mutex)
  intptr_t m_eventArgument = 0;  // its argument
  bool m_realTime = false;       // under m_mutex
  bool m_started = false;        // under m_mutex: the thread has set its priority
};

}  // namespace qel
