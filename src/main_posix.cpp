// Kestrelmark's entry point on POSIX systems.
#include <clocale>
#include <cstdio>
#include <optional>

#include "main.h"
#include "runtime/files/stdio_stream.h"
#include "runtime/terminal/native_terminal.h"
#include "runtime/text/ascii_stream_buffer.h"

namespace {

// stdout and stderr as streams, each made when first asked for. The error
// stream is tied to the output, as std::cerr is to std::cout: what was
// written to stdout goes out before a message does. In a locale that is not
// UTF-8 the messages' characters beyond ASCII (in paths, in titles) come out
// as their ASCII look-alikes, as the text documents' do.
class StdioStreams final : public km::StandardStreams {
 public:
  std::ostream& out() override {
    if (!out_) out_.emplace(stdout);
    return *out_;
  }
  std::ostream& err() override {
    if (!err_) {
      err_.emplace(stderr);
      err_->tie(&out());
      if (!km::outputIsUtf8()) err_->rdbuf(&ascii_.emplace(*err_->rdbuf()));
    }
    return *err_;
  }

 private:
  std::optional<km::StdioStream> out_;
  std::optional<km::StdioStream> err_;
  std::optional<km::AsciiStreamBuffer> ascii_;  // ends before err_, passing on what it holds
};

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  StdioStreams streams;
  return km::runCommandLine(std::vector<std::string>(argv + 1, argv + argc), km::posixWords, streams);
}
