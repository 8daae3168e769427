#include "display/ui/XShmPresenter.h"

// wx first: the X headers define macros (None, Status, ...) that wx must not see.
#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "common/MonotonicNs.h"

namespace qel {

namespace display {

namespace {

constexpr unsigned long kRedMask = 0xFF0000;
constexpr unsigned long kGreenMask = 0x00FF00;
constexpr unsigned long kBlueMask = 0x0000FF;
constexpr int kPixelBytes = 4;
constexpr int kShmMode = 0600;

// Errors on the presenters' own connections are counted for them; errors
// on any other connection go to the handler that was there before (the
// toolkit's). Installed once, on the user-interface thread.
struct OwnConnections {
  std::mutex mutex;
  std::vector<std::pair<Display*, std::atomic<int>*>> connections;
  XErrorHandler previous = nullptr;
  bool installed = false;
};

OwnConnections& Connections() {
  static OwnConnections* connections = new OwnConnections;
  return *connections;
}

int OnXError(Display* display, XErrorEvent* event) {
  OwnConnections& c = Connections();
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    for (auto& [own, errors] : c.connections) {
      if (own == display) {
        errors->fetch_add(1);
        return 0;
      }
    }
  }
  return c.previous ? c.previous(display, event) : 0;
}

void AddConnection(Display* display, std::atomic<int>* errors) {
  OwnConnections& c = Connections();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (!c.installed) {
    c.previous = XSetErrorHandler(&OnXError);
    c.installed = true;
  }
  c.connections.emplace_back(display, errors);
}

void RemoveConnection(Display* display) {
  OwnConnections& c = Connections();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.connections.erase(std::remove_if(c.connections.begin(), c.connections.end(),
                                     [display](const auto& entry) { return entry.first == display; }),
                      c.connections.end());
}

}  // namespace

// Client-side GDK windows are walked up to
// their native ancestor (none is made native: that would stop GTK drawing).
GdkWindow* NativeWindowOf(wxWindow* window, int* x, int* y) {
  *x = 0;
  *y = 0;
  GdkWindow* w = window ? window->GTKGetDrawingWindow() : nullptr;
  while (w && !gdk_window_has_native(w)) {
    int dx = 0;
    int dy = 0;
    gdk_window_get_position(w, &dx, &dy);
    *x += dx;
    *y += dy;
    w = gdk_window_get_parent(w);
  }
  return w;
}

struct CXShmPresenter::Shared {
  std::mutex mutex;            // one put (or opening, closing) at a time
  Display* display = nullptr;  // the presenter's own connection; null once closed
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  std::atomic<int> errors{0};             // on the own connection
  uint64_t generation = 0;                // one per opening
  std::vector<XShmSegmentInfo> attached;  // segments the server holds
  std::vector<XShmSegmentInfo> released;  // of those, the ones whose frame is gone
  // Where the frames go: the native window, the toolkit window's origin in
  // it and its client area (taken on the user-interface thread).
  Window window = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  // Detaches the released segments (lock held).
  void DetachReleased() {
    for (XShmSegmentInfo& info : released) {
      XShmDetach(display, &info);
      for (auto it = attached.begin(); it != attached.end(); ++it) {
        if (it->shmseg == info.shmseg) {
          attached.erase(it);
          break;
        }
      }
    }
    released.clear();
  }
};

namespace {

// The shared memory of one frame.
struct ShmMemory {
  std::shared_ptr<CXShmPresenter::Shared> shared;
  XShmSegmentInfo info{};
  XImage* image = nullptr;  // made at the first put
  uint64_t generation = 0;  // the opening it was made in
  bool attached = false;
  int width = 0;
  int height = 0;
  int stride = 0;

  ~ShmMemory() {
    {
      std::lock_guard<std::mutex> lock(shared->mutex);
      // The server lets go of the segment at the next put or at the close.
      if (attached && shared->display && generation == shared->generation) shared->released.push_back(info);
    }
    if (image) {
      image->data = nullptr;  // the segment is not the image's to free
      XDestroyImage(image);
    }
    if (!attached) shmctl(info.shmid, IPC_RMID, nullptr);
    shmdt(info.shmaddr);
  }
};

}  // namespace

CXShmPresenter::CXShmPresenter() : m_shared(std::make_shared<Shared>()) {}

CXShmPresenter::~CXShmPresenter() { Close(); }

bool CXShmPresenter::Open(wxWindow* window) {
  Close();
  int x = 0;
  int y = 0;
  GdkWindow* native = NativeWindowOf(window, &x, &y);
  if (!native || !GDK_IS_X11_WINDOW(native)) return false;
  Display* toolkit = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(native));
  GdkVisual* gdkVisual = gdk_window_get_visual(native);
  Visual* toolkitVisual = gdkVisual ? gdk_x11_visual_get_xvisual(gdkVisual) : nullptr;
  const int depth = gdkVisual ? gdk_visual_get_depth(gdkVisual) : 0;
  // The frames' pixels are 0x00RRGGBB: only a window of that format takes them as they are.
  if (!toolkit || !toolkitVisual || depth != 24 || toolkitVisual->red_mask != kRedMask ||
      toolkitVisual->green_mask != kGreenMask || toolkitVisual->blue_mask != kBlueMask) {
    return false;
  }
  // The window must be on the server before another connection draws into it.
  XSync(toolkit, False);
  Display* display = XOpenDisplay(DisplayString(toolkit));
  if (!display) return false;
  // The same visual on the own connection.
  XVisualInfo wanted{};
  wanted.visualid = XVisualIDFromVisual(toolkitVisual);
  int found = 0;
  XVisualInfo* info = XGetVisualInfo(display, VisualIDMask, &wanted, &found);
  Visual* visual = info && found > 0 ? info[0].visual : nullptr;
  if (info) XFree(info);
  if (!visual || !XShmQueryExtension(display)) {
    XCloseDisplay(display);
    return false;
  }
  std::lock_guard<std::mutex> lock(m_shared->mutex);
  AddConnection(display, &m_shared->errors);
  m_shared->errors.store(0);
  const Window xid = gdk_x11_window_get_xid(native);
  // No exposure events for the puts: nobody would read them.
  XGCValues values{};
  values.graphics_exposures = False;
  GC gc = XCreateGC(display, xid, GCGraphicsExposures, &values);
  XSync(display, False);
  if (m_shared->errors.load() != 0 || !gc) {
    if (gc) XFreeGC(display, gc);
    RemoveConnection(display);
    XCloseDisplay(display);
    return false;
  }
  const wxSize area = window->GetClientSize();
  m_shared->display = display;
  m_shared->visual = visual;
  m_shared->depth = depth;
  m_shared->gc = gc;
  m_shared->window = xid;
  m_shared->x = x;
  m_shared->y = y;
  m_shared->width = area.GetWidth();
  m_shared->height = area.GetHeight();
  ++m_shared->generation;
  m_window = window;
  return true;
}

void CXShmPresenter::Close() {
  std::lock_guard<std::mutex> lock(m_shared->mutex);
  m_window = nullptr;
  if (!m_shared->display) return;
  Display* display = m_shared->display;
  // Ending the connection lets the server go of its segments and the GC.
  XCloseDisplay(display);
  RemoveConnection(display);
  m_shared->attached.clear();
  m_shared->released.clear();
  m_shared->gc = nullptr;
  m_shared->window = 0;
  m_shared->display = nullptr;
  ++m_shared->generation;
}

bool CXShmPresenter::IsOpen() const {
  std::lock_guard<std::mutex> lock(m_shared->mutex);
  return m_shared->display != nullptr;
}

void CXShmPresenter::UpdateGeometry() {
  if (!m_window) return;
  int x = 0;
  int y = 0;
  GdkWindow* native = NativeWindowOf(m_window, &x, &y);
  const wxSize area = m_window->GetClientSize();
  std::lock_guard<std::mutex> lock(m_shared->mutex);
  if (!m_shared->display) return;
  if (!native || gdk_x11_window_get_xid(native) != m_shared->window) {
    // The window lies elsewhere now: nothing goes there until it is opened anew.
    m_shared->width = m_shared->height = 0;
    return;
  }
  m_shared->x = x;
  m_shared->y = y;
  m_shared->width = area.GetWidth();
  m_shared->height = area.GetHeight();
}

SurfacePtr CXShmPresenter::MakeFrame(int width, int height) {
  if (!IsOpen() || width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return nullptr;
  auto memory = std::make_shared<ShmMemory>();
  memory->shared = m_shared;
  {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    memory->generation = m_shared->generation;
  }
  memory->width = width;
  memory->height = height;
  memory->stride = width * kPixelBytes;
  const size_t bytes = static_cast<size_t>(memory->stride) * height;
  memory->info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | kShmMode);
  if (memory->info.shmid < 0) return nullptr;
  void* address = shmat(memory->info.shmid, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(memory->info.shmid, IPC_RMID, nullptr);
    memory->info.shmid = -1;
    return nullptr;
  }
  memory->info.shmaddr = static_cast<char*>(address);
  memory->info.readOnly = True;
  unsigned char* data = reinterpret_cast<unsigned char*>(memory->info.shmaddr);
  const int stride = memory->stride;
  return CRasterSurface::CreateOn(data, width, height, stride, std::move(memory));
}

bool CXShmPresenter::Put(const CRasterSurface& frame, int64_t* sentNs) {
  auto memory = std::static_pointer_cast<ShmMemory>(frame.Memory());
  std::lock_guard<std::mutex> lock(m_shared->mutex);
  Display* display = m_shared->display;
  if (!memory || memory->shared != m_shared || memory->generation != m_shared->generation || !display) return false;
  m_shared->DetachReleased();
  const int errorsBefore = m_shared->errors.load();
  if (!memory->attached) {
    memory->image = XShmCreateImage(display, m_shared->visual, static_cast<unsigned>(m_shared->depth), ZPixmap,
                                    memory->info.shmaddr, &memory->info, static_cast<unsigned>(memory->width),
                                    static_cast<unsigned>(memory->height));
    if (!memory->image || memory->image->bytes_per_line != memory->stride || memory->image->bits_per_pixel != 32) {
      return false;
    }
    XShmAttach(display, &memory->info);
    XSync(display, False);
    if (m_shared->errors.load() != errorsBefore) return false;
    // Gone from the system as soon as both sides have let go.
    shmctl(memory->info.shmid, IPC_RMID, nullptr);
    memory->attached = true;
    m_shared->attached.push_back(memory->info);
  }
  // Into the native window the toolkit window lies in: only the toolkit
  // window's own area is drawn, as its paint would.
  const int width = std::min(memory->width, m_shared->width);
  const int height = std::min(memory->height, m_shared->height);
  if (width <= 0 || height <= 0) return false;
  cairo_surface_flush(frame.Cairo());
  const int64_t sent = MonotonicNowNs();
  XShmPutImage(display, m_shared->window, m_shared->gc, memory->image, 0, 0, m_shared->x, m_shared->y,
               static_cast<unsigned>(width), static_cast<unsigned>(height), False);
  // Back when the server has drawn the frame: its memory may be written again.
  XSync(display, False);
  if (sentNs) *sentNs = sent;
  return m_shared->errors.load() == errorsBefore;
}

}  // namespace display

}  // namespace qel
