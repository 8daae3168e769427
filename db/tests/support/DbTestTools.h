// Test tools for the database layer: other programs run on the files the
// layer writes (the sqlite3 and sqlcipher shells, python readers), and
// temporary database files.
#pragma once

#include <string>
#include <vector>

namespace qel {

namespace test {

struct ProgramResult {
  int exitCode = -1;   // -1 when the program could not be started
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs a program found on the PATH with the arguments, giving it the input
// on its standard input.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input = std::string());

// Whether a program is found on the PATH.
bool HaveProgram(const std::string& name);

// Runs SQL through a shell ("sqlite3" or "sqlcipher") on the file; with a
// key, "PRAGMA key" comes first. Output in list mode, "|" between columns.
ProgramResult RunSqlShell(const std::string& shell, const std::string& file, const std::string& sql,
                          const std::string& key = std::string());

// The system's python (with its Debian modules), for reading files back.
std::string SystemPython();

// Runs a script on the system's python as `python3 -c script args...` does:
// sys.argv, standard output and error, the exit code. The scripts of one test
// program run one after another in one interpreter kept for it, each in
// globals of its own, so that the modules they import are imported once
// (importing openpyxl takes longer than most reads back take; on a loaded
// machine, many times longer). Where the interpreter would not see what a
// python started now sees (from a child process, another mount namespace,
// another environment or working folder), a python is started for the script.
ProgramResult RunPython(const std::string& script, const std::vector<std::string>& args = {});

// Whether the system's python has the module (asked once for each module).
bool HavePythonModule(const std::string& module);

}  // namespace test

}  // namespace qel
