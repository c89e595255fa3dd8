// A back end with no screen and no keyboard, for the batch commands that run
// without a terminal (in cron, in a pipe): the console keeps its cell model,
// but nothing is ever shown and nothing is ever typed. Waiting for a key
// would wait forever, so it is refused instead.
#pragma once

#include <stdexcept>

#include "runtime/terminal/terminal.h"

namespace km {

class HeadlessTerminal : public Terminal {
 public:
  void present(const Screen&) override {}
  void collectInput(std::vector<InputEvent>&) override {}
  void waitForInput(int) override {
    throw std::logic_error("a batch command waited for a key, and none can come");
  }
  void beep() override {}
};

}  // namespace km
