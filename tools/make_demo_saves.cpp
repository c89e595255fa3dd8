// Writes the bundled demo saves into the folder named on the command line
// (the build runs it to make build/demo-saves).
#include <exception>
#include <iostream>

#include "demo_games.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_demo_saves FOLDER\n";
    return 2;
  }
  try {
    km::demo::writeDemoSaves(argv[1]);
  } catch (const std::exception& error) {
    std::cerr << "make_demo_saves: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
