// A C++ output stream over a C stdio FILE: the standard output and error as
// the program writes them.
//
// It writes through the FILE, as std::cout does by default, so text written
// by C and C++ code keeps its order. The program uses these rather than
// std::cout and std::cerr because a file including <iostream> makes every
// start set up the eight standard streams and the whole C++ locale before
// main, whatever it then writes; a StdioStream costs that only where one is
// made (and the interactive program makes none unless it has a message).
#pragma once

#include <cstdio>
#include <ostream>
#include <streambuf>

namespace km {

// The stream buffer: each write goes straight to the FILE, which does the
// buffering; a flush of the stream flushes the FILE. Write errors fail the
// stream (a short fwrite, a failed fflush), as they fail std::cout, and the
// system's reason for the first is kept for the message.
class StdioBuffer : public std::streambuf {
 public:
  explicit StdioBuffer(std::FILE* file) : file_(file) {}
  // The errno of the first write or flush that failed; 0 while none has.
  int failure() const { return failure_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  bool failed(bool failure);
  std::FILE* file_;
  int failure_ = 0;
};

class StdioStream : public std::ostream {
 public:
  explicit StdioStream(std::FILE* file) : std::ostream(nullptr), buffer_(file) { rdbuf(&buffer_); }

 private:
  StdioBuffer buffer_;
};

}  // namespace km
