// Frames that live in memory shared with the X server, handed to the
// display window in one request on an X connection of the presenter's own.
// A frame's pixels are drawn (or copied) once into the shared memory; the
// put hands them to the server without a further copy on this side, and
// the sync after it returns when the server has drawn them into the window.
// Without shared memory (a remote server) or with a window whose pixels are
// not 24-bit 0xRRGGBB, the presenter does not open and the toolkit's paint
// path shows the frames.
//
// Because the connection is the presenter's own, a frame is put from
// whichever thread presents it, without the user-interface thread: a frame
// held for its onset reaches the server at the onset however busy that
// thread is. Opening, closing and the window's geometry belong to the
// user-interface thread (they ask the toolkit); frames are made and put on
// any thread, one put at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "display/RasterSurface.h"
#include "display/ui/ScreenExport.h"

class wxWindow;
typedef struct _GdkWindow GdkWindow;

namespace qel {

namespace display {

// The native X window that a toolkit window draws into, and where the
// window's origin lies in it.
GdkWindow* NativeWindowOf(wxWindow* window, int* x, int* y);

class CXShmPresenter {
 public:
  CXShmPresenter();
  ~CXShmPresenter();
  CXShmPresenter(const CXShmPresenter&) = delete;
  CXShmPresenter& operator=(const CXShmPresenter&) = delete;

  // For the window (UI thread): opens the connection; false when frames
  // cannot go this way.
  bool Open(wxWindow* window);
  // Ends the connection (UI thread), which lets the server go of every
  // frame's memory; frames still held elsewhere stay usable as ordinary
  // pictures. Call it before the window goes.
  void Close();
  bool IsOpen() const;
  // Takes the window's place and size in its native window anew (UI
  // thread), for the puts from any thread.
  void UpdateGeometry();

  // A black frame in shared memory (any thread); null when none can be made.
  SurfacePtr MakeFrame(int width, int height);
  // Puts a frame made here into the window and waits for the server (any
  // thread). False when the frame is not one of these or the put failed:
  // the caller then paints it the toolkit's way. *sentNs: when the put
  // left for the server.
  bool Put(const CRasterSurface& frame, int64_t* sentNs = nullptr);

  struct Shared;  // the part that frames keep

 private:
  std::shared_ptr<Shared> m_shared;
  wxWindow* m_window = nullptr;  // UI thread
};

}  // namespace display

}  // namespace qel
