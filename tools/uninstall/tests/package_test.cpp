// The product's Debian package, built once by CPack from this build: what it
// holds, that lintian finds no errors in it, and that it installs and
// removes cleanly with dpkg into a root of its own (the system's own package
// database is never touched), the removal started by the installed
// QelUninstall through the package manager (here a stand-in on the PATH that
// hands the removal to dpkg). And the install rules themselves, run by
// cmake --install into prefixes of the tests' own.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "db/tests/support/DbTestTools.h"
#include "tests/support/common/TempFolder.h"
#include "tools/uninstall/UninstallCommand.h"

namespace qel {

namespace test {
namespace {

namespace fs = std::filesystem;

std::string FindDeb(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".deb") return entry.path().string();
  }
  return std::string();
}

std::vector<std::string> ProgramPlugins() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(QEL_OUTPUT_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Qel", 0) == 0 && entry.path().extension() == ".qet") names.push_back(name);
  }
  return names;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The value of a key of a desktop entry file; empty when it has none.
std::string DesktopEntryValue(const std::string& file, const std::string& key) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return std::string();
}

// The package, built by CPack from this build once for every test here.
class PackageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!HaveProgram("dpkg-deb") || !HaveProgram("fakeroot")) return;
    s_out = std::make_unique<TempFolder>();
    const ProgramResult built =
        RunProgram({QEL_CPACK_COMMAND, "-G", "DEB", "--config", std::string(QEL_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                    s_out->Path().string()});
    s_buildLog = built.output + built.errors;
    if (built.exitCode == 0) s_deb = FindDeb(s_out->Path());
  }
  static void TearDownTestSuite() { s_out.reset(); }

  void SetUp() override {
    const char* path = std::getenv("PATH");
    m_savedPath = path ? path : "";
    for (const char* program : {"dpkg-deb", "fakeroot"}) {
      if (!HaveProgram(program)) GTEST_SKIP() << program << " is needed";
    }
    ASSERT_FALSE(s_deb.empty()) << "CPack made no package:\n" << s_buildLog;
  }
  void TearDown() override { ::setenv("PATH", m_savedPath.c_str(), 1); }

  ProgramResult Dpkg(std::vector<std::string> args) {
    std::vector<std::string> argv = {"dpkg", "--root=" + m_root, "--force-script-chrootless", "--force-depends"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
  }

  static std::unique_ptr<TempFolder> s_out;
  static std::string s_deb;
  static std::string s_buildLog;
  TempFolder m_dir;
  std::string m_root;
  std::string m_savedPath;
};

std::unique_ptr<TempFolder> PackageTest::s_out;
std::string PackageTest::s_deb;
std::string PackageTest::s_buildLog;

TEST_F(PackageTest, LintianFindsNoErrors) {
  if (!HaveProgram("lintian")) GTEST_SKIP() << "lintian is needed (scripts/setup installs it)";
  const ProgramResult checked = RunProgram({"lintian", "--fail-on", "error", s_deb});
  std::string errors;
  for (const std::string& line : Lines(checked.output)) {
    if (line.rfind("E: ", 0) == 0) errors += line + "\n";
  }
  EXPECT_EQ(errors, "");
  EXPECT_EQ(checked.exitCode, 0) << checked.errors;
}

TEST_F(PackageTest, TheDebInstallsAndTheInstalledToolRemovesIt) {
  if (!HaveProgram("dpkg")) GTEST_SKIP() << "dpkg is needed";
  if (::geteuid() != 0) GTEST_SKIP() << "dpkg installs into a root of its own only as root";
  const std::string& deb = s_deb;

  // What the package is and holds.
  const ProgramResult fields = RunProgram({"dpkg-deb", "--field", deb, "Package", "Depends"});
  EXPECT_EQ(fields.output.rfind(std::string("Package: ") + uninstall::kPackageName + "\n", 0), 0u) << fields.output;
  EXPECT_NE(fields.output.find("Depends: "), std::string::npos) << fields.output;
  // The windows and prints are laid out for Arial's metrics: the package brings a face that has them.
  EXPECT_NE(fields.output.find("fonts-liberation"), std::string::npos) << fields.output;
  const ProgramResult contents = RunProgram({"dpkg-deb", "--contents", deb});
  std::vector<std::string> expected = {"./usr/lib/qel/Qel",
                                       "./usr/lib/qel/QelUninstall",
                                       "./usr/lib/qel/libQelScreen.so",
                                       "./usr/share/applications/qel.desktop",
                                       "./usr/share/applications/qel-print.desktop",
                                       "./usr/share/icons/hicolor/scalable/apps/qel-task-battery.svg",
                                       "./usr/share/icons/hicolor/scalable/mimetypes/application-x-qel-model.svg",
                                       "./usr/share/mime/packages/qel.xml",
                                       "./usr/share/doc/qel-task-battery/copyright",
                                       "./usr/share/doc/qel-task-battery/changelog.gz"};
  const std::vector<std::string> plugins = ProgramPlugins();
  ASSERT_FALSE(plugins.empty());
  for (const std::string& plugin : plugins) expected.push_back("./usr/lib/qel/" + plugin);
  for (const std::string& file : expected) {
    EXPECT_NE(contents.output.find(file + "\n"), std::string::npos) << file << " is not in the package";
  }

  // Installed into a root of its own.
  m_root = m_dir.File("root");
  fs::create_directories(m_root + "/var/lib/dpkg/info");
  fs::create_directories(m_root + "/var/lib/dpkg/updates");
  std::ofstream(m_root + "/var/lib/dpkg/status").close();
  const ProgramResult installed = Dpkg({"--install", deb});
  ASSERT_EQ(installed.exitCode, 0) << installed.output << installed.errors;
  EXPECT_NE(Dpkg({"--status", uninstall::kPackageName}).output.find("Status: install ok installed"), std::string::npos);
  const std::string tool = m_root + "/usr/lib/qel/QelUninstall";
  ASSERT_EQ(::access(tool.c_str(), X_OK), 0);
  for (const std::string& plugin : plugins) EXPECT_TRUE(fs::exists(m_root + "/usr/lib/qel/" + plugin)) << plugin;
  // The desktop entry starts the program of the package; its print verb prints with it.
  EXPECT_EQ(DesktopEntryValue(m_root + "/usr/share/applications/qel.desktop", "Exec"), "/usr/lib/qel/Qel %f");
  EXPECT_EQ(DesktopEntryValue(m_root + "/usr/share/applications/qel-print.desktop", "Exec"),
            "/usr/lib/qel/Qel --print %f");
  struct stat folder {};
  ASSERT_EQ(::stat((m_root + "/var/lib/qel").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 07777, 02775u);
  std::ofstream(m_root + "/var/lib/qel/Qel.qeu") << "the workstation users list";

  // The package manager the installed tool starts: a stand-in that hands
  // the removal to dpkg in this root and then leaves dpkg's status in a file.
  const std::string bin = m_dir.File("bin");
  const std::string done = m_dir.File("removal-done");
  fs::create_directories(bin);
  std::ofstream(bin + "/apt-get") << "#!/bin/sh\n[ \"$1\" = remove ] || exit 9\nfor p; do last=$p; done\n"
                                  << "dpkg --root='" << m_root
                                  << "' --force-script-chrootless --force-depends --remove \"$last\"\n"
                                  << "echo $? > '" << done << ".part' && mv '" << done << ".part' '" << done << "'\n";
  ASSERT_EQ(::chmod((bin + "/apt-get").c_str(), 0755), 0);
  ::setenv("PATH", (bin + ":" + m_savedPath).c_str(), 1);
  // The tool starts the removal, says nothing and does not wait for it.
  const ProgramResult removed = RunProgram({tool, uninstall::kProductCode, "/quiet"});
  EXPECT_EQ(removed.exitCode, 0) << removed.output << removed.errors;
  EXPECT_EQ(removed.output + removed.errors, "");
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (!fs::exists(done) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(fs::exists(done)) << "the removal did not end";
  std::ifstream status(done);
  std::string dpkgStatus;
  std::getline(status, dpkgStatus);
  EXPECT_EQ(dpkgStatus, "0");
  EXPECT_FALSE(fs::exists(tool));
  EXPECT_FALSE(fs::exists(m_root + "/usr/lib/qel"));
  EXPECT_FALSE(fs::exists(m_root + "/usr/share/applications/qel.desktop"));
  EXPECT_EQ(Dpkg({"--status", uninstall::kPackageName}).output.find("install ok installed"), std::string::npos);

  // The users list stays, also through a purge.
  const ProgramResult purged = Dpkg({"--purge", uninstall::kPackageName});
  EXPECT_EQ(purged.exitCode, 0) << purged.output << purged.errors;
  EXPECT_TRUE(fs::exists(m_root + "/var/lib/qel/Qel.qeu"));
}

// The install rules run by cmake --install into a prefix of the test's own:
// each file is installed once and under that prefix, and the desktop entry
// starts the program of that prefix (quoted where the prefix holds a space)
// and names an icon installed there too.
TEST(InstallRules, EachFileOnceUnderThePrefixWithTheProgramOfThatPrefix) {
  struct Case {
    const char* prefix;  // a folder in a temporary folder
    bool quoted;         // whether Exec quotes the program
  };
  for (const Case& c : {Case{"prefix", false}, Case{"other prefix", true}}) {
    SCOPED_TRACE(c.prefix);
    TempFolder dir;
    const std::string prefix = dir.File(c.prefix);
    const ProgramResult installed = RunProgram({QEL_CMAKE_COMMAND, "--install", QEL_BUILD_DIR, "--prefix", prefix});
    ASSERT_EQ(installed.exitCode, 0) << installed.output << installed.errors;
    std::set<std::string> files;
    for (const std::string& line : Lines(installed.output)) {
      std::string file;
      for (const char* verb : {"-- Installing: ", "-- Up-to-date: "}) {
        if (line.rfind(verb, 0) == 0) file = line.substr(std::strlen(verb));
      }
      if (file.empty()) continue;
      EXPECT_TRUE(files.insert(file).second) << file << " is installed more than once";
      EXPECT_EQ(file.rfind(prefix + "/", 0), 0u) << file << " is not under " << prefix;
    }
    const std::string program = prefix + "/lib/qel/Qel";
    const std::string entry = prefix + "/share/applications/qel.desktop";
    EXPECT_TRUE(files.count(program) && files.count(entry)) << installed.output;
    EXPECT_EQ(::access(program.c_str(), X_OK), 0);
    EXPECT_EQ(DesktopEntryValue(entry, "Exec"), (c.quoted ? "\"" + program + "\"" : program) + " %f");
    const std::string icon = DesktopEntryValue(entry, "Icon");
    EXPECT_TRUE(fs::exists(prefix + "/share/icons/hicolor/scalable/apps/" + icon + ".svg")) << icon;
    // "Print Qel model", which the file managers offer for a model file, prints with the same program.
    const std::string print = prefix + "/share/applications/qel-print.desktop";
    EXPECT_TRUE(files.count(print)) << installed.output;
    EXPECT_EQ(DesktopEntryValue(print, "Exec"), (c.quoted ? "\"" + program + "\"" : program) + " --print %f");
    EXPECT_EQ(DesktopEntryValue(print, "MimeType"), DesktopEntryValue(entry, "MimeType"));
    EXPECT_EQ(DesktopEntryValue(print, "NoDisplay"), "true") << "a verb of the file, not a program of the menus";
    // The model file type names its document icon, which is installed beside the program's.
    std::ifstream mime(prefix + "/share/mime/packages/qel.xml");
    const std::string types((std::istreambuf_iterator<char>(mime)), std::istreambuf_iterator<char>());
    EXPECT_NE(types.find("<icon name=\"application-x-qel-model\"/>"), std::string::npos) << types;
    EXPECT_TRUE(fs::exists(prefix + "/share/icons/hicolor/scalable/mimetypes/application-x-qel-model.svg"));
  }
}

}  // namespace
}  // namespace test

}  // namespace qel
