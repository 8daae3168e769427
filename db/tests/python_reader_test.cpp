// The python the export tests read files back with: scripts run in the
// interpreter kept for the test program answer as a python started for each
// script does (output, errors, exit code, arguments), leave nothing to the
// next script, and see what a python started now would see.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/tests/support/DbTestTools.h"
#include "tests/support/common/TempFolder.h"

namespace qel {

namespace test {
namespace {

ProgramResult Started(const std::string& script, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {SystemPython(), "-c", script};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv);
}

TEST(PythonReader, AScriptAnswersAsAPythonStartedForItDoes) {
  const struct {
    const char* what;
    const char* script;
    std::vector<std::string> args;
  } cases[] = {
      {"output and arguments",
       "import sys\nprint(sys.argv)\nsys.stdout.write('M\\u00fcller\\n')\n",
       {"one", "two words", "", "M\xC3\xBCller"}},
      {"output and errors", "import sys\nprint('out')\nprint('err', file=sys.stderr)\n", {}},
      {"an exit code", "import sys\nprint('before')\nsys.exit(3)\n", {}},
      {"an exit without a code", "import sys\nsys.exit()\n", {}},
      {"an exit with a text", "import sys\nsys.exit('a text')\n", {}},
      {"an exception", "print('before')\nraise ValueError('wrong')\n", {}},
      {"a script that is no python", "print(\n", {}},
      {"a module that is not there", "import no_such_module_here\n", {}},
      {"bytes that are no UTF-8", "import sys\nprint(repr(sys.argv[1]))\n", {"\xFF\xFE"}},
      {"a script as main", "print(__name__)\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramResult started = Started(c.script, c.args);
    const ProgramResult kept = RunPython(c.script, c.args);
    EXPECT_EQ(kept.exitCode, started.exitCode);
    EXPECT_EQ(kept.output, started.output);
    // The last line of the errors: the exception, or the text, as told.
    const auto lastLine = [](std::string text) {
      while (!text.empty() && text.back() == '\n') text.pop_back();
      return text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    };
    EXPECT_EQ(lastLine(kept.errors), lastLine(started.errors)) << kept.errors << "\n---\n" << started.errors;
    EXPECT_EQ(kept.errors.empty(), started.errors.empty());
  }
}

// Scripts run one after another in one interpreter: what one imported is
// there for the next.
TEST(PythonReader, ScriptsRunInOneInterpreter) {
  const char kShow[] = "import os, sys\nprint(os.getpid(), 'zipfile' in sys.modules)\nimport zipfile\n";
  const ProgramResult first = RunPython(kShow);
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  const std::string pid = first.output.substr(0, first.output.find(' '));
  EXPECT_EQ(RunPython(kShow).output, pid + " True\n");
  EXPECT_EQ(RunPython("raise ValueError('wrong')\n").exitCode, 1);
  EXPECT_EQ(RunPython(kShow).output, pid + " True\n");
}

// What one script leaves (a name, a changed working folder, files it kept
// open) is not there for the next one.
TEST(PythonReader, AScriptFindsNothingOfTheOneBefore) {
  TempFolder dir;
  const std::string path = dir.File("kept.txt");
  std::ofstream(path) << "text";
  ASSERT_EQ(RunPython("import os, sys\nleft = 1\nos.chdir(sys.argv[1])\nheld = open(sys.argv[2])\n",
                      {dir.Path().string(), path})
                .exitCode,
            0);
  const ProgramResult next = RunPython(
      "import os\nprint('left' in globals(), os.getcwd())\n"
      "print(len([f for f in os.listdir('/proc/self/fd') if os.path.realpath('/proc/self/fd/' + "
      "f).endswith('kept.txt')]))\n");
  EXPECT_EQ(next.exitCode, 0) << next.errors;
  EXPECT_EQ(next.output, "False " + std::filesystem::current_path().string() + "\n0\n");
}

// The environment and the working folder of the moment, and a child
// process's own python.
TEST(PythonReader, AScriptSeesTheEnvironmentAndFolderOfTheMoment) {
  const char kShow[] = "import os\nprint(os.environ.get('QEL_PYTHON_READER_TEST'), os.getcwd(), os.getppid())\n";
  const std::string folder = std::filesystem::current_path().string();
  const std::string parent = std::to_string(::getpid());
  EXPECT_EQ(RunPython(kShow).output, "None " + folder + " " + parent + "\n");
  ::setenv("QEL_PYTHON_READER_TEST", "set", 1);
  EXPECT_EQ(RunPython(kShow).output, "set " + folder + " " + parent + "\n");
  ::unsetenv("QEL_PYTHON_READER_TEST");
  TempFolder dir;
  std::filesystem::current_path(dir.Path());
  EXPECT_EQ(RunPython(kShow).output, "None " + dir.Path().string() + " " + parent + "\n");
  std::filesystem::current_path(folder);
  // A child process gets a python of its own, started by it; the program's
  // own is still there after the child ended.
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string seen = RunPython(kShow).output;
    const bool same = seen == "None " + folder + " " + std::to_string(::getpid()) + "\n";
    ::_exit(same ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(RunPython(kShow).output, "None " + folder + " " + parent + "\n");
}

}  // namespace
}  // namespace test

}  // namespace qel
