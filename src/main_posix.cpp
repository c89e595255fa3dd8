// Kestrelmark's entry point on POSIX systems.
#include <clocale>
#include <cstdio>
#include <optional>

#include "main.h"
#include "runtime/files/stdio_stream.h"

namespace {

// stdout and stderr as streams, each made when first asked for. The error
// stream is tied to the output, as std::cerr is to std::cout: what was
// written to stdout goes out before a message does.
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
    }
    return *err_;
  }

 private:
  std::optional<km::StdioStream> out_;
  std::optional<km::StdioStream> err_;
};

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  StdioStreams streams;
  return km::runCommandLine(std::vector<std::string>(argv + 1, argv + argc), km::posixWords, streams);
}
