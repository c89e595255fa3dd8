// The standard streams on POSIX systems: StdioStreams over stdout and stderr.
#include <cstdio>
#include <optional>

#include "runtime/files/stdio_stream.h"
#include "runtime/streams/standard_streams.h"

namespace km {

namespace {

// Each stream made when first asked for. What was written to stdout goes
// out before a message does.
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
    }
    return *err_;
  }

 private:
  std::optional<StdioStream> out_;
  std::optional<StdioStream> err_;
};

}  // namespace

std::unique_ptr<StandardStreams> openStandardStreams() { return std::make_unique<StdioStreams>(); }

}  // namespace km
