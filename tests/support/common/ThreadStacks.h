// Every thread's stack of a process, as the debugger reads it: for a test
// whose program stops answering, so that its output tells where each
// thread waits. The process may be the test program itself (a program run
// in the test's own process): the debugger is a child that attaches to it,
// stops every thread while it reads them and lets them go on afterwards.
#pragma once

#include <sys/types.h>

#include <string>

namespace qel {

namespace test {

// The debugger's "thread apply all bt" of the process; on failure, a line
// saying why the stacks could not be read.
std::string ThreadStacks(pid_t pid);

}  // namespace test

}  // namespace qel
