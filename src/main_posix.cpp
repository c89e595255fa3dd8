// Kestrelmark's entry point on POSIX systems.
#include <clocale>

#include "main.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  return km::runCommandLine(std::vector<std::string>(argv + 1, argv + argc), "man kestrelmark");
}
