// Runs a piece of a test in a child process without root's powers, so that
// access rights (a read-only folder, an unreadable file) bite as they do for
// a user. Returns the child's exit status.
#pragma once

#include <functional>

namespace km::test {

int runUnprivileged(const std::function<int()>& body);

// Whether runUnprivileged can take root's powers away here: always when the
// tests run as an ordinary user, whose own folder permissions bite too; not
// where root may not change its user (a container without that capability).
bool unprivilegedRunsHere();

}  // namespace km::test

// Skips the current test, saying why on one line, where its checks of access
// rights cannot be made.
#define KM_SKIP_UNLESS_UNPRIVILEGED_RUNS()                                         \
  if (!::km::test::unprivilegedRunsHere())                                         \
  GTEST_SKIP() << "skipped: root cannot run this check as nobody here, so access " \
                  "rights would not bite"

namespace km::test {}  // namespace km::test
