// The page's shell: head, policy, style, the data elements and the script.
#include "outputs/pages/html_page.h"

#include <new>
#include <vector>

#include "outputs/entry_json.h"
#include "savedgame/entry_fields.h"

namespace km {

namespace {

const char* kindWord(FieldKind kind) {
  switch (kind) {
    case FieldKind::number:
      return "number";
    case FieldKind::coded:
      return "coded";
    case FieldKind::bytes:
    case FieldKind::text:
      return "text";
  }
  return "text";
}

template <typename Fields>
Json fieldList(const Fields& fields) {
  Json list = Json::array();
  for (const auto& field : fields) {
    JsonObject object(5);
    object.add("key", field.key).add("label", field.label).add("kind", kindWord(field.kind));
    if (field.textKey) object.add("text", field.textKey);
    // A field of every entry (the index, the name) rather than of its record.
    object.add("entry", field.part == FieldPart::entry);
    list.push_back(object.take());
  }
  return list;
}

}  // namespace

std::string pageFieldsJson() {
  return Json{{"units", fieldList(unitFields)}, {"leaders", fieldList(leaderFields)}}.dump();
}

namespace {

std::string_view titleOf(PageKind kind) {
  switch (kind) {
    case PageKind::report:
      return "Kestrelmark force report and roster";
    case PageKind::comparison:
      return "Kestrelmark comparison";
    case PageKind::history:
      return "Kestrelmark campaign history";
  }
  return "Kestrelmark";
}

std::string_view kindName(PageKind kind) {
  switch (kind) {
    case PageKind::report:
      return "report";
    case PageKind::comparison:
      return "comparison";
    case PageKind::history:
      return "history";
  }
  return "";
}

// Escapes json onto safe and returns how many of its bytes it took: all,
// unless more is to come (final false) and json ends in what may be the
// start of U+2028 or U+2029 (E2, or E2 80), which is left for the next call.
size_t escapeOnto(std::string_view json, std::string& safe, bool final) {
  size_t plain = 0;  // start of the bytes not yet copied
  auto escape = [&](size_t at, size_t length, std::string_view replacement) {
    safe.append(json.substr(plain, at - plain));
    safe.append(replacement);
    plain = at + length;
  };
  size_t end = json.size();
  if (!final) {
    if (end >= 1 && json[end - 1] == '\xe2') {
      end -= 1;
    } else if (end >= 2 && json[end - 2] == '\xe2' && json[end - 1] == '\x80') {
      end -= 2;
    }
  }
  for (size_t i = 0; i < end; ++i) {
    // Most bytes are none of the four: passed over without a switch.
    while (i < end && json[i] != '<' && json[i] != '>' && json[i] != '&' && json[i] != '\xe2') ++i;
    if (i == end) break;
    switch (json[i]) {
      case '<':
        escape(i, 1, "\\u003c");
        break;
      case '>':
        escape(i, 1, "\\u003e");
        break;
      case '&':
        escape(i, 1, "\\u0026");
        break;
      case '\xe2':  // U+2028 and U+2029 are E2 80 A8 and E2 80 A9
        if (i + 2 < end && json[i + 1] == '\x80' && (json[i + 2] == '\xa8' || json[i + 2] == '\xa9')) {
          escape(i, 3, json[i + 2] == '\xa8' ? "\\u2028" : "\\u2029");
          i += 2;
        }
        break;
      default:
        break;
    }
  }
  safe.append(json.substr(plain, end - plain));
  return end;
}

}  // namespace

std::string jsonForScriptElement(std::string_view json) {
  std::string safe;
  safe.reserve(json.size() + json.size() / 16);
  escapeOnto(json, safe, true);
  return safe;
}

// Gathers what is written in a fixed buffer and passes it on escaped.
class HtmlPageWriter::EscapingBuffer : public std::streambuf {
 public:
  explicit EscapingBuffer(std::streambuf& target) : target_(target), buffer_(64 * 1024) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
  // Passes on everything, a cut character too (the document is complete).
  // Memory that ran out while the data was escaped (the data stream kept
  // only that it failed) is thrown again here.
  bool finish() {
    if (outOfMemory_) throw std::bad_alloc();
    return pass(true);
  }

 protected:
  int_type overflow(int_type c) override {
    if (!pass(false)) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return pass(false) && target_.pubsync() == 0 ? 0 : -1; }

 private:
  bool pass(bool final) {
    std::string_view held(pbase(), static_cast<size_t>(pptr() - pbase()));
    escaped_.clear();
    size_t taken = 0;
    try {
      taken = escapeOnto(held, escaped_, final);
    } catch (const std::bad_alloc&) {
      outOfMemory_ = true;
      return false;
    }
    bool written = target_.sputn(escaped_.data(), static_cast<std::streamsize>(escaped_.size())) ==
                   static_cast<std::streamsize>(escaped_.size());
    // The cut character's first bytes, kept at the start for what follows.
    size_t kept = held.size() - taken;
    std::copy(held.end() - static_cast<std::ptrdiff_t>(kept), held.end(), buffer_.data());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    pbump(static_cast<int>(kept));
    return written;
  }

  std::streambuf& target_;
  std::vector<char> buffer_;
  std::string escaped_;
  bool outOfMemory_ = false;
};

HtmlPageWriter::HtmlPageWriter(std::ostream& out, PageKind kind) : out_(out), kind_(kind) {
  PageAsset style = pageStyle();
  out_ << "<!DOCTYPE html>\n"
          "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
          "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src '"
       << style.hash << "'; script-src '" << pageScript(kind).hash
       << "'; img-src 'none'; form-action 'none'; base-uri 'none'\">\n"
       << "<title>" << titleOf(kind) << "</title>\n<style>" << style.text << "</style>\n"
       << "</head>\n<body data-page=\"" << kindName(kind) << "\">\n"
       << "<noscript><p>This page is drawn by its own script: allow scripts for this file "
          "to see it.</p></noscript>\n"
       << "<main id=\"page\"></main>\n"
       << "<script type=\"application/json\" id=\"page-fields\">" << jsonForScriptElement(pageFieldsJson())
       << "</script>\n"
       << "<script type=\"application/json\" id=\"page-data\">";
  out_.flush();
  buffer_ = std::make_unique<EscapingBuffer>(*out_.rdbuf());
  data_ = std::make_unique<std::ostream>(buffer_.get());
}

HtmlPageWriter::~HtmlPageWriter() = default;

std::ostream& HtmlPageWriter::data() { return *data_; }

void HtmlPageWriter::finish() {
  if (!buffer_->finish()) out_.setstate(std::ios::badbit);
  out_ << "</script>\n<script>" << pageScript(kind_).text << "</script>\n</body>\n</html>\n";
}

void writeHtmlPage(std::ostream& out, PageKind kind, std::string_view json) {
  HtmlPageWriter page(out, kind);
  page.data().write(json.data(), static_cast<std::streamsize>(json.size()));
  page.finish();
}

}  // namespace km
