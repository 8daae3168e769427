// The "System Config" sheet under the X server with the real devices: SDL
// virtual game pads, XTest keys, the disk audio driver and the Xvfb screen.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "admin/ui/MySysCfg.h"
#include "admin/ui/MySysCfgBtn.h"
#include "admin/ui/MySysCfgPages.h"
#include "admin/ui/MySysCfgScr.h"
#include "core/settings/SystemSettings.h"
#include "display/RasterSurface.h"
#include "engine/input/InputDevices.h"
#include "engine/input/tests/InputTestSupport.h"
#include "engine/sound/SoundDevices.h"
#include "engine/sound/SoundService.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/gui/WxControls.h"
#include "tests/support/gui/WxPump.h"

namespace qel {

namespace test {
namespace {

// Returns the label of the sheet's child with this id. The tests compare it with the texts
// FormatPadData, FormatKeyboardData and FormatResponseMask produce, so an empty label means
// nothing is pressed.
wxString LabelOf(wxWindow* sheet, int id) { return sheet->FindWindow(id)->GetLabel(); }

// Presses a button only as the operator could. If the id is missing or the button is disabled, the
// ASSERTs record a fatal failure naming the id and return before the event is sent, so a locked
// button is never pressed behind the sheet's back.
void Click(wxWindow* parent, int id) {
  auto* button = FindControl<wxButton>(parent, id);
  ASSERT_NE(button, nullptr) << id;
  ASSERT_TRUE(button->IsEnabled()) << id;
  SendControlEvent(button, wxEVT_BUTTON, 0);
}

// Each test starts from reset settings with the virtual input devices up. The sheet is destroyed
// before the settings are reset again, so no test sees another test's choices.
class SysConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset first, so values left by an earlier test never reach ReadSystemConfig when OpenSheet
    // builds the sheet.
    ResetSystemSettings();
    ASSERT_TRUE(m_devices.Ok());
  }
  void TearDown() override {
    // The sheet goes first. Pump(20) then lets the events queued for its destroyed windows run
    // before the settings are cleared.
    m_sheet.reset();
    Pump(20);
    ResetSystemSettings();
  }

  // The sheet as the configuration command builds it, on the settings now.
  void OpenSheet(int page = CMySysCfg::kPageButton) {
    // Enumerated right before the sheet is made, so pads the test attached beforehand are in the
    // Button page's combos and enable their radio, test and combo.
    ASSERT_EQ(EnumInputDevices(), kInputOk);
    // The sheet starts from ReadSystemConfig, so globals a test sets beforehand (as the OK/Cancel
    // test does) are what its pages show; page picks the tab shown first.
    m_sheet = std::make_unique<CMySysCfg>("System Config", nullptr, ReadSystemConfig(), page);
    m_sheet->Show();
    // Lets the shown sheet lay itself out and handle its first events before any control is looked
    // at.
    Pump(30);
  }

  // Collects the prompts shown during the test; tests expect it to stay empty, so any message box
  // from the sheet fails them.
  PromptRecorder m_messages;
  VirtualDevices m_devices;
  std::unique_ptr<CMySysCfg> m_sheet;
};

// Two pads, so the game pad combo has two entries and a choice of the second one can be seen in
// buttonInd.
TEST_F(SysConfigTest, AGamePadChosenAndTestedShowsItsPressesLive) {
  m_devices.AttachPad("Pad One");
  // The handle kept here drives the presses below; the pad is the combo's second entry, the one
  // Select(pads, 1) chooses.
  const int second = m_devices.AttachPad("Pad Two");
  OpenSheet();
  CMySysCfgBtn* page = m_sheet->ButtonPage();
  // No joystick is attached, so its radio, test button and combo are all disabled, as
  // CButtonPageState::Enables gives for a type without devices.
  EXPECT_FALSE(FindControl<wxRadioButton>(page, CMySysCfgBtn::kIdJoystickRadio)->IsEnabled());  // none attached
  EXPECT_FALSE(FindControl<wxButton>(page, CMySysCfgBtn::kIdJoystickTest)->IsEnabled());
  EXPECT_FALSE(FindControl<wxComboBox>(page, CMySysCfgBtn::kIdJoystickCombo)->IsEnabled());

  Choose(FindControl<wxRadioButton>(page, CMySysCfgBtn::kIdGamePadRadio));
  auto* pads = FindControl<wxComboBox>(page, CMySysCfgBtn::kIdGamePadCombo);
  ASSERT_EQ(pads->GetCount(), 2u);
  // The choice shows in GetValues at once, without OK: type game pad, index 1.
  Select(pads, 1);
  EXPECT_EQ(m_sheet->GetValues().buttonType, kButtonTypeGamePad);
  EXPECT_EQ(m_sheet->GetValues().buttonInd, 1);

  // The device test: the pad's buttons as they are pressed; the rest locked.
  Click(page, CMySysCfgBtn::kIdGamePadTest);
  EXPECT_EQ(LabelOf(page, CMySysCfgBtn::kIdGamePadTest), "Stop");
  EXPECT_TRUE(m_sheet->IsLocked());
  EXPECT_FALSE(FindControl<wxButton>(page, CMySysCfgBtn::kIdResponseTest)->IsEnabled());
  EXPECT_FALSE(FindControl<wxRadioButton>(page, CMySysCfgBtn::kIdMouseRadio)->IsEnabled());
  EXPECT_FALSE(m_sheet->FindWindow(wxID_OK)->IsEnabled());
  // Asks the book to change tab while the test runs. Pump lets the page-change event be handled,
  // and the selection must still be the Button page.
  m_sheet->GetBookCtrl()->SetSelection(CMySysCfg::kPageOptions);  // refused while a test runs
  Pump(30);
  EXPECT_EQ(m_sheet->GetBookCtrl()->GetSelection(), CMySysCfg::kPageButton);
  // Buttons 0 and 2 held show as "00 02 ": two digits per button, each followed by a space.
  // PumpUntil polls because the page reads the pad on its own.
  m_devices.SetButton(second, 0, true);
  m_devices.SetButton(second, 2, true);
  EXPECT_TRUE(PumpUntil([&] { return LabelOf(page, CMySysCfgBtn::kIdData) == "00 02 "; }))
      << LabelOf(page, CMySysCfgBtn::kIdData);
  m_devices.SetButton(second, 0, false);
  m_devices.SetButton(second, 2, false);
  EXPECT_TRUE(PumpUntil([&] { return LabelOf(page, CMySysCfgBtn::kIdData).empty(); }));
  // The second click on the same button stops the test: the label is back to "Test", the sheet
  // unlocks and OK is enabled again.
  Click(page, CMySysCfgBtn::kIdGamePadTest);
  EXPECT_EQ(LabelOf(page, CMySysCfgBtn::kIdGamePadTest), "Test");
  EXPECT_FALSE(m_sheet->IsLocked());
  EXPECT_TRUE(m_sheet->FindWindow(wxID_OK)->IsEnabled());

  // The response test: the device's name and the mask a run reads.
  Click(page, CMySysCfgBtn::kIdResponseTest);
  EXPECT_EQ(LabelOf(page, CMySysCfgBtn::kIdResponseTest), "Stop");
  // The name shown is that of game pad entry 1, the one chosen above, converted from UTF-8 as the
  // page shows it.
  EXPECT_EQ(LabelOf(page, CMySysCfgBtn::kIdResponseName), wxString::FromUTF8(GetGamePadName(1)));
  EXPECT_FALSE(FindControl<wxButton>(page, CMySysCfgBtn::kIdGamePadTest)->IsEnabled());
  EXPECT_TRUE(PumpUntil([&] { return LabelOf(page, CMySysCfgBtn::kIdResponseMask) == "0x00 "; }));
  // Button 1 held alone gives the mask 2, shown as "0x02 "; with nothing pressed it was "0x00 ",
  // as FormatResponseMask(0) writes.
  m_devices.SetButton(second, 1, true);
  EXPECT_TRUE(PumpUntil([&] { return LabelOf(page, CMySysCfgBtn::kIdResponseMask) == "0x02 "; }))
      << LabelOf(page, CMySysCfgBtn::kIdResponseMask);
  m_devices.SetButton(second, 1, false);
  // Stopping the response test clears both its name and mask labels.
  Click(page, CMySysCfgBtn::kIdResponseTest);
  EXPECT_EQ(LabelOf(page, CMySysCfgBtn::kIdResponseName), "");
  EXPECT_EQ(LabelOf(page, CMySysCfgBtn::kIdResponseMask), "");
  EXPECT_FALSE(m_sheet->IsLocked());
  EXPECT_TRUE(m_messages.ShownTexts().empty());
}

TEST_F(SysConfigTest, HoldingLeftShiftInAKeyboardTestShowsItsCodeUntilReleased) {
  XTestInput keys;
  ASSERT_TRUE(keys.Ok());
  OpenSheet();
  CMySysCfgBtn* page = m_sheet->ButtonPage();
  Choose(FindControl<wxRadioButton>(page, CMySysCfgBtn::kIdKeyboardRadio));
  Click(page, CMySysCfgBtn::kIdKeyboardTest);
  // A real key press through the X server; Sync flushes it before the pump waits for the page to
  // show it.
  keys.KeyNamed("Shift_L", true);
  keys.Sync();
  // Left Shift shows as its code 0x2a, the same index FormatKeyboardData reports for it.
  EXPECT_TRUE(PumpUntil([&] { return LabelOf(page, CMySysCfgBtn::kIdData) == "0x2a "; }))
      << LabelOf(page, CMySysCfgBtn::kIdData);
  keys.KeyNamed("Shift_L", false);
  keys.Sync();
  EXPECT_TRUE(PumpUntil([&] { return LabelOf(page, CMySysCfgBtn::kIdData).empty(); }));
  Click(page, CMySysCfgBtn::kIdKeyboardTest);
  EXPECT_EQ(m_sheet->GetValues().buttonType, kButtonTypeKeyboard);
}

TEST_F(SysConfigTest, TheSoundTestPlaysTheTestSoundOnTheChosenDeviceAndEndsByItself) {
  TempFolder folder;
  const std::string output = folder.File("sound.raw");
  // The SDL disk audio driver writes what it plays to the file this variable names. It is set
  // before the sound devices are enumerated and the test is started; the 1 overwrites any value
  // already set.
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  ASSERT_TRUE(EnumSoundDevices());
  OpenSheet(CMySysCfg::kPageSound);
  CMySysCfgSnd* page = m_sheet->SoundPage();
  auto* devices = FindControl<wxComboBox>(page, CMySysCfgSnd::kIdDevice);
  ASSERT_GE(devices->GetCount(), 1u);
  // With the settings reset, the first sound device is the one chosen.
  EXPECT_EQ(devices->GetSelection(), 0);
  Click(page, CMySysCfgSnd::kIdTest);
  ASSERT_TRUE(page->IsTestRunning());
  EXPECT_EQ(LabelOf(page, CMySysCfgSnd::kIdTest), "Stop");
  EXPECT_TRUE(m_sheet->IsLocked());
  // No Stop is clicked: the test must end by itself, and then the label and the sheet's lock go
  // back.
  EXPECT_TRUE(PumpUntil([&] { return !page->IsTestRunning(); }));
  EXPECT_EQ(LabelOf(page, CMySysCfgSnd::kIdTest), "Test");
  EXPECT_FALSE(m_sheet->IsLocked());

  // What reached the device: the test sound, not silence.
  std::FILE* f = std::fopen(output.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // At most 44100 16-bit samples are read; fewer are fine, n counts what the file held.
  std::vector<int16_t> samples(22050 * 2);
  const size_t n = std::fread(samples.data(), sizeof(int16_t), samples.size(), f);
  std::fclose(f);
  int peak = 0;
  // Each sample is cast to int before abs, so -32768 gives 32768 and cannot overflow.
  for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  // More than 1000 samples and a peak above 1000 show a sound reached the device, not silence.
  EXPECT_GT(n, 1000u);
  EXPECT_GT(peak, 1000);
  EXPECT_TRUE(m_messages.ShownTexts().empty());
}

// The display page is not on the sheet; made with it, it still does what it does.
TEST_F(SysConfigTest, TheDisplayTestShowsTheCentredSquaresForTwoSeconds) {
  OpenSheet();
  CMySysCfgScr* page = m_sheet->DisplayPage();
  ASSERT_TRUE(page->IsEnumerated());
  auto* devices = FindControl<wxComboBox>(page, CMySysCfgScr::kIdDevice);
  ASSERT_GE(devices->GetCount(), 1u);
  EXPECT_EQ(LabelOf(page, CMySysCfgScr::kIdDisplayName), wxString::FromUTF8(page->Display().GetDisplayName(0)));
  EXPECT_EQ(FindControl<wxComboBox>(page, CMySysCfgScr::kIdVideoMode)->GetValue(), "Windows Mode");
  // Video mode entries run in threes of 8, 16 and 32 bits from 1: 1–3 are 640x480 and 4–6 are
  // 800x600, so entry 8 is 1024x768 at 16 bits.
  Select(FindControl<wxComboBox>(page, CMySysCfgScr::kIdVideoMode), 8);
  EXPECT_EQ(page->ChosenWidth(), 1024);
  EXPECT_EQ(page->ChosenBits(), 16);

  Click(page, CMySysCfgScr::kIdTest);
  ASSERT_TRUE(page->IsTestRunning());
  ASSERT_EQ(page->Display().GetResolutionX(), 1024);
  ASSERT_EQ(page->Display().GetResolutionY(), 768);
  auto frame = page->Display().GetFrontFrame();
  ASSERT_TRUE(frame);
  // The top byte is masked off so only the colour is compared. The outer square of 128 starts at
  // ((1024-128)/2, (768-128)/2) = (448, 320), so columns 448 to 575 are white.
  const uint32_t white = frame->PixelAt(448, 320) & 0xFFFFFF;
  EXPECT_EQ(white, 0xFFFFFFu);  // the white square's corner
  EXPECT_EQ(frame->PixelAt(448 + 127, 320 + 127) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(frame->PixelAt(447, 320) & 0xFFFFFF, 0u);  // just outside it
  EXPECT_EQ(frame->PixelAt(448 + 128, 320) & 0xFFFFFF, 0u);
  EXPECT_EQ(frame->PixelAt(512, 384) & 0xFFFFFF, 0u);  // the black middle
  // The inner black square of 50 starts 39 in from the outer one, at (487, 359), and spans 487 to
  // 536, so 486 and 537 are white again.
  EXPECT_EQ(frame->PixelAt(487, 359) & 0xFFFFFF, 0u);
  EXPECT_EQ(frame->PixelAt(486, 359) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(frame->PixelAt(537, 409) & 0xFFFFFF, 0xFFFFFFu);
  // The test ends by itself, and afterwards the display holds no front frame.
  EXPECT_TRUE(PumpUntil([&] { return !page->IsTestRunning(); }));
  EXPECT_EQ(LabelOf(page, CMySysCfgScr::kIdTest), "Test");
  EXPECT_FALSE(page->Display().GetFrontFrame());
}

TEST_F(SysConfigTest, ItalianShowsItsHelpBookAtOnceAndTheProtocolBoxCannotBeChecked) {
  OpenSheet(CMySysCfg::kPageOptions);
  CMySysCfgOpt* page = m_sheet->OptionsPage();
  auto* help = FindControl<wxTextCtrl>(page, CMySysCfgOpt::kIdHelpFile);
  // With the settings reset, the language is entry 0 and the help book is "Qel.htb".
  EXPECT_EQ(help->GetValue(), "Qel.htb");
  // Entry 3 changes the help book field at once, without OK, and the language in GetValues with
  // it.
  Select(FindControl<wxComboBox>(page, CMySysCfgOpt::kIdLanguage), 3);
  EXPECT_EQ(help->GetValue(), "QelIT.htb");
  EXPECT_EQ(m_sheet->GetValues().language, 3);
  EXPECT_FALSE(FindControl<wxCheckBox>(page, CMySysCfgOpt::kIdProtocol)->IsEnabled());
  Tick(FindControl<wxCheckBox>(page, CMySysCfgOpt::kIdSignalSync), true);
  EXPECT_EQ(m_sheet->GetValues().signalSync, 1);
}

// Button, Sound and Options are offered; the display and feedback pages are
// made with the sheet, carry their values through it, and never show.
TEST_F(SysConfigTest, ButtonSoundAndOptionsAreOfferedTheDisplayAndFeedbackPagesAreNot) {
  OpenSheet(CMySysCfg::kPageOptions);
  wxBookCtrlBase* book = m_sheet->GetBookCtrl();
  // Only three tabs, even though the sheet also makes the display and feedback pages.
  ASSERT_EQ(book->GetPageCount(), 3u);
  const char* const names[] = {"Button", "Sound", "Options"};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(book->GetPageText(i), names[i]);
  // kPageOptions is both the id passed to OpenSheet and the book index of the options page.
  EXPECT_EQ(book->GetSelection(), CMySysCfg::kPageOptions);
  EXPECT_EQ(book->GetPage(CMySysCfg::kPageOptions), m_sheet->OptionsPage());
  for (int i = 0; i < static_cast<int>(book->GetPageCount()); ++i) {
    EXPECT_NE(book->GetPage(static_cast<size_t>(i)), m_sheet->DisplayPage());
    EXPECT_NE(book->GetPage(static_cast<size_t>(i)), m_sheet->FeedbackPage());
  }
  ASSERT_NE(m_sheet->DisplayPage(), nullptr);
  ASSERT_NE(m_sheet->FeedbackPage(), nullptr);
  EXPECT_FALSE(m_sheet->DisplayPage()->IsShown());
  EXPECT_FALSE(m_sheet->FeedbackPage()->IsShown());
  // Going through every offered page shows neither of them.
  for (size_t i = 0; i < book->GetPageCount(); ++i) {
    book->SetSelection(i);
    Pump(10);
    EXPECT_FALSE(m_sheet->DisplayPage()->IsShownOnScreen()) << i;
    EXPECT_FALSE(m_sheet->FeedbackPage()->IsShownOnScreen()) << i;
  }
  CMySysCfgFbk* page = m_sheet->FeedbackPage();
  EXPECT_FALSE(FindControl<wxButton>(page, CMySysCfgFbk::kIdTest)->IsEnabled());
  EXPECT_FALSE(FindControl<wxComboBox>(page, CMySysCfgFbk::kIdDevice)->IsEnabled());
}

// Drives the modal sheet of the configuration command: chooses on its pages,
// then presses the given button.
void ChooseThenPress(int button) {
  // The lambda is queued with CallAfter because RunSystemConfig, called right after, blocks in the
  // sheet's modal loop; it runs inside that loop once the sheet exists.
  wxTheApp->CallAfter([button] {
    CMySysCfg* sheet = nullptr;
    // The sheet is found among the top-level windows; if several match, the last one wins.
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* s = dynamic_cast<CMySysCfg*>(w)) sheet = s;
    // On failure this returns from the lambda only, and the sheet is left to the modal loop.
    ASSERT_NE(sheet, nullptr);
    Choose(FindControl<wxRadioButton>(sheet->ButtonPage(), CMySysCfgBtn::kIdKeyboardRadio));
    Select(FindControl<wxComboBox>(sheet->OptionsPage(), CMySysCfgOpt::kIdLanguage), 2);
    Tick(FindControl<wxCheckBox>(sheet->OptionsPage(), CMySysCfgOpt::kIdSignalSync), true);
    SendControlEvent(sheet->FindWindow(button), wxEVT_BUTTON, 0);
  });
}

TEST_F(SysConfigTest, OkMakesTheChoicesTheProgramsSettingsCancelChangesNothing) {
  ASSERT_EQ(EnumInputDevices(), kInputOk);
  // Values for pages the sheet does not offer; OK must carry them through unchanged.
  g_ScreenInd = 0;
  g_VideoMode = 5;
  g_FeedbackDevice = 1;
  ChooseThenPress(wxID_CANCEL);
  // Cancel returns false and leaves every global at its reset value, although the sheet was
  // changed before the button was pressed.
  EXPECT_FALSE(RunSystemConfig(nullptr));
  EXPECT_EQ(g_ButtonType, kButtonTypeMouse);
  EXPECT_EQ(g_Language, 0);
  EXPECT_EQ(g_SignalSync, 0);

  ChooseThenPress(wxID_OK);
  // OK returns true and writes every choice made in ChooseThenPress to the globals.
  EXPECT_TRUE(RunSystemConfig(nullptr));
  EXPECT_EQ(g_ButtonType, kButtonTypeKeyboard);
  EXPECT_EQ(g_ButtonInd, 0);
  EXPECT_EQ(g_Language, 2);
  EXPECT_EQ(g_SignalSync, 1);
  EXPECT_EQ(g_VideoMode, 5);  // carried through unchanged
  EXPECT_EQ(g_ScreenInd, 0);
  EXPECT_EQ(g_FeedbackDevice, 1);
  // Lets the events of the closed modal sheet run before TearDown.
  Pump(20);
}

}  // namespace
}  // namespace test

}  // namespace qel
