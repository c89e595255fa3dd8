// One interactive run, from start-up to its end.
#include "shell/session.h"

#include "runtime/errors/fatal.h"
#include "runtime/errors/runtime_error.h"
#include "shell/command_loop.h"

namespace km {

SessionEnd runSession(Program& program) {
  try {
    startUp(program);
    runCommandLoop(program);
  } catch (const ProgramEnd& end) {
    return {end.status, end.signal, end.message};
  } catch (const RuntimeError& error) {
    showFatalError(program.console, error);
    return {1, 0, std::string(error.what()) + " (error " + std::to_string(error.code) + ")"};
  }
}

}  // namespace km
