// The program's standard output and error as C++ streams, each made only
// where something is written to it: a stream made before it is needed costs
// start-up its setting up (runtime/files/stdio_stream.h says why).
#pragma once

#include <memory>
#include <ostream>

namespace km {

class StandardStreams {
 public:
  virtual ~StandardStreams() = default;
  virtual std::ostream& out() = 0;
  virtual std::ostream& err() = 0;
};

// The platform's own, kept for as long as the entry point runs. POSIX:
// streams over stdout and stderr, the error tied to the output, as
// std::cerr is to std::cout. Windows: UTF-8 text goes to a console as UTF-16
// characters, whatever its code page, and to a file or pipe as the UTF-8
// bytes, as on every other platform; a pipe whose reader has gone ends the
// program quietly, as SIGPIPE does on POSIX.
// In a locale that is not UTF-8 (POSIX), the messages on the error stream
// have each character beyond ASCII as its ASCII look-alike, as the text
// documents have theirs (outputIsUtf8 tells their writers).
std::unique_ptr<StandardStreams> openStandardStreams();

// Whether text on the standard output is read as UTF-8 (else as ASCII): the
// locale's character set on POSIX, always on Windows.
bool outputIsUtf8();

}  // namespace km
