// A stream buffer that passes UTF-8 text on to another with each character
// beyond ASCII as its ASCII look-alike (asciiLookAlikes): messages name
// paths and titles as UTF-8, and a terminal whose locale is not UTF-8 is
// given them as it is given the listings.
#pragma once

#include <streambuf>
#include <string>

namespace km {

class AsciiStreamBuffer : public std::streambuf {
 public:
  explicit AsciiStreamBuffer(std::streambuf& target) : target_(target) {}
  // The start of a character whose end never came is passed on as '?'.
  ~AsciiStreamBuffer() override;
  AsciiStreamBuffer(const AsciiStreamBuffer&) = delete;
  AsciiStreamBuffer& operator=(const AsciiStreamBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  bool pass(std::string_view text);
  std::streambuf& target_;
  std::string held_;  // the first bytes of a character written in pieces
};

}  // namespace km
