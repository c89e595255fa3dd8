// A page to look at: one self-contained HTML5 document (UTF-8) that holds a
// command's JSON document and the entry fields as data, and the style and script that draw the
// page from it in the browser. It asks for nothing from any network or
// other file, and its Content-Security-Policy lets nothing but its own
// style and script run.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "outputs/pages/page_assets.h"

namespace km {

// A JSON text made safe as the content of a <script type="application/json">
// element: '<', '>', '&', U+2028 and U+2029 as their \u escapes, so that
// nothing in it can end the element or be read as markup. The escapes stand
// only where those characters can stand in JSON, inside strings, so the
// result parses to the same value.
std::string jsonForScriptElement(std::string_view json);

// The entry fields as the page scripts take them, from the one table of
// the fields (savedgame/entry_fields.h), in its order:
// {"units": [{"key": "index", "label": "#", "kind": "number", "entry": true},
// ..., {"key": "status", "label": "Status", "kind": "coded", "text":
// "status_text", "entry": false}], "leaders": [...]}. A page holds it as a
// data element of its own (id "page-fields") beside the document.
std::string pageFieldsJson();

// Writes a page as its document is made: the head and the opening of the
// data element at once, then whatever is written to data() (the JSON
// document, escaped on its way, as jsonForScriptElement does), then, at
// finish(), the rest of the page. Nothing of the document is held but a
// buffer's worth.
class HtmlPageWriter {
 public:
  HtmlPageWriter(std::ostream& out, PageKind kind);
  ~HtmlPageWriter();
  std::ostream& data();
  void finish();

 private:
  class EscapingBuffer;
  std::ostream& out_;
  PageKind kind_;
  std::unique_ptr<EscapingBuffer> buffer_;
  std::unique_ptr<std::ostream> data_;
};

// The whole page of kind for the JSON document json.
void writeHtmlPage(std::ostream& out, PageKind kind, std::string_view json);

}  // namespace km
