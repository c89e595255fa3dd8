#include "runtime/files/stdio_stream.h"

#include <cerrno>

namespace km {

bool StdioBuffer::failed(bool failure) {
  if (failure && failure_ == 0) failure_ = errno != 0 ? errno : EIO;
  return failure;
}

StdioBuffer::int_type StdioBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  errno = 0;
  return failed(std::fputc(c, file_) == EOF) ? traits_type::eof() : c;
}

std::streamsize StdioBuffer::xsputn(const char* text, std::streamsize count) {
  if (count <= 0) return 0;
  errno = 0;
  size_t written = std::fwrite(text, 1, static_cast<size_t>(count), file_);
  failed(written < static_cast<size_t>(count));
  return static_cast<std::streamsize>(written);
}

int StdioBuffer::sync() {
  errno = 0;
  return failed(std::fflush(file_) != 0) ? -1 : 0;
}

}  // namespace km
