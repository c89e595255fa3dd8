// Kestrelmark's entry point on Windows: the command line as UTF-16 (so folder
// names in any script work), turned into UTF-8, and the standard streams
// that take the program's UTF-8 text to a console, a file or a pipe.
#include <memory>
#include <string>
#include <vector>

#include "main.h"
#include "runtime/streams/standard_streams.h"
#include "runtime/text/utf8_windows.h"

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(km::utf8OfWide(argv[i]));
  std::unique_ptr<km::StandardStreams> streams = km::openStandardStreams();
  // The zip has no manual page: the manual comes beside the program as text.
  return km::runCommandLine(arguments, km::windowsWords, *streams);
}
