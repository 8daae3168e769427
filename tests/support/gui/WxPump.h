// Event pumping for window tests that run without a running main loop: the
// tests dispatch the window system's and wx's events themselves.
#pragma once

#include <functional>

namespace qel {

namespace test {

// Dispatches window-system events (when an event loop is active), pending
// wx events and idle work (which deletes closed windows) for `ms`.
void Pump(int ms);
// A loose bound on what a window test waits for: a loaded machine may take
// long, and a wait that holds ends at once.
inline constexpr int kPumpLimitMs = 60000;
// Pumps until `done` holds or `timeoutMs` passed; returns done().
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = kPumpLimitMs);

}  // namespace test

}  // namespace qel
