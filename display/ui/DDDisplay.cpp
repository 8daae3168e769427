// The display object: construction, enumeration, look-ups, texts and error reports.
#include "display/ui/DDDisplay.h"

#include <sys/sysinfo.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "common/TextOrEmpty.h"
#include "display/DisplayResult.h"
#include "display/DisplayText.h"
#include "display/ui/DisplayMessage.h"

namespace qel {

using namespace qel::display;

// The window helper is built with a pointer back to this display; as a friend class it reaches the
// display's private state.
CDDDisplay::CDDDisplay() : m_wnd(this) {}

// Frees any mode still active, releasing its window on the user-interface thread.
CDDDisplay::~CDDDisplay() { Free(); }

bool CDDDisplay::DisplayEnum() {
  // wxDisplay is queried on the user-interface thread only, so a worker reruns the whole
  // enumeration there; a hand-off that yields the failure value 0 reads as false.
  if (!wxIsMainThread()) return RunOnUiThread([this] { return DisplayEnum() ? 1 : 0; }, 0) != 0;
  // A display in use stays selected: its size is still what default-size
  // surfaces, the bounds and dialog placement need.
  bool inUse;
  {
    // CreateDevice and Free set m_hasDevice under the mutex, so it is read under it too.
    std::lock_guard<std::mutex> lock(m_mutex);
    inUse = m_hasDevice;
  }
  // With no mode active the old selection is dropped; with one active it is kept and checked
  // against the new table below.
  if (!inUse) m_selected = -1;
  std::vector<MonitorInfo> monitors;
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
    const wxDisplay display(i);
    // Displays that fail IsOk are skipped, so monitor list positions need not match wxDisplay
    // indices.
    if (!display.IsOk()) continue;
    MonitorInfo m;
    const wxRect g = display.GetGeometry();
    const wxRect w = display.GetClientArea();
    // Geometry turns from position and size into edges: a 1920 x 1080 display at (1920, 0) becomes
    // {1920, 0, 3840, 1080}.
    m.geometry = QelRect{g.x, g.y, g.x + g.width, g.y + g.height};
    m.workArea = QelRect{w.x, w.y, w.x + w.width, w.y + w.height};
    m.primary = display.IsPrimary();
    m.name = display.GetName().utf8_string();
    // The desktop's mode; some servers report none (0 x 0).
    const wxVideoMode mode = display.GetCurrentMode();
    m.modeWidth = mode.GetWidth();
    m.modeHeight = mode.GetHeight();
    m.modeDepth = mode.GetDepth();
    monitors.push_back(m);
  }
  const char* server = std::getenv("DISPLAY");
  // Built aside and put in place at once: other threads read the entry in use.
  DisplayEntry table[kMaxDisplays];
  const int count = BuildDisplayTable(monitors, TextOrEmpty(server), wxDisplayDepth(), table);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::copy(std::begin(table), std::end(table), std::begin(m_displays));
    m_displayCount = count;
  }
  // A kept selection beyond the new count is dropped: with selection 2 and only two displays now
  // (0 and 1), it becomes -1.
  if (!ValidIndex(m_selected)) m_selected = -1;
  // True only when at least one display made it into the table.
  return count > 0;
}

const CDDDisplay::DisplayEntry* CDDDisplay::GetDisplayEntry(int i) const {
  // The pointer refers into m_displays, which the next DisplayEnum overwrites in place.
  return ValidIndex(i) ? &m_displays[i] : nullptr;
}

// The first entry marked primary, or -1 when none is or the table is empty.
int CDDDisplay::GetPrimary() const {
  for (int i = 0; i < m_displayCount; ++i) {
    if (m_displays[i].primary) return i;
  }
  return -1;
}

// Each per-display getter gives 0 or an empty text for an index outside the table.
bool CDDDisplay::IsPrimary(int i) const { return ValidIndex(i) && m_displays[i].primary; }
int CDDDisplay::GetResolutionX(int i) const { return ValidIndex(i) ? m_displays[i].width : 0; }
int CDDDisplay::GetResolutionY(int i) const { return ValidIndex(i) ? m_displays[i].height : 0; }
int CDDDisplay::GetBisPerPixel(int i) const { return ValidIndex(i) ? m_displays[i].bitsPerPixel : 0; }
// which selects total, free, local total, local free, non-local total, non-local free, in that
// order (0 to 5).
uint32_t CDDDisplay::VidMem(int i, int which) const { return ValidIndex(i) ? m_displays[i].vidMem[which] : 0; }
std::string CDDDisplay::GetDisplayName(int i) const { return ValidIndex(i) ? m_displays[i].description : ""; }
std::string CDDDisplay::GetMonitorName(int i) const { return ValidIndex(i) ? m_displays[i].monitorName : ""; }
intptr_t CDDDisplay::GetDisplayMonitor(int i) const { return ValidIndex(i) ? m_displays[i].monitor : 0; }

std::string CDDDisplay::StringDisplayGUID(int i) const {
  return ValidIndex(i) ? FormatGuid(m_displays[i].guid) : std::string();
}

void CDDDisplay::SetInstResource(QelResModule module) {
  // The module is kept both here and in the window helper, which reads it on its own.
  m_instResource = module;
  m_wnd.m_instResource = module;
}

void CDDDisplay::SetFocus() {
  if (wxWindow* w = m_wnd.GetWindow()) w->SetFocus();
}

void CDDDisplay::GetRect(QelRect& rect, int kind) {
  // Reset first, so an unknown kind, a missing window or an invalid selection leaves an empty
  // rectangle.
  rect = QelRect();
  wxWindow* w = m_wnd.GetWindow();
  switch (kind) {
    case 0:
      if (ValidIndex(m_selected)) rect = m_displays[m_selected].monitorRect;
      break;
    case 1:
      if (w) {
        const wxRect r = w->GetScreenRect();
        // A window at (100, 50) of 640 x 480 gives {100, 50, 740, 530}.
        rect = QelRect{r.x, r.y, r.x + r.width, r.y + r.height};
      }
      break;
    case 2:
      if (w) {
        const wxSize s = w->GetClientSize();
        rect = QelRect{0, 0, s.x, s.y};
      }
      break;
    case 3:
    case 4: {
      // The stored rectangles are read by worker threads, so they are copied under the mutex.
      std::lock_guard<std::mutex> lock(m_mutex);
      rect = kind == 3 ? m_rcClient : m_rcScreen;
      break;
    }
    default:
      break;
  }
}

bool CDDDisplay::GetMemAvailable(uint32_t& total, uint32_t& free, bool /*local*/) {
  // Both amounts are always 0; the result only tells whether a mode is active.
  total = 0;
  free = 0;
  // Linux does not tell how much video memory there is: a session reports 0.
  return m_hasDevice;
}

std::string CDDDisplay::StringMem(uint32_t bytes) { return FormatMem(bytes); }

bool CDDDisplay::StringMemAvailable(std::string& total, std::string& free, bool local) {
  uint32_t t = 0, f = 0;
  // With no mode active the output texts are left untouched.
  if (!GetMemAvailable(t, f, local)) return false;
  total = FormatMemGrouped(t);
  free = FormatMemGrouped(f);
  return true;
}

bool CDDDisplay::StringDDCapsHardware(std::string& hardware, std::string& further, uint32_t& memTotal,
                                      uint32_t& memFree, uint32_t& maxVideoPorts) {
  // Every output is cleared first; memory and video ports stay 0, and the call always succeeds.
  hardware.clear();
  further.clear();
  memTotal = 0;
  memFree = 0;
  maxVideoPorts = 0;
  // No graphics driver capabilities are exposed: both caps words are 0.
  hardware = HardwareCapsWords(0);
  further = FurtherCapsWords(0);
  return true;
}

std::string CDDDisplay::StringErrMessageLast() const { return ResultName(m_commandResult); }

void CDDDisplay::ErrMessageLast(const char* step, bool free) { ErrMessage(m_commandResult, step, free); }

void CDDDisplay::ErrMessage(int result, const char* step, bool free) {
  const std::string text = ErrorReport(step, ResultName(result));
  // With free set the mode is freed before the box appears, so the box's parent is whatever window
  // the helper gives after Free.
  if (free) Free();
  ShowMessage(text, "Error!", kMsgIconStop, m_wnd.GetWindow());
}

void CDDDisplay::ErrMemory(int result) {
  // Only an out-of-memory result produces a report.
  if (result != ENOMEM) return;  // there is no separate video memory to report
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return;
  // A unit of 0 counts as 1 byte.
  const unsigned long long unit = info.mem_unit ? info.mem_unit : 1;
  // Amounts go to MiB: 4,194,304 pages of 4096 bytes give 16384.
  auto mb = [unit](unsigned long long v) { return static_cast<int>((v * unit) >> 20); };
  char text[160];
  // AvailVirtual is free RAM plus free swap; snprintf cuts the text at 159 characters.
  std::snprintf(text, sizeof text, "TotalPhys=%d, AvailPhys=%d, AvailPageFile=%d, AvailVirtual=%d", mb(info.totalram),
                mb(info.freeram), mb(info.freeswap), mb(static_cast<unsigned long long>(info.freeram) + info.freeswap));
  ShowMessage(text, "Error!", kMsgIconStop, m_wnd.GetWindow());
}

}  // namespace qel
