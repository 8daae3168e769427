// QelUninstall: its command-line rules as tables of cases, the permission
// form on real files (read back with stat and getfacl), and the program
// itself run against a fake package manager put first on the PATH.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "db/tests/support/DbTestTools.h"
#include "tests/support/common/TempFolder.h"
#include "tools/uninstall/UninstallCommand.h"

namespace qel {

namespace test {
namespace {

using namespace uninstall;

// One row of the token table: the label that names the test instance, the command line given to
// ParsePermissionTokens, and the tokens expected, in order.
struct TokenCase {
  const char* label;
  const char* commandLine;
  std::vector<PermissionToken> tokens;
};

// gtest calls this overload to print a parameter, so instance names and failures show the case's
// label instead of the struct's bytes.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.label; }

class PermissionTokens : public ::testing::TestWithParam<TokenCase> {};

// Sizes are checked with ASSERT first so the loop never indexes past either vector; each mismatch
// is tagged with its index.
TEST_P(PermissionTokens, AreFoundAsWritten) {
  const std::vector<PermissionToken> got = ParsePermissionTokens(GetParam().commandLine);
  ASSERT_EQ(got.size(), GetParam().tokens.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].mode, GetParam().tokens[i].mode) << i;
    EXPECT_EQ(got[i].list, GetParam().tokens[i].list) << i;
  }
}

// As the rows show, a token counts only when a "/" is followed at once by r or w (either case);
// the rest of the token up to the next blank is the list, with its case kept. "/ra.txt x/wd.txt"
// gives read-only "a.txt" and writable "d.txt", because the "/" inside "x/wd.txt" starts a token.
// "/ r.txt" and a lone "/" give nothing, while "/r" gives read-only with an empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, PermissionTokens,
    ::testing::Values(TokenCase{"ReadOnlyAndWritableLists",
                                "/ra.txt,b.txt /wc.txt",
                                {{kReadOnlyMode, "a.txt,b.txt"}, {kWritableMode, "c.txt"}}},
                      TokenCase{"ATokenWithoutSlashBetweenIsSkipped",
                                "/ra.txt skipped /wc.txt",
                                {{kReadOnlyMode, "a.txt"}, {kWritableMode, "c.txt"}}},
                      TokenCase{"AnotherLetterIsSkipped", "/xfile.txt /wd.txt", {{kWritableMode, "d.txt"}}},
                      TokenCase{"TheLetterInCapitalsKeepsTheNamesCase",
                                "/RA.TXT /Wb.Txt",
                                {{kReadOnlyMode, "A.TXT"}, {kWritableMode, "b.Txt"}}},
                      TokenCase{"ABareModeHasAnEmptyList", "/r", {{kReadOnlyMode, ""}}},
                      TokenCase{"ASlashEndingTheLineIsSkipped", "/ra.txt /", {{kReadOnlyMode, "a.txt"}}},
                      TokenCase{"ASlashInsideATokenStartsIt",
                                "/ra.txt x/wd.txt",
                                {{kReadOnlyMode, "a.txt"}, {kWritableMode, "d.txt"}}},
                      TokenCase{"RepeatedBlanksMakeNoTokens",
                                "/ra.txt   /wb.txt",
                                {{kReadOnlyMode, "a.txt"}, {kWritableMode, "b.txt"}}},
                      TokenCase{"ABlankAfterTheSlashSkipsTheToken", "/ r.txt /wb.txt", {{kWritableMode, "b.txt"}}}));

// A command line, the product code expected from it (empty when none) and whether it asks for
// quiet removal.
struct CodeCase {
  const char* label;
  std::string commandLine;
  std::string code;
  bool quiet;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.label; }

class ProductCodes : public ::testing::TestWithParam<CodeCase> {};

// Both functions read the same line. Quiet needs a "/quiet" switch in any case; a bare "quiet"
// word does not count.
TEST_P(ProductCodes, AreFoundOnlyWithBraces37Apart) {
  EXPECT_EQ(FindProductCode(GetParam().commandLine), GetParam().code);
  EXPECT_EQ(IsQuietRemoval(GetParam().commandLine), GetParam().quiet);
}

// kProductCode is copied into a std::string so the rows below can join it with "+".
const std::string kCode = kProductCode;

// The rows with one character fewer or one more keep their braces but give no code. A line whose
// first "}" comes before its first "{" also gives none, even though a whole code follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProductCodes,
    ::testing::Values(CodeCase{"PlainCode", kCode, kCode, false},
                      CodeCase{"QuietInCapitals", "/X " + kCode + " /QUIET", kCode, true},
                      CodeCase{"QuietMixedCase", "/Quiet /x" + kCode, kCode, true},
                      CodeCase{"Braces36Apart", "{3B8E6F0A-52C4-4D7E-9A1B-C6F2D8E40A5} /quiet", "", true},
                      CodeCase{"Braces38Apart", "{3B8E6F0A-52C4-4D7E-9A1B-C6F2D8E40A577}", "", false},
                      CodeCase{"NoBraces", "remove it all", "", false},
                      CodeCase{"CloseBeforeOpen", "}" + kCode, "", false},
                      CodeCase{"QuietWordWithoutSlash", kCode + " quiet", kCode, false}));

// PackageOfProductCode maps only kProductCode, in any case, to kPackageName; any other code and
// the empty string give "". BuildRemovalCommand always passes --yes, adds --quiet only for quiet
// removal and puts the package last.
TEST(ProductCode, OnlyOursNamesThePackageAndQuietRemovalAsksNothing) {
  EXPECT_EQ(PackageOfProductCode(kCode), kPackageName);
  std::string lower = kCode;
  // The conversion goes through unsigned char because std::tolower is undefined for negative char
  // values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(PackageOfProductCode(lower), kPackageName);
  EXPECT_EQ(PackageOfProductCode("{00000000-0000-0000-0000-000000000000}"), "");
  EXPECT_EQ(PackageOfProductCode(""), "");
  EXPECT_EQ(BuildRemovalCommand("pkg", true),
            (std::vector<std::string>{"apt-get", "remove", "--yes", "--quiet", "pkg"}));
  EXPECT_EQ(BuildRemovalCommand("pkg", false), (std::vector<std::string>{"apt-get", "remove", "--yes", "pkg"}));
}

// The file's ACL as getfacl prints it, without the comment header and with absolute paths, for
// substring checks.
std::string Facl(const std::string& path) {
  return RunProgram({"getfacl", "--omit-header", "--absolute-names", path}).output;
}

// The permission bits including setuid, setgid and sticky; a failed stat is reported, and the
// zero-filled struct then gives 0.
mode_t Mode(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// Each test gets a fresh temporary folder holding three text files at 0666 and run.sh at 0777, so
// every change of bits starts from a known mode.
class PermissionFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // RunPermissionForm is given folders ending in "/" throughout.
    m_folder = m_dir.Path().string() + "/";
    for (const char* name : {"a.txt", "b.txt", "c.txt", "run.sh"}) {
      std::ofstream(m_folder + name) << name;
      // chmod sets the exact mode whatever umask applied when the file was created; the temporary
      // stream was already closed at the end of the line above.
      ASSERT_EQ(::chmod((m_folder + name).c_str(), 0666), 0);
    }
    ASSERT_EQ(::chmod((m_folder + "run.sh").c_str(), 0777), 0);
  }
  TempFolder m_dir;
  std::string m_folder;
};

// Read-only clears every write bit (0666 gives 0444) but keeps execute bits (0777 gives 0555);
// writable leaves write to the owner and group only (0664). The ACL must hold a named entry for
// the users group with the same rights as the mode.
TEST_F(PermissionFormTest, ListedFilesBecomeReadOnlyOrGroupWritableAndOpenToTheUsersGroup) {
  std::vector<std::string> refusals;
  EXPECT_TRUE(RunPermissionForm(m_folder, "/ra.txt,b.txt /wc.txt /rrun.sh", &refusals));
  EXPECT_TRUE(refusals.empty());
  for (const char* name : {"a.txt", "b.txt"}) {
    EXPECT_EQ(Mode(m_folder + name), 0444u) << name;
  }
  // Writable for the group, never for everyone.
  EXPECT_EQ(Mode(m_folder + "c.txt") & 0777, 0664u);
  EXPECT_EQ(Mode(m_folder + "run.sh") & 0777, 0555u);  // executable stays executable
  // The mode checks above still run without getfacl; only the ACL part is skipped.
  if (!HaveProgram("getfacl")) GTEST_SKIP() << "getfacl is needed";
  const std::string a = Facl(m_folder + "a.txt");
  EXPECT_NE(a.find("group:users:r--"), std::string::npos) << a;
  EXPECT_NE(a.find("other::r--"), std::string::npos) << a;
  const std::string c = Facl(m_folder + "c.txt");
  EXPECT_NE(c.find("group:users:rw-"), std::string::npos) << c;
  EXPECT_NE(c.find("other::r--"), std::string::npos) << c;
}

// Each bad name in the single read-only list gives one refusal naming it, in list order, and the
// call returns false; in.txt, the one good name, is still made read-only.
TEST_F(PermissionFormTest, NamesOutsideTheFolderMissingFilesAndEmptyNamesAreRefusedWithTheirReason) {
  const std::string outside = m_dir.File("outside.txt");
  std::ofstream(outside) << "outside";
  ASSERT_EQ(::chmod(outside.c_str(), 0600), 0);
  std::filesystem::create_directory(m_dir.File("sub"));
  std::ofstream(m_dir.File("sub/in.txt")) << "in";
  ASSERT_EQ(::chmod(m_dir.File("sub/in.txt").c_str(), 0600), 0);

  std::vector<std::string> refusals;
  const std::string folder = m_dir.File("sub") + "/";
  EXPECT_FALSE(RunPermissionForm(folder, "/r../outside.txt,in.txt,missing.txt,,sub/in.txt", &refusals));
  ASSERT_EQ(refusals.size(), 4u);
  EXPECT_NE(refusals[0].find("../outside.txt"), std::string::npos) << refusals[0];
  EXPECT_NE(refusals[1].find("missing.txt"), std::string::npos) << refusals[1];
  // An empty name, from the ",,", is reported as "" in quotes.
  EXPECT_NE(refusals[2].find("\"\""), std::string::npos) << refusals[2];
  EXPECT_NE(refusals[3].find("sub/in.txt"), std::string::npos) << refusals[3];
  EXPECT_EQ(Mode(outside), 0600u);
  EXPECT_EQ(Mode(m_dir.File("sub/in.txt")), 0444u);  // the good name in the list is still done

  // Nothing to do is no failure; a folder is not a file.
  refusals.clear();
  // An empty "/r" list and the unknown letter in "/xa.txt" do nothing, and the call still
  // succeeds.
  EXPECT_TRUE(RunPermissionForm(m_folder, "/r /xa.txt", &refusals));
  EXPECT_EQ(Mode(m_folder + "a.txt"), 0666u);
  // Naming a folder, "sub", makes the form fail.
  EXPECT_FALSE(RunPermissionForm(m_dir.Path().string() + "/", "/wsub", &refusals));
  // A mode value other than the known ones, an empty folder or a list of blanks each make
  // SetFileModeList fail, and a.txt keeps 0666.
  EXPECT_FALSE(SetFileModeList(m_folder, 0x40, "a.txt", &refusals));
  EXPECT_FALSE(SetFileModeList("", kReadOnlyMode, "a.txt", &refusals));
  EXPECT_FALSE(SetFileModeList(m_folder, kReadOnlyMode, "   ", &refusals));
  EXPECT_EQ(Mode(m_folder + "a.txt"), 0666u);
}

// A file that has a second hard link, or is reached through a symbolic link, is refused, so the
// private file outside never changes its mode or ACL.
TEST_F(PermissionFormTest, AFileWithAnotherNameOrALinkToOneIsLeftAsItIs) {
  // A private file outside the program folder, reached from inside it by a
  // hard link and by a symbolic link.
  TempFolder elsewhere;
  const std::string secret = elsewhere.File("secret.txt");
  std::ofstream(secret) << "private";
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  ASSERT_EQ(::link(secret.c_str(), (m_folder + "hard.txt").c_str()), 0);
  ASSERT_EQ(::symlink(secret.c_str(), (m_folder + "soft.txt").c_str()), 0);
  // The string stays empty when getfacl is missing, which turns the ACL comparison below off.
  const std::string aclBefore = HaveProgram("getfacl") ? Facl(secret) : std::string();

  for (const char* form : {"/whard.txt", "/rhard.txt", "/wsoft.txt"}) {
    SCOPED_TRACE(form);
    std::vector<std::string> refusals;
    EXPECT_FALSE(RunPermissionForm(m_folder, form, &refusals));
    ASSERT_EQ(refusals.size(), 1u);
    // substr(2) drops the "/w" or "/r", so the refusal is searched for the bare name.
    EXPECT_NE(refusals[0].find(std::string(form).substr(2)), std::string::npos) << refusals[0];
    EXPECT_EQ(Mode(secret), 0600u);
    if (!aclBefore.empty()) EXPECT_EQ(Facl(secret), aclBefore);
  }

  // Once the file has only its name in the folder, it is done.
  ASSERT_EQ(::unlink(secret.c_str()), 0);
  std::vector<std::string> refusals;
  EXPECT_TRUE(RunPermissionForm(m_folder, "/whard.txt", &refusals));
  EXPECT_TRUE(refusals.empty());
  EXPECT_EQ(Mode(m_folder + "hard.txt"), 0664u);
}

// A fake package manager first on the PATH: it writes its arguments and
// the DEBIAN_FRONTEND it saw to a file and ends with the status given.
class FakePackageManager : public ::testing::Test {
 protected:
  // PATH is saved (empty when unset) before the temporary folder is put first, so the fake apt-get
  // is found before any other; TearDown puts the saved value back.
  void SetUp() override {
    const char* path = std::getenv("PATH");
    m_savedPath = path ? path : "";
    m_log = m_dir.File("apt-get.log");
    WriteFake(0);
    ::setenv("PATH", (m_dir.Path().string() + ":" + m_savedPath).c_str(), 1);
  }
  void TearDown() override { ::setenv("PATH", m_savedPath.c_str(), 1); }

  // Rewrites the script so each call appends its arguments and "frontend=" plus DEBIAN_FRONTEND to
  // the log, prints "removing" and exits with status; tests call it again to change that status.
  void WriteFake(int status) {
    const std::string fake = m_dir.File("apt-get");
    std::ofstream(fake) << "#!/bin/sh\necho \"$@ frontend=$DEBIAN_FRONTEND\" >> '" << m_log << "'\necho removing\nexit "
                        << status << "\n";
    // The script needs execute bits to be run through PATH.
    ASSERT_EQ(::chmod(fake.c_str(), 0755), 0);
  }
  std::string Log() const {
    std::ifstream in(m_log);
    // The log reads as empty until the fake has written to it.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Waits until the log holds the text (a started command writes it in its
  // own time); false when it does not within a generous time.
  bool WaitForLog(const std::string& text) const {
    // Polls every 20 ms until the text appears or the deadline passes.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Log().find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  // The program as installed: its own copy in a folder of its own.
  ProgramResult RunTool(const std::vector<std::string>& args) {
    // The installed tool is run with the given arguments after its own path.
    std::vector<std::string> argv = {std::string(QEL_OUTPUT_DIR) + "/QelUninstall"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
  }

  TempFolder m_dir;
  std::string m_savedPath;
  std::string m_log;
};

TEST_F(FakePackageManager, TheQuietRemovalRunsThePackageManagerWithoutQuestions) {
  std::string output;
  // RunCommand returns the child's exit status and collects its standard output when given a
  // pointer; the log shows that quiet removal sets DEBIAN_FRONTEND to noninteractive.
  EXPECT_EQ(RunCommand(BuildRemovalCommand(kPackageName, true), &output), 0);
  EXPECT_EQ(output, "removing\n");
  EXPECT_EQ(Log(), "remove --yes --quiet qel-task-battery frontend=noninteractive\n");
  WriteFake(100);
  // A fake ending with 100 shows the status passes through unchanged; a program that cannot be
  // started gives -1.
  EXPECT_EQ(RunCommand(BuildRemovalCommand(kPackageName, true), nullptr), 100);
  EXPECT_EQ(RunCommand({"qel-no-such-program-here"}, &output), -1);
}

// The tool says nothing and ends with status 0 whatever happens; the
// quiet removal is started, not waited for, and goes on by itself.
TEST_F(FakePackageManager, TheProgramRemovesOnlyItsOwnProductSilentlyAndAlwaysEndsWithZero) {
  // No product code of ours: nothing is started.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"{3B8E6F0A-52C4-4D7E-9A1B-C6F2D8E40A5}", "/quiet"},
        std::vector<std::string>{"{00000000-0000-0000-0000-000000000000}", "/quiet"},
        std::vector<std::string>{"remove", "it", "all"}}) {
    // Lines without our code give exit 0 and nothing on either stream.
    const ProgramResult r = RunTool(args);
    EXPECT_EQ(r.exitCode, 0) << args[0];
    EXPECT_EQ(r.output + r.errors, "") << args[0];
  }
  // A package manager that fails, or that cannot be started, changes nothing of that.
  WriteFake(1);
  ProgramResult r = RunTool({"remove", kProductCode, "/QUIET"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output + r.errors, "");
  EXPECT_TRUE(WaitForLog("remove --yes --quiet qel-task-battery frontend=noninteractive\n"))
      << "the removal goes on after the tool ended: " << Log();
  ::setenv("PATH", "/nonexistent-folder", 1);
  // With no usable PATH, apt-get cannot be found, yet the tool still exits 0 silently; TearDown
  // restores PATH.
  r = RunTool({kProductCode, "/quiet"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output + r.errors, "");
}

TEST_F(FakePackageManager, StartingACommandDoesNotWaitForIt) {
  // The fake goes on until the test lets it end: a start that waited would never return.
  const std::string gate = m_dir.File("gate");
  const std::string fake = m_dir.File("waiting-manager");
  std::ofstream(fake) << "#!/bin/sh\nwhile [ ! -e '" << gate << "' ]; do sleep 0.05; done\necho \"$@\" >> '" << m_log
                      << "'\n";
  ASSERT_EQ(::chmod(fake.c_str(), 0755), 0);
  // StartCommand must return true while the script still waits for the gate; a start that waited
  // would hang, since the gate is created only after it returns.
  EXPECT_TRUE(StartCommand({"waiting-manager", "remove", "pkg"}));
  std::ofstream(gate) << "go";
  EXPECT_TRUE(WaitForLog("remove pkg\n")) << Log();
  // A program that cannot be found and an empty argument list both give false.
  EXPECT_FALSE(StartCommand({"qel-no-such-program-here"}));
  EXPECT_FALSE(StartCommand({}));
}

// The copied tool applies the form to files beside it: a.txt goes from 0666 to 0444, then to 0664.
// The missing name and "../a.txt" are passed over, with no output and exit 0.
TEST_F(FakePackageManager, ThePermissionFormWorksInTheProgramsOwnFolderAndSaysNothing) {
  const std::string tool = m_dir.File("QelUninstall");
  std::filesystem::copy_file(std::string(QEL_OUTPUT_DIR) + "/QelUninstall", tool);
  std::ofstream(m_dir.File("a.txt")) << "a";
  ASSERT_EQ(::chmod(m_dir.File("a.txt").c_str(), 0666), 0);
  // A missing file and a name outside the folder are passed over.
  ProgramResult r = RunProgram({tool, "/ra.txt", "/wmissing.txt,../a.txt"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output + r.errors, "");
  EXPECT_EQ(Mode(m_dir.File("a.txt")), 0444u);
  r = RunProgram({tool, "/wa.txt"});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(Mode(m_dir.File("a.txt")), 0664u);
}

}  // namespace
}  // namespace test

}  // namespace qel
