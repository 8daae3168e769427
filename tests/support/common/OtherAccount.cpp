/*
 * Runs body in a forked child switched to the account; groups and group ids are set before
 * setresuid, which removes the right to change them. With no groups the group id is the user id;
 * 90 marks a failed switch.
 */
#include "tests/support/common/OtherAccount.h"

#include <grp.h>
#include <unistd.h>

#include "tests/support/common/ChildProcess.h"

namespace qel {

namespace test {

int RunAsAccount(uid_t uid, const std::vector<gid_t>& groups, const std::function<int()>& body) {
  return RunInChild(
      [&] {
        const gid_t primary = groups.empty() ? static_cast<gid_t>(uid) : groups[0];
        return ::setgroups(groups.size(), groups.data()) == 0 && ::setresgid(primary, primary, primary) == 0 &&
               ::setresuid(uid, uid, uid) == 0;
      },
      90, body);
}

}  // namespace test

}  // namespace qel
