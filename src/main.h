// The whole program behind the platform's entry point.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "shell/options.h"

namespace km {

// The standard output and error as the platform's entry point gives them,
// each asked for only where something is written to it: a stream made
// before it is needed costs start-up its setting up (runtime/files/
// stdio_stream.h says why).
class StandardStreams {
 public:
  virtual std::ostream& out() = 0;
  virtual std::ostream& err() = 0;

 protected:
  ~StandardStreams() = default;
};

// Runs the command line (the arguments after the program's name, as UTF-8)
// and gives the exit status. words are this platform's (posixWords,
// windowsWords): where the manual is read, what the screen is shown in.
int runCommandLine(const std::vector<std::string>& arguments, const PlatformWords& words,
                   StandardStreams& streams);

}  // namespace km
