// The settings store on wxFileConfig, in a folder each test chooses.
#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/init.h>
#include <wx/log.h>

#include <random>

#include <filesystem>
#include <fstream>
#include <memory>

#include "common/TextOrEmpty.h"
#include "core/diagnostics/AssertLog.h"
#include "core/settings/QelSettings.h"
#include "core/settings/SettingsText.h"
#include "core/settings/SystemSettings.h"
#include "include/qel/TaskHostInterface.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace {

// Keeps the wx library initialized from before the first test until after the last, because
// wxFileConfig and the wxLog target swapping below need it.
class WxBase : public ::testing::Environment {
 public:
  void SetUp() override { m_init = std::make_unique<wxInitializer>(); }
  void TearDown() override { m_init.reset(); }

 private:
  std::unique_ptr<wxInitializer> m_init;
};

// Registered during static initialization, so the environment is in place before any test runs;
// gtest takes ownership of the pointer, and the variable exists only so that the call is made.
[[maybe_unused]] ::testing::Environment* const g_wx = ::testing::AddGlobalTestEnvironment(new WxBase);

// Reads the file in text mode; a file that cannot be opened gives an empty string, which then
// fails the find checks instead of throwing.
std::string ReadRaw(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a fresh temporary folder, and the settings file sits one subfolder down, so the
// tests start without a file.
class SettingsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_path = m_dir.File("Quorvex Qel/Qel.conf");
    // Resetting the globals before and after each test keeps values such as g_Language set by one
    // test from deciding another test's result.
    ResetSystemSettings();
  }
  void TearDown() override { ResetSystemSettings(); }
  // Each call builds a separate store on the same path, so a test that reopens sees only what
  // reached the file, not what an earlier object holds in memory.
  std::unique_ptr<CQelSettings> Open() { return std::make_unique<CQelSettings>(m_path); }

  qel::test::TempFolder m_dir;
  std::string m_path;
};

TEST_F(SettingsFixture, ValuesRoundTripThroughTheFile) {
  {
    auto s = Open();
    EXPECT_TRUE(s->WriteSettingInt("Settings", "ScreenInd", 2));
    EXPECT_TRUE(s->WriteSettingInt("Window size", "max", -7));
    // A dollar sign and a backslash in a value must come back unchanged, so reading must not
    // expand variables or process escapes.
    EXPECT_TRUE(s->WriteSettingString("Working folder", "Path", "/home/ann/exports $HOME \\x"));
    EXPECT_TRUE(s->WriteSettingString("Document", "Font", "DejaVu Sans \xC3\xA9"));
    EXPECT_TRUE(std::filesystem::exists(m_path));  // written at once, not at exit
  }
  auto s = Open();
  EXPECT_EQ(s->GetSettingInt("Settings", "ScreenInd", 0), 2);
  EXPECT_EQ(s->GetSettingInt("Window size", "max", 0), -7);
  EXPECT_EQ(s->GetSettingString("Working folder", "Path", nullptr), "/home/ann/exports $HOME \\x");
  EXPECT_EQ(s->GetSettingString("Document", "Font", "Arial"), "DejaVu Sans \xC3\xA9");
}

TEST_F(SettingsFixture, AbsentOrUnreadableValuesGiveTheDefault) {
  auto s = Open();
  // An absent entry gives the caller's default; with a null default the string read gives an empty
  // string.
  EXPECT_EQ(s->GetSettingInt("Settings", "Nothing", 17), 17);
  EXPECT_EQ(s->GetSettingString("Settings", "Nothing", nullptr), "");
  EXPECT_EQ(s->GetSettingString("Settings", "Nothing", "def"), "def");
  s->WriteSettingString("Settings", "Language", "Dutch");
  // Text that is not a number gives the default instead of a partial parse.
  EXPECT_EQ(s->GetSettingInt("Settings", "Language", 0), 0);
  s->WriteSettingString("Settings", "SoundInd", "99999999999999");
  // Fourteen digits do not fit in an int, so the default 4 comes back rather than a wrapped value.
  EXPECT_EQ(s->GetSettingInt("Settings", "SoundInd", 4), 4);
}

TEST_F(SettingsFixture, AFirstStartUsesTheDefaultsAndShutDownWritesTenValues) {
  // Both globals start away from their defaults, so the checks below show that loading from a
  // missing file sets them instead of leaving them as they were.
  g_Language = 2;
  g_ButtonType = kButtonTypeJoystick;
  auto s = Open();
  s->LoadSystemSettings();
  EXPECT_EQ(g_ButtonType, 1);
  EXPECT_EQ(g_Language, 0);
  const QelWindowState window = s->LoadWindowState();
  EXPECT_EQ(window.rect.right, 500);
  EXPECT_EQ(window.rect.pane1, 100);
  EXPECT_EQ(window.view, 0);
  EXPECT_FALSE(window.placed) << "no earlier session placed the window";

  EXPECT_TRUE(s->SaveWindowState(window));
  EXPECT_TRUE(s->SaveSystemSettings());
  const std::string file = ReadRaw(m_path);
  // The Rect value is six signed fields, each padded to five digits and separated by spaces: 6 × 5
  // + 5 = 35 characters.
  for (const char* entry : {"ButtonType=1", "ButtonInd=0", "ScreenInd=0", "SoundInd=0", "SignalSync=0", "Language=0",
                            "Rect=00010 00010 00500 00400 00100 00100", "icon=0", "max=0", "View=0"}) {
    EXPECT_NE(file.find(entry), std::string::npos) << entry << "\n" << file;
  }
  auto again = Open();
  // Paths of the form /section/key are checked on a new store, so these entries are on disk and
  // not only cached.
  for (const char* key : {"/Settings/ButtonType", "/Settings/Language", "/Window size/Rect", "/Window size/icon",
                          "/Window size/max", "/Window view/View"}) {
    EXPECT_TRUE(again->Config()->HasEntry(key)) << key;
  }
}

TEST_F(SettingsFixture, ALanguageChangeReachesTheFileOnlyWhenSaved) {
  auto s = Open();
  s->LoadSystemSettings();
  g_Language = 3;
  // Reading -1 shows that neither loading nor changing the global in memory has written Language
  // to the file yet.
  EXPECT_EQ(Open()->GetSettingInt("Settings", "Language", -1), -1);
  s->SaveSystemSettings();
  g_Language = 0;
  // A new store loads 3, which can only have come from the save at 115.
  Open()->LoadSystemSettings();
  EXPECT_EQ(g_Language, 3);
}

TEST_F(SettingsFixture, WindowStateRoundTrip) {
  QelWindowState state;
  // A negative left edge must survive the five-digit padding.
  state.rect = {-1200, 15, 700, 900, 320, 410};
  state.icon = 1;
  state.max = 1;
  state.view = 4;
  Open()->SaveWindowState(state);
  const QelWindowState back = Open()->LoadWindowState();
  EXPECT_EQ(back.rect.left, -1200);
  EXPECT_EQ(back.rect.pane2, 410);
  EXPECT_EQ(back.icon, 1);
  EXPECT_EQ(back.max, 1);
  EXPECT_EQ(back.view, 4);
  EXPECT_TRUE(back.placed);
  // A "Rect" as earlier versions wrote it, with nothing else beside it, is
  // read whole: its pane sizes are an earlier session's.
  Open()->WriteSettingString("Window size", "Rect", "00020 00030 01044 00800 00250 00300");
  const QelWindowState earlier = Open()->LoadWindowState();
  EXPECT_TRUE(earlier.placed);
  EXPECT_EQ(earlier.rect.pane1, 250);
  // A stored text of 34 characters is ignored.
  Open()->WriteSettingString("Window size", "Rect", "00020 00030 01044 00800 00250 0030");
  EXPECT_EQ(Open()->LoadWindowState().rect.right, 500);
  EXPECT_FALSE(Open()->LoadWindowState().placed);
}

TEST_F(SettingsFixture, ReportSettingsAndWorkingFolder) {
  auto s = Open();
  // With no file, the defaults are Arial, size -40, 1000 for each margin and orientation 1.
  QelReportSettings report = s->LoadReportSettings();
  EXPECT_EQ(report.font, "Arial");
  EXPECT_EQ(report.fontSize, -40);
  EXPECT_EQ(report.margins.left, 1000);
  EXPECT_EQ(report.margins.orientation, 1);
  EXPECT_TRUE(s->SaveReportFont("DejaVu Serif", -53));
  QelPageMargins m;
  m.top = 2500;
  m.orientation = 2;
  EXPECT_TRUE(s->SaveReportMargins(m));
  // Margins are stored as five five-digit fields (left, top, right, bottom, orientation) joined by
  // spaces: 5 × 5 + 4 = 29 characters. Only top and orientation differ from the defaults here.
  EXPECT_EQ(s->GetSettingString("Document", "Margins", nullptr), "01000 02500 01000 01000 00002");
  EXPECT_TRUE(s->SetWorkingFolder("/data/exports"));
  auto again = Open();
  report = again->LoadReportSettings();
  EXPECT_EQ(report.font, "DejaVu Serif");
  EXPECT_EQ(report.fontSize, -53);
  EXPECT_EQ(report.margins.top, 2500);
  EXPECT_EQ(report.margins.orientation, 2);
  EXPECT_EQ(again->GetWorkingFolder(), "/data/exports");
  // Margins of 28 characters give 10 mm and portrait.
  again->WriteSettingString("Document", "Margins", "01000 02500 01000 01000 0000");
  EXPECT_EQ(Open()->LoadReportSettings().margins.top, 1000);
}

// Collects what would have reached the operator: failed assertions and
// wx's log messages.
class Complaints {
 public:
  // The assert sink is installed before the log target is swapped, and the destructor undoes both,
  // so nothing recorded can outlive m_lines.
  Complaints() {
    InstallAssertLog();
    SetAssertSink([this](const std::string& line) { m_lines.push_back(line); });
    m_previous = wxLog::SetActiveTarget(new Recorder(&m_lines));
  }
  ~Complaints() {
    // SetActiveTarget hands back the Recorder installed in the constructor, which is deleted here
    // while the previous target is restored.
    delete wxLog::SetActiveTarget(m_previous);
    SetAssertSink(nullptr);
  }
  const std::vector<std::string>& Lines() const { return m_lines; }

 private:
  class Recorder : public wxLog {
   public:
    explicit Recorder(std::vector<std::string>* lines) : m_lines(lines) {}
    // Every level is appended alike, converted to UTF-8, so warnings and errors from wx all count
    // as complaints.
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override {
      m_lines->push_back(std::string(text.utf8_str()));
    }

   private:
    std::vector<std::string>* m_lines;
  };
  std::vector<std::string> m_lines;
  wxLog* m_previous = nullptr;
};

// Hand-edited files are read as meant, without a complaint: before, a
// section written twice or an entry without a name stopped the start with
// a modal assertion box.
TEST_F(SettingsFixture, AHandEditedFileIsReadAsMeantWithoutAComplaint) {
  struct Case {
    const char* name;
    const char* text;
    int language;      // "Settings" / "Language"
    const char* path;  // "Working folder" / "Path"
  };
  // Taken together, the expected values mean that the first section and the first occurrence of a
  // name win, lines under a broken or empty header are dropped, a CRLF line end reads like LF,
  // text that is not a number gives 0, and a single high byte in a path comes back as UTF-8.
  const Case cases[] = {
      {"section twice", "[Settings]\nLanguage=1\n[Working folder]\nPath=/a\n[Settings]\nSignalSync=1\n", 1, "/a"},
      {"entry without a name", "[Settings]\n=5\nLanguage=2\n  = x\n[Working folder]\nPath=/b\n", 2, "/b"},
      {"name written twice", "[Settings]\nLanguage=1\nLanguage=2\n", 1, ""},
      {"header without end", "[Settings\nLanguage=2\n[Working folder]\nPath=/c\n", 0, "/c"},
      {"empty header", "[]\nLanguage=2\n[Settings]\nLanguage=1\n", 1, ""},
      {"a line of nothing", "[Settings]\nLanguage\n{}\nLanguage=2\n", 2, ""},
      {"Windows line ends", "[Settings]\r\nLanguage=2\r\n[Working folder]\r\nPath=/d\r\n", 2, "/d"},
      {"Windows-1252 value",
       "[Working folder]\nPath=/data/T\xE2"
       "che\n",
       0,
       "/data/T\xC3\xA2"
       "che"},
      {"not a number", "[Settings]\nLanguage=two\n", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp creates no folder, and the file must exist before the store opens it.
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path());
    // Binary mode keeps the CRLF case byte for byte as written.
    std::ofstream(m_path, std::ios::binary) << c.text;
    // Created before Open, so a complaint raised while the file is parsed is caught.
    Complaints complaints;
    auto s = Open();
    EXPECT_EQ(s->GetSettingInt("Settings", "Language", 0), c.language);
    EXPECT_EQ(s->GetWorkingFolder(), c.path);
    // Any write rewrites the whole file; reopening then checks that the rewritten text still gives
    // the same language.
    ASSERT_TRUE(s->WriteSettingInt("Settings", "Sound", 1));  // written back clean
    EXPECT_EQ(Open()->GetSettingInt("Settings", "Language", 0), c.language);
    // front() is only evaluated when the expectation fails, and the list is never empty then.
    EXPECT_TRUE(complaints.Lines().empty()) << complaints.Lines().front();
  }
}

TEST_F(SettingsFixture, RandomTextsNeverComplain) {
  // A fixed seed gives the same 400 texts on every run, so a failing text can be reproduced.
  std::mt19937 random(11);
  // The alphabet mixes the format's structural characters with fragments of real names, lists the
  // newline twice to make it more likely, and ends with two high bytes.
  const std::string alphabet = "[]=/;#\\\"' \tabcSettingsLanguage0123\n\n\r\xE9\x80";
  Complaints complaints;
  for (int i = 0; i < 400; ++i) {
    std::string text;
    const size_t length = random() % 80;
    for (size_t k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    std::filesystem::create_directories(std::filesystem::path(m_path).parent_path());
    std::ofstream(m_path, std::ios::binary) << text;
    auto s = Open();
    s->GetSettingInt("Settings", "Language", 0);
    s->WriteSettingInt("Settings", "Language", 1);
    // ASSERT stops at the first complaint and prints the text that caused it.
    ASSERT_TRUE(complaints.Lines().empty()) << "text: " << text << "\n" << complaints.Lines().front();
  }
}

TEST_F(SettingsFixture, AFailedWriteIsAnsweredFalseAndShownToNobody) {
  // A regular file takes the place of the settings folder, so creating the folder and writing the
  // file both fail.
  const std::string blocked = m_dir.File("a file");
  std::ofstream(blocked) << "x";
  Complaints complaints;
  CQelSettings s(blocked + "/Qel.conf");  // its folder is a file: nothing can be written
  EXPECT_FALSE(s.WriteSettingInt("Settings", "Language", 1));
  EXPECT_FALSE(s.SaveSystemSettings());
  // Reads still give their defaults when the file cannot be written.
  EXPECT_EQ(s.GetSettingInt("Settings", "Nothing", 3), 3);
  EXPECT_TRUE(complaints.Lines().empty()) << complaints.Lines().front();
}

TEST(SettingsText, CleanedAsTheStoreReadsIt) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Traced through these cases: later copies of a section are merged into the first, the first
  // value of a name wins (x=1 kept, x=9 dropped), spaces and slashes at the ends of names are
  // trimmed, a header with trailing text drops its whole section, comment lines stay, lines
  // without = or without a name go, a value may itself contain =, and names made only of a
  // backslash escape are dropped.
  const Case cases[] = {
      {"", ""},
      {"top=1\n[A]\nx=1\n", "top=1\n[A]\nx=1\n"},
      {"[A]\nx=1\n[B]\ny=2\n[A]\nz=3\nx=9\n", "[A]\nx=1\nz=3\n[B]\ny=2\n"},
      {"[ A ]\n x = 1 \n", "[A]\nx=1\n"},
      {"[/A/]\nx=1\n", "[A]\nx=1\n"},
      {"[A] junk\nx=1\n[B]\ny=2\n", "[B]\ny=2\n"},
      {"; note\n[A]\n# more\nx=\n", "; note\n[A]\n# more\nx=\n"},
      {"[A]\nno equals\n=1\nv=a=b\n", "[A]\nv=a=b\n"},
      {"[A]\n\\=1\n\\ x=2\nok=3\n[\\]\nx=1\n[Window\\ size]\nmax=1\n", "[A]\n\\ x=2\nok=3\n[Window\\ size]\nmax=1\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanSettingsText(c.in), c.out) << c.in;
}

TEST(SettingsPath, UnderTheUsersConfigFolder) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // TextOrEmpty turns an unset variable into an empty string, and old still tells unset apart from
  // empty for the restore at 297.
  const std::string saved = TextOrEmpty(old);
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(CQelSettings::DefaultPath(), "/tmp/cfg/Quorvex Qel/Qel.conf");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  EXPECT_NE(CQelSettings::DefaultPath().find("/.config/Quorvex Qel/Qel.conf"), std::string::npos);
  if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace

}  // namespace qel
