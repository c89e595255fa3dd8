// The whole program behind the platform's entry point.
#pragma once

#include <string>
#include <vector>

namespace km {

// Runs the command line (the arguments after the program's name, as UTF-8)
// and gives the exit status. manual says where the manual is read on this
// platform, for the end of --help.
int runCommandLine(const std::vector<std::string>& arguments, const std::string& manual);

}  // namespace km
