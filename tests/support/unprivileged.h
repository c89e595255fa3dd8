// Runs a piece of a test in a child process without root's powers, so that
// access rights (a read-only folder, an unreadable file) bite as they do for
// a user. Returns the child's exit status.
#pragma once

#include <functional>

namespace km::test {

int runUnprivileged(const std::function<int()>& body);

}  // namespace km::test
