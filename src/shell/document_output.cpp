// The document's way out.
#include "shell/document_output.h"

#include <cstring>
#include <functional>
#include <new>
#include <streambuf>
#include <string>

#include "runtime/files/path_text.h"
#include "runtime/files/stdio_stream.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/text/shown_text.h"

namespace km {

namespace {

// A stream buffer that hands what it is given to a file in large pieces
// and keeps the first write error for the end (a stream cannot carry it).
class WritingBuffer : public std::streambuf {
 public:
  using Write = std::function<void(const std::string& bytes)>;
  explicit WritingBuffer(Write write) : write_(std::move(write)) { pending_.reserve(bufferSize); }

  bool anyWritten() const { return anyWritten_; }
  // A stream keeps no exception from its buffer, only that it failed: the
  // memory that ran out here is thrown again from the document's end.
  void throwIfOutOfMemory() const {
    if (outOfMemory_) throw std::bad_alloc();
  }
  // The write error that stopped it, if one did.
  const std::optional<RuntimeError>& error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    if (error_ || outOfMemory_) return 0;
    if (count > 0) anyWritten_ = true;
    try {
      pending_.append(text, static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
      outOfMemory_ = true;
      return 0;
    }
    if (pending_.size() >= bufferSize && sync() != 0) return 0;
    return count;
  }
  int sync() override {
    if (error_) return -1;
    try {
      if (!pending_.empty()) write_(pending_);
    } catch (const RuntimeError& error) {
      error_ = error;
    }
    pending_.clear();
    return error_ ? -1 : 0;
  }

 private:
  static constexpr size_t bufferSize = 64 * 1024;

  Write write_;
  std::string pending_;
  bool anyWritten_ = false;
  bool outOfMemory_ = false;
  std::optional<RuntimeError> error_;
};

// The failure's line, naming the file as it was typed (the file services
// name only the file itself, or a link's target): "kestrelmark:
// out/slots.json: cannot create: ...".
int failed(std::ostream& err, const RuntimeError& error, const std::filesystem::path& output,
           const std::filesystem::path& written) {
  const bool ofOutput = error.file && (error.file->path == output || error.file->path == written);
  err << "kestrelmark: " << (ofOutput ? error.namedAs(shownText(utf8OfPath(output))) : error.what()) << "\n";
  return 1;
}

// The document written straight into a device or named pipe, as the
// shell's > writes it: there is no old file to keep.
int writeStream(FileSystem& files, const std::filesystem::path& device, const DocumentWriter& write,
                const std::filesystem::path& output, std::ostream& err) {
  std::unique_ptr<OutputFile> file = files.openStream(device);
  WritingBuffer buffer([&](const std::string& bytes) { file->write(bytes); });
  std::ostream out(&buffer);
  int status = write(out).status;
  out.flush();
  buffer.throwIfOutOfMemory();
  if (buffer.error()) return failed(err, *buffer.error(), output, device);
  return status;
}

}  // namespace

int checkedStandardOutput(std::ostream& out, std::ostream& err, int status) {
  out.flush();
  if (out) return status;
  err << "kestrelmark: cannot write to the standard output";
  // The system's reason, where the stream kept it.
  if (auto* buffer = dynamic_cast<StdioBuffer*>(out.rdbuf()); buffer && buffer->failure() != 0)
    err << ": " << std::strerror(buffer->failure());
  err << "\n";
  return status == 0 ? 1 : status;
}

int writeDocument(FileSystem& files, const std::optional<std::filesystem::path>& output,
                  std::ostream& standardOutput, std::ostream& err, const DocumentWriter& write) {
  if (!output) return checkedStandardOutput(standardOutput, err, write(standardOutput).status);
  OutputPlace place{OutputPlace::Kind::file, *output};
  try {
    place = files.outputPlace(*output);
    if (place.kind == OutputPlace::Kind::stream) return writeStream(files, place.path, write, *output, err);
    // A file the user may not write is refused before anything is done, as
    // the shell's > refuses it: the rename would replace it regardless.
    files.checkReplaceable(place.path);
    // Temporaries a killed run left beside the file go, once surely stale.
    std::filesystem::path folder = place.path.parent_path().empty() ? "." : place.path.parent_path();
    files.removeStaleTemporaryFiles(folder, staleTemporaryAge);
    TemporaryFile file(files, place.path);  // deleted on the way out unless put in place
    WritingBuffer buffer([&](const std::string& bytes) { file.write(bytes); });
    std::ostream out(&buffer);
    DocumentEnd end = write(out);
    out.flush();
    buffer.throwIfOutOfMemory();
    if (buffer.error()) return failed(err, *buffer.error(), *output, place.path);
    // A failed command that gave nothing to show leaves the old file.
    if (end.status != 0 && (!buffer.anyWritten() || end.reportsNothing)) return end.status;
    file.putInPlace();
    return end.status;
  } catch (const RuntimeError& error) {
    return failed(err, error, *output, place.path);
  }
}

}  // namespace km
