#include "support/session_harness.h"

namespace km::test {

std::optional<SessionEnd> SessionHarness::run() {
  try {
    return runSession(program);
  } catch (const ScriptExhausted&) {
    return std::nullopt;
  }
}

void writeComment(TestFolder& folder, const std::string& name, const std::string& title) {
  std::string record = title;
  record.resize(200, '\0');
  folder.write(name, record);
}

}  // namespace km::test
