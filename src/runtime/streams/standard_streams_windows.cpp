// The standard streams on Windows: std::cout and std::cerr through buffers
// of their own, a console's or a file's, for as long as the streams are kept.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

#include "runtime/streams/standard_streams.h"
#include "runtime/text/utf8_text.h"

namespace km {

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
    std::size_t complete = wholeUtf8Length(pending_);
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

// std::cout and std::cerr through the buffer that suits where each goes,
// put back as they were when the streams are let go. Into files and pipes,
// line ends go out as "\n".
class ConsoleOrFileStreams final : public StandardStreams {
 public:
  ConsoleOrFileStreams() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::cout.rdbuf(isConsole(GetStdHandle(STD_OUTPUT_HANDLE)) ? static_cast<std::streambuf*>(&consoleOut_)
                                                               : &fileOut_);
    if (isConsole(GetStdHandle(STD_ERROR_HANDLE))) std::cerr.rdbuf(&consoleErr_);
  }
  ~ConsoleOrFileStreams() override {
    std::cout.flush();
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
  }
  std::ostream& out() override { return std::cout; }
  std::ostream& err() override { return std::cerr; }

 private:
  ConsoleTextBuffer consoleOut_{GetStdHandle(STD_OUTPUT_HANDLE)};
  ConsoleTextBuffer consoleErr_{GetStdHandle(STD_ERROR_HANDLE)};
  FileOutputBuffer fileOut_{GetStdHandle(STD_OUTPUT_HANDLE)};
  std::streambuf* out_ = std::cout.rdbuf();
  std::streambuf* err_ = std::cerr.rdbuf();
};

}  // namespace

// The program's text is UTF-8: files and pipes get those bytes, and a
// console the characters they stand for.
bool outputIsUtf8() { return true; }

std::unique_ptr<StandardStreams> openStandardStreams() { return std::make_unique<ConsoleOrFileStreams>(); }

}  // namespace km
