// The standard streams on POSIX systems: StdioStreams over stdout and stderr.
#include <langinfo.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "runtime/files/stdio_stream.h"
#include "runtime/streams/standard_streams.h"
#include "runtime/text/ascii_stream_buffer.h"

namespace km {

namespace {

// Each stream made when first asked for. What was written to stdout goes
// out before a message does. Messages name paths and titles in UTF-8: where
// the locale is not, they pass through the look-alikes.
class StdioStreams final : public StandardStreams {
 public:
  std::ostream& out() override {
    if (!out_) out_.emplace(stdout);
    return *out_;
  }
  std::ostream& err() override {
    if (!err_) {
      err_.emplace(stderr);
      err_->tie(&out());
      if (!outputIsUtf8()) err_->rdbuf(&ascii_.emplace(*err_->rdbuf()));
    }
    return *err_;
  }

 private:
  std::optional<StdioStream> out_;
  std::optional<StdioStream> err_;
  std::optional<AsciiStreamBuffer> ascii_;  // ends before err_, passing on what it holds
};

}  // namespace

bool outputIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

std::unique_ptr<StandardStreams> openStandardStreams() { return std::make_unique<StdioStreams>(); }

}  // namespace km
