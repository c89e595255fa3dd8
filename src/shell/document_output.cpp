// The document's way out.
#include "shell/document_output.h"

#include <streambuf>
#include <string>

#include "runtime/files/path_text.h"
#include "runtime/errors/runtime_error.h"
#include "runtime/text/shown_text.h"

namespace km {

namespace {

// A stream buffer that hands what it is given to a temporary file in large
// pieces and keeps the first write error for the end (a stream cannot
// carry it).
class TemporaryFileBuffer : public std::streambuf {
 public:
  explicit TemporaryFileBuffer(TemporaryFile& file) : file_(file) { pending_.reserve(bufferSize); }

  bool anyWritten() const { return anyWritten_; }
  // The write error that stopped it, if one did.
  const std::optional<RuntimeError>& error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    if (error_) return 0;
    if (count > 0) anyWritten_ = true;
    pending_.append(text, static_cast<size_t>(count));
    if (pending_.size() >= bufferSize && sync() != 0) return 0;
    return count;
  }
  int sync() override {
    if (error_) return -1;
    try {
      if (!pending_.empty()) file_.write(pending_);
    } catch (const RuntimeError& error) {
      error_ = error;
    }
    pending_.clear();
    return error_ ? -1 : 0;
  }

 private:
  static constexpr size_t bufferSize = 64 * 1024;

  TemporaryFile& file_;
  std::string pending_;
  bool anyWritten_ = false;
  std::optional<RuntimeError> error_;
};

// The failure's line, naming the file as it was typed (the file services
// name only the file itself): "kestrelmark: out/slots.json: cannot create: ...".
int failed(std::ostream& err, const RuntimeError& error, const std::filesystem::path& output) {
  std::string detail = error.what();
  std::string name = utf8OfPath(output.filename()) + ": ";
  if (detail.starts_with(name)) detail.replace(0, name.size(), shownText(utf8OfPath(output)) + ": ");
  err << "kestrelmark: " << detail << "\n";
  return 1;
}

}  // namespace

int checkedStandardOutput(std::ostream& out, std::ostream& err, int status) {
  out.flush();
  if (out) return status;
  err << "kestrelmark: cannot write to the standard output\n";
  return status == 0 ? 1 : status;
}

int writeDocument(FileSystem& files, const std::optional<std::filesystem::path>& output,
                  std::ostream& standardOutput, std::ostream& err, const DocumentWriter& write) {
  if (!output) return checkedStandardOutput(standardOutput, err, write(standardOutput));
  // Temporaries a killed run left beside the file go, once surely stale.
  std::filesystem::path folder = output->parent_path().empty() ? "." : output->parent_path();
  files.removeStaleTemporaryFiles(folder, staleTemporaryAge);
  try {
    TemporaryFile file(files, *output);  // deleted on the way out unless put in place
    TemporaryFileBuffer buffer(file);
    std::ostream out(&buffer);
    int status = write(out);
    out.flush();
    if (buffer.error()) return failed(err, *buffer.error(), *output);
    if (status != 0 && !buffer.anyWritten()) return status;
    file.putInPlace();
    return status;
  } catch (const RuntimeError& error) {
    return failed(err, error, *output);
  }
}

}  // namespace km
