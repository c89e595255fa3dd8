// The page's shell: head, policy, style, the data element and the script.
#include "outputs/pages/html_page.h"

namespace km {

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

}  // namespace

std::string jsonForScriptElement(std::string_view json) {
  std::string safe;
  safe.reserve(json.size() + json.size() / 16);
  size_t plain = 0;  // start of the bytes not yet copied
  auto escape = [&](size_t at, size_t length, std::string_view replacement) {
    safe.append(json.substr(plain, at - plain));
    safe.append(replacement);
    plain = at + length;
  };
  for (size_t i = 0; i < json.size(); ++i) {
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
        if (i + 2 < json.size() && json[i + 1] == '\x80' &&
            (json[i + 2] == '\xa8' || json[i + 2] == '\xa9')) {
          escape(i, 3, json[i + 2] == '\xa8' ? "\\u2028" : "\\u2029");
          i += 2;
        }
        break;
      default:
        break;
    }
  }
  safe.append(json.substr(plain));
  return safe;
}

void writeHtmlPage(std::ostream& out, PageKind kind, std::string_view json) {
  PageAsset style = pageStyle();
  PageAsset script = pageScript(kind);
  out << "<!DOCTYPE html>\n"
         "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src '"
      << style.hash << "'; script-src '" << script.hash << "'; img-src 'none'; form-action 'none'\">\n"
      << "<title>" << titleOf(kind) << "</title>\n<style>" << style.text << "</style>\n"
      << "</head>\n<body data-page=\"" << kindName(kind) << "\">\n"
      << "<noscript><p>This page is drawn by its own script: allow scripts for this file "
         "to see it.</p></noscript>\n"
      << "<main id=\"page\"></main>\n"
      << "<script type=\"application/json\" id=\"page-data\">" << jsonForScriptElement(json)
      << "</script>\n<script>" << script.text << "</script>\n</body>\n</html>\n";
}

}  // namespace km
