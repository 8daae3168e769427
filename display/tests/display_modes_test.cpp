// Enumeration, the three modes and Free.
#include <wx/frame.h>
#include <wx/panel.h>

#include <atomic>
#include <thread>

#include "display/tests/DisplayFixture.h"

namespace qel {

namespace display::test {
namespace {

// m_display arrives already enumerated by the fixture, since GetDisplayNum is 1 before this test
// calls DisplayEnum. The single screen is primary at 1024 x 768 and 24 bits, and no display is
// selected until a mode is created.
TEST_F(DisplayTest, EnumerationFindsTheScreenWithItsSizeAndDepth) {
  EXPECT_EQ(m_display.GetDisplayNum(), 1);
  // -1 means no mode is active. CreateFullScreen sets it to 0, and Free sets it back to -1.
  EXPECT_EQ(m_display.GetDisplaySelected(), -1);
  EXPECT_EQ(m_display.GetPrimary(), 0);
  EXPECT_TRUE(m_display.IsPrimary(0));
  EXPECT_EQ(m_display.GetResolutionX(0), 1024);
  EXPECT_EQ(m_display.GetResolutionY(0), 768);
  EXPECT_EQ(m_display.GetBisPerPixel(0), 24);
  EXPECT_FALSE(m_display.GetDisplayName(0).empty());
  EXPECT_FALSE(m_display.GetMonitorName(0).empty());
  // Only non-zero is checked, because the monitor handle's value varies from run to run.
  EXPECT_NE(m_display.GetDisplayMonitor(0), 0);
  EXPECT_EQ(m_display.StringDisplayGUID(0), "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(m_display.GetVidMemTotal(0), 0u);  // not exposed
  // Nothing selected yet: the current display's figures are empty.
  EXPECT_EQ(m_display.GetResolutionX(), 0);
  // A second enumeration counts from 0 again.
  ASSERT_TRUE(m_display.DisplayEnum());
  // Re-enumerating rebuilds the table instead of appending to it, so the count stays 1 rather than
  // 2.
  EXPECT_EQ(m_display.GetDisplayNum(), 1);
}

// Parameterised fixture: each index listed in INSTANTIATE_TEST_SUITE_P runs the test below on its
// own fresh DisplayTest.
class BadDisplayIndex : public DisplayTest, public ::testing::WithParamInterface<int> {};

// An index outside the table must make every getter return its empty value. Every mode call must
// return false without posting a message, selecting a display or altering the caller's window.
TEST_P(BadDisplayIndex, GettersAreEmptyAndModesFailSilently) {
  const int i = GetParam();
  EXPECT_EQ(m_display.GetResolutionX(i), 0);
  EXPECT_EQ(m_display.GetResolutionY(i), 0);
  EXPECT_EQ(m_display.GetBisPerPixel(i), 0);
  EXPECT_EQ(m_display.GetVidMemFree(i), 0u);
  EXPECT_FALSE(m_display.IsPrimary(i));
  EXPECT_EQ(m_display.GetDisplayName(i), "");
  EXPECT_EQ(m_display.GetMonitorName(i), "");
  EXPECT_EQ(m_display.GetDisplayMonitor(i), 0);
  EXPECT_EQ(m_display.StringDisplayGUID(i), "");
  EXPECT_EQ(m_display.GetDisplayEntry(i), nullptr);

  // A real caller window gives AttachWindowed something it could take over. Destroying the
  // top-level frame at the end also destroys its child panel.
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "caller");
  wxPanel* panel = new wxPanel(frame);
  EXPECT_FALSE(m_display.CreateFullScreen(i, 0));
  EXPECT_FALSE(m_display.CreateWindowed(i, 640, 480));
  // Zero width and height request the captionless mode-size window, which is refused for a bad
  // index too.
  EXPECT_FALSE(m_display.CreateWindowed(i, 0, 0));
  EXPECT_FALSE(m_display.AttachWindowed(i, panel));
  // A successful attach pushes its own handler onto the panel. If the panel is still its own
  // handler, nothing was pushed.
  EXPECT_EQ(panel->GetEventHandler(), panel);  // the caller's window is untouched
  // m_messages collects error boxes. A bad index fails silently, unlike a surface failure after a
  // mode exists.
  EXPECT_TRUE(m_messages.Messages().empty());
  EXPECT_EQ(m_display.GetWndDD()->GetWindow(), nullptr);
  EXPECT_EQ(m_display.GetDisplaySelected(), -1);
  frame->Destroy();
}

// -1 lies below the range, 1 is the first index past the one display found, and 4 lies further
// out.
INSTANTIATE_TEST_SUITE_P(Indices, BadDisplayIndex, ::testing::Values(-1, 1, 4));

TEST_F(DisplayTest, FullScreenCoversTheMonitorInTheDesktopMode) {
  ASSERT_TRUE(m_display.CreateFullScreen(0, 0x28 | 0x1));  // only 0x08 and 0x20 are taken
  // The attribute word reports Breaks in full screen, which a captioned window does not report.
  EXPECT_EQ(m_display.GetAttr(), kDispAttrPrimary | kDispAttrFlip | kDispAttrCursor | kDispAttrBreaks);
  EXPECT_FALSE(m_display.IsWindowed());
  EXPECT_EQ(m_display.GetDisplaySelected(), 0);
  EXPECT_EQ(m_display.GetResolutionX(), 1024);
  wxWindow* window = m_display.GetWndDD()->GetWindow();
  ASSERT_NE(window, nullptr);
  // The window appears through the event loop, so events are pumped until it is on screen before
  // its rectangle is compared.
  EXPECT_TRUE(PumpUntil([&] { return window->IsShownOnScreen(); }));
  EXPECT_EQ(window->GetScreenRect(), wxRect(0, 0, 1024, 768));
  int w = 0, h = 0;
  // The back surface matches the mode size. The front surface is only required to exist.
  ASSERT_TRUE(m_display.SurfaceGetSize(kSurfaceBack, w, h));
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  ASSERT_TRUE(m_display.SurfaceGetSize(kSurfaceFront, w, h));
  QelRect r;
  ASSERT_TRUE(m_display.GetWndRectClient(r));
  EXPECT_EQ(r.right, 1024);
  EXPECT_EQ(r.bottom, 768);
  // These lines pin the GetRect selectors as the test uses them: 3 gives the mode's width, 4 its
  // height, 0 a right edge of 1024, and 7 an empty rectangle.
  m_display.GetRect(r, 3);
  EXPECT_EQ(r.Width(), 1024);
  m_display.GetRect(r, 4);
  EXPECT_EQ(r.Height(), 768);
  m_display.GetRect(r, 0);
  EXPECT_EQ(r.right, 1024);
  m_display.GetRect(r, 7);
  EXPECT_TRUE(r.IsEmpty());
  // 10000 is the unscaled value. A scale rectangle half the client width doubles it to 20000.
  EXPECT_EQ(m_display.GetScale(), 10000);
  // A new mode starts in kBreakRequested. Free returns it there even after kBreakContinue was set.
  EXPECT_EQ(m_display.BreakGetState(), kBreakRequested);
  EXPECT_EQ(m_display.GetFrontContent(), -1);
}

// Non-zero sizes ask for a captioned frame whose client area, not its outer size, is 640 x 480.
// The back surface and a default-size surface follow that client area.
TEST_F(DisplayTest, CaptionedWindowHasTheAskedClientSize) {
  ASSERT_TRUE(m_display.CreateWindowed(0, 640, 480));
  EXPECT_TRUE(m_display.IsWindowed());
  EXPECT_EQ(m_display.GetAttr() & kDispAttrBreaks, 0u);
  wxWindow* window = m_display.GetWndDD()->GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetClientSize(), wxSize(640, 480));
  EXPECT_TRUE(m_display.GetWndDD()->GetFrame()->HasFlag(wxCAPTION));
  int w = 0, h = 0;
  ASSERT_TRUE(m_display.SurfaceGetSize(kSurfaceBack, w, h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  ASSERT_TRUE(m_display.SurfaceCreate(0, 0, 0, 0));  // default size: the client area
  ASSERT_TRUE(m_display.SurfaceGetSize(0, w, h));
  EXPECT_EQ(w, 640);
}

// Zero width and height give a frame with no caption, and its back surface takes the monitor's
// 1024 x 768 mode.
TEST_F(DisplayTest, CaptionlessWindowTakesTheModeSize) {
  ASSERT_TRUE(m_display.CreateWindowed(0, 0, 0));
  EXPECT_FALSE(m_display.GetWndDD()->GetFrame()->HasFlag(wxCAPTION));
  int w = 0, h = 0;
  ASSERT_TRUE(m_display.SurfaceGetSize(kSurfaceBack, w, h));
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
}

// Attaching borrows the caller's panel: it pushes a handler and sizes the back surface to the
// client area. Free pops only that handler and leaves the caller's frame shown.
TEST_F(DisplayTest, AttachedWindowIsGivenBackUnchanged) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "caller", wxPoint(50, 50), wxSize(400, 300));
  wxPanel* panel = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxSize(320, 200));
  frame->Show();
  // Events are pumped so the shown frame settles before its client size is read.
  Pump(20);
  EXPECT_FALSE(m_display.AttachWindowed(0, nullptr));
  const wxSize client = panel->GetClientSize();
  ASSERT_TRUE(m_display.AttachWindowed(0, panel));
  EXPECT_EQ(m_display.GetWndDD()->GetWindow(), panel);
  EXPECT_NE(panel->GetEventHandler(), panel);
  int w = 0, h = 0;
  ASSERT_TRUE(m_display.SurfaceGetSize(kSurfaceBack, w, h));
  EXPECT_EQ(wxSize(w, h), client);
  // A preview: what is presented shows in the caller's window.
  ASSERT_TRUE(m_display.SurfaceClear(kSurfaceBack, QelRGB(200, 10, 10)));
  ASSERT_TRUE(m_display.Present(true));
  const wxPoint at = panel->ClientToScreen(wxPoint(client.x / 2, client.y / 2));
  // XScreenShot reads 0xRRGGBB. QelRGB(200, 10, 10) becomes 0xC80A0A, since 200 is 0xC8 and 10 is
  // 0x0A.
  EXPECT_TRUE(PumpUntil([&] { return XScreenShot().At(at.x, at.y) == 0xC80A0Au; }));
  m_display.Free();
  EXPECT_EQ(panel->GetEventHandler(), panel);
  EXPECT_EQ(m_display.GetWndDD()->GetWindow(), nullptr);
  EXPECT_TRUE(frame->IsShown());

  // A handler the caller pushed after attaching stays; ours goes.
  ASSERT_TRUE(m_display.AttachWindowed(0, panel));
  // This handler lives on the stack and sits above the display's own. Free must unlink only its
  // own handler from the middle of the chain, so the caller's handler stays on top and links
  // straight to the panel.
  wxEvtHandler callers;
  panel->PushEventHandler(&callers);
  m_display.Free();
  EXPECT_EQ(panel->GetEventHandler(), &callers);
  EXPECT_EQ(callers.GetNextHandler(), panel);
  // Passing false pops the handler without deleting it, which is required because the handler is a
  // stack object.
  panel->PopEventHandler(false);

  // A window with no client area cannot be drawn into: reported, and given back as it was.
  wxPanel* empty = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxSize(0, 0));
  empty->SetSize(0, 0);
  EXPECT_FALSE(m_display.AttachWindowed(0, empty));
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  // rfind(prefix, 0) == 0 checks that the text begins with the failing function and call. Detail
  // follows after the newline.
  EXPECT_EQ(m_messages.Messages()[0].text.rfind("AttachExternal CreateSurface Front\n", 0), 0u);
  EXPECT_EQ(empty->GetEventHandler(), empty);
  // A failed attach leaves no display selected.
  EXPECT_EQ(m_display.GetDisplaySelected(), -1);
  frame->Destroy();
  Pump(20);
}

// Free is safe with nothing created and is idempotent. After it, every surface call fails and the
// break state resets, but the display table remains and a new mode can be created.
TEST_F(DisplayTest, FreeReturnsToTheConstructedStateAndASecondModeWorks) {
  m_display.Free();  // nothing created: safe
  ASSERT_TRUE(m_display.CreateFullScreen(0, 0));
  ASSERT_TRUE(m_display.SurfaceCreate(3, 0, 16, 16));
  m_display.BreakSetState(kBreakContinue);
  m_display.Free();
  m_display.Free();
  EXPECT_EQ(m_display.GetDisplaySelected(), -1);
  EXPECT_EQ(m_display.GetAttr() & (kDispAttrPrimary | kDispAttrWindowed), 0u);
  EXPECT_EQ(m_display.GetWndDD()->GetWindow(), nullptr);
  EXPECT_EQ(m_display.BreakGetState(), kBreakRequested);
  int w, h;
  EXPECT_FALSE(m_display.SurfaceGetSize(3, w, h));
  EXPECT_FALSE(m_display.SurfaceGetSize(kSurfaceBack, w, h));
  EXPECT_FALSE(m_display.Present(true));
  EXPECT_EQ(m_display.SurfaceGetDC(kSurfaceBack), nullptr);
  EXPECT_FALSE(m_display.SurfaceCreate(0, 0, 0, 0));
  EXPECT_EQ(m_display.GetDisplayNum(), 1);  // the display table is kept
  // Events are pumped so the freed window's teardown runs before the next mode is created.
  Pump(30);
  ASSERT_TRUE(m_display.CreateWindowed(0, 320, 240));
  EXPECT_TRUE(m_display.IsWindowed());
  ASSERT_TRUE(m_display.Present(true));
  // A mode over an active one replaces it.
  ASSERT_TRUE(m_display.CreateFullScreen(0, 0));
  EXPECT_FALSE(m_display.IsWindowed());
  EXPECT_TRUE(m_messages.Messages().empty());
}

// Re-enumerating during a mode keeps index 0 selected, so a default-size surface still takes the
// mode's width. After Free, re-enumerating selects nothing.
TEST_F(DisplayTest, EnumeratingAgainKeepsTheDisplayInUseSelected) {
  ASSERT_TRUE(m_display.CreateFullScreen(0, 0));
  ASSERT_TRUE(m_display.DisplayEnum());
  EXPECT_EQ(m_display.GetDisplaySelected(), 0);
  ASSERT_TRUE(m_display.SurfaceCreate(1, 0, 0, 0));  // default size: still the mode's
  int w = 0, h = 0;
  ASSERT_TRUE(m_display.SurfaceGetSize(1, w, h));
  EXPECT_EQ(w, 1024);
  EXPECT_TRUE(m_messages.Messages().empty());
  m_display.Free();
  ASSERT_TRUE(m_display.DisplayEnum());
  EXPECT_EQ(m_display.GetDisplaySelected(), -1);
}

// The main thread pumps events until the worker reports done rather than joining immediately, so
// any work Free hands to the user-interface thread can run.
TEST_F(DisplayTest, FreeFromAWorkerThreadClosesTheWindow) {
  ASSERT_TRUE(m_display.CreateFullScreen(0, 0));
  Pump(30);
  std::atomic<bool> done{false};
  std::thread worker([&] {
    m_display.Free();
    done = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(m_display.GetWndDD()->GetWindow(), nullptr);
  EXPECT_EQ(m_display.GetDisplaySelected(), -1);
  EXPECT_FALSE(m_display.Present(true));
  Pump(30);
  int displays = 0;
  // This counts top-level windows labelled "DDDisplay". Zero means the display's window was
  // destroyed, not merely hidden.
  for (wxWindow* w : wxTopLevelWindows) displays += w->GetLabel() == "DDDisplay";
  EXPECT_EQ(displays, 0);
}

// The local display enumerates for itself. Going out of scope with a mode active must remove its
// window as Free does.
TEST_F(DisplayTest, DestructionFreesTheWindow) {
  wxWindow* window = nullptr;
  {
    CDDDisplay local;
    ASSERT_TRUE(local.DisplayEnum());
    ASSERT_TRUE(local.CreateFullScreen(0, 0));
    window = local.GetWndDD()->GetWindow();
    ASSERT_NE(window, nullptr);
  }
  Pump(30);
  int displays = 0;
  for (wxWindow* w : wxTopLevelWindows) displays += w->GetLabel() == "DDDisplay";
  EXPECT_EQ(displays, 0);
}

TEST_F(DisplayTest, FailedSurfaceCreationIsReportedAndFreesTheDisplay) {
  ASSERT_TRUE(m_display.CreateFullScreen(0, 0));
  // A 100000-pixel-wide surface cannot be created. The test expects one stop-icon box captioned
  // "Error!" and the whole display freed.
  EXPECT_FALSE(m_display.SurfaceCreate(0, 0, 100000, 10));
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  const auto& m = m_messages.Messages()[0];
  EXPECT_EQ(m.caption, "Error!");
  EXPECT_EQ(m.text.rfind("SurfaceCreateBitmap CreateSurface\n", 0), 0u) << m.text;
  EXPECT_GT(m.text.size(), std::string("SurfaceCreateBitmap CreateSurface\n").size());
  EXPECT_TRUE(m.style & kMsgIconStop);
  EXPECT_EQ(m_display.GetWndDD()->GetWindow(), nullptr);
  // The last error text is the message without its first line, the function-and-call heading.
  EXPECT_EQ(m_display.StringErrMessageLast(), m.text.substr(m.text.find('\n') + 1));
}

TEST_F(DisplayTest, AFailureOnAWorkerThreadIsShownByTheUserInterfaceThread) {
  ASSERT_TRUE(m_display.CreateWindowed(0, 100, 100));
  std::atomic<bool> created{true};
  // created starts as true so that PumpUntil waits specifically for the worker's false.
  std::thread worker([&] { created = m_display.SurfaceCreate(1, 0, 20000, 20000); });
  // The worker's SurfaceCreate returns before the error box is shown. The box appears only after
  // the user-interface thread pumps events.
  ASSERT_TRUE(PumpUntil([&] { return !created; }));  // the worker does not wait for the box
  worker.join();
  EXPECT_TRUE(PumpUntil([&] { return m_messages.Messages().size() == 1; }));
  EXPECT_EQ(m_messages.Messages()[0].text.rfind("SurfaceCreateBitmap CreateSurface", 0), 0u);
  EXPECT_EQ(m_display.GetWndDD()->GetWindow(), nullptr);
}

// With no mode, the memory queries fail and set total to 0. With a window mode, the memory text is
// "000", the hardware text is empty and vp is 0.
TEST_F(DisplayTest, MemoryAndCapabilityTextsWithoutAndWithAMode) {
  uint32_t total = 1, free = 1;
  EXPECT_FALSE(m_display.GetMemAvailable(total, free, true));
  EXPECT_EQ(total, 0u);
  std::string t, f;
  EXPECT_FALSE(m_display.StringMemAvailable(t, f, true));
  ASSERT_TRUE(m_display.CreateWindowed(0, 200, 100));
  EXPECT_TRUE(m_display.StringMemAvailable(t, f, false));
  EXPECT_EQ(t, "000");
  std::string hw, further;
  uint32_t mt = 1, mf = 1, vp = 1;
  EXPECT_TRUE(m_display.StringDDCapsHardware(hw, further, mt, mf, vp));
  EXPECT_EQ(hw, "");
  EXPECT_EQ(vp, 0u);
  // 5u << 20 is 5 x 1048576 bytes, which is 5 MB with 0 KB over, so it formats as "5Mb.0Kb".
  EXPECT_EQ(CDDDisplay::StringMem(5u << 20), "5Mb.0Kb");
}

}  // namespace
}  // namespace display::test

}  // namespace qel
