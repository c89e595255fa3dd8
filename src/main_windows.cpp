// Kestrelmark's entry point on Windows: the command line as UTF-16 (so folder
// names in any script work), turned into UTF-8; the program's UTF-8 text
// goes to a console as UTF-16 characters, whatever its code page, and to a
// file or pipe as the UTF-8 bytes, as on every other platform. A pipe whose
// reader has gone ends the program quietly, as SIGPIPE does on POSIX.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "main.h"
#include "runtime/text/utf8_text.h"
#include "runtime/text/utf8_windows.h"

namespace {

// A stream buffer writing UTF-8 text to a console with WriteConsoleW. A
// character cut between two writes waits for its other bytes.
class ConsoleTextBuffer : public std::streambuf {
 public:
  explicit ConsoleTextBuffer(HANDLE console) : console_(console) {}
  ~ConsoleTextBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    if (pending_.size() >= flushAt && sync() != 0) return traits_type::eof();
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending_.append(text, static_cast<std::size_t>(count));
    if (pending_.size() >= flushAt && sync() != 0) return 0;
    return count;
  }
  int sync() override {
    std::size_t complete = km::wholeUtf8Length(pending_);
    if (complete == 0) return 0;
    int units = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(complete), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(complete), text.data(), units);
    pending_.erase(0, complete);
    DWORD written = 0;
    return WriteConsoleW(console_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ? 0 : -1;
  }

 private:
  static constexpr std::size_t flushAt = 4096;

  HANDLE console_;
  std::string pending_;
};

// What a program ends with when the reader of its output pipe has gone: the
// status a POSIX shell shows for SIGPIPE, so scripts see the same on both.
constexpr UINT closedPipeStatus = 128 + 13;

// Windows says "the pipe is being closed" (ERROR_NO_DATA); Wine says that no
// process is on the other end.
bool readerHasGone(DWORD error) {
  return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
}

// A stream buffer writing the standard output's bytes to a file or pipe with
// WriteFile. A reader that closes the pipe early (`| head -c 200`) is normal
// in a pipeline: nothing written from then on can be read, so the program
// ends at once, without a message. The batch commands write the standard
// output only between files, so no file is left half written.
class FileOutputBuffer : public std::streambuf {
 public:
  explicit FileOutputBuffer(HANDLE file) : file_(file) { setp(buffer_, buffer_ + sizeof buffer_); }
  ~FileOutputBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  int sync() override {
    const char* next = pbase();
    while (next < pptr()) {
      DWORD written = 0;
      if (!WriteFile(file_, next, static_cast<DWORD>(pptr() - next), &written, nullptr)) {
        DWORD error = GetLastError();
        if (readerHasGone(error)) {
          std::fflush(nullptr);
          ExitProcess(closedPipeStatus);
        }
        return -1;
      }
      next += written;
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return 0;
  }

 private:
  HANDLE file_;
  char buffer_[16384];
};

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// std::cout and std::cerr, through the buffers wmain gives them.
class StandardCppStreams final : public km::StandardStreams {
 public:
  std::ostream& out() override { return std::cout; }
  std::ostream& err() override { return std::cerr; }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(km::utf8OfWide(argv[i]));
  // Into files and pipes, line ends go out as "\n".
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  ConsoleTextBuffer consoleOut(GetStdHandle(STD_OUTPUT_HANDLE));
  ConsoleTextBuffer consoleErr(GetStdHandle(STD_ERROR_HANDLE));
  FileOutputBuffer fileOut(GetStdHandle(STD_OUTPUT_HANDLE));
  std::streambuf* out = std::cout.rdbuf();
  std::streambuf* err = std::cerr.rdbuf();
  std::cout.rdbuf(isConsole(GetStdHandle(STD_OUTPUT_HANDLE)) ? static_cast<std::streambuf*>(&consoleOut)
                                                             : &fileOut);
  if (isConsole(GetStdHandle(STD_ERROR_HANDLE))) std::cerr.rdbuf(&consoleErr);
  // The zip has no manual page: the manual comes beside the program as text.
  StandardCppStreams streams;
  int status = km::runCommandLine(arguments, km::windowsWords, streams);
  std::cout.flush();
  std::cout.rdbuf(out);
  std::cerr.rdbuf(err);
  return status;
}
