// Kestrelmark's entry point on POSIX systems.
#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include "main.h"
#include "runtime/streams/standard_streams.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  std::unique_ptr<km::StandardStreams> streams = km::openStandardStreams();
  return km::runCommandLine(std::vector<std::string>(argv + 1, argv + argc), km::posixWords, *streams);
}
