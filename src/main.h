// The whole program behind the platform's entry point.
#pragma once

#include <string>
#include <vector>

#include "runtime/streams/standard_streams.h"
#include "shell/options.h"

namespace km {

// Runs the command line (the arguments after the program's name, as UTF-8)
// and gives the exit status. words are this platform's (posixWords,
// windowsWords): where the manual is read, what the screen is shown in.
int runCommandLine(const std::vector<std::string>& arguments, const PlatformWords& words,
                   StandardStreams& streams);

}  // namespace km
