// The page's shell: the JSON document held safely as data (nothing in it
// can end its element or be read as markup, and it parses back to the same
// document), and a page that names nothing outside itself. What the page
// shows is tested in a real browser (tests/browser/).
#include "outputs/pages/html_page.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace km {
namespace {

using Json = nlohmann::json;

TEST(JsonForScriptElement, EscapesWhatCouldEndTheElementAndNothingElse) {
  struct Case {
    std::string json;
    std::string safe;
  };
  const Case cases[] = {
      {R"("</script>")", R"("\u003c/script\u003e")"},
      {R"("<!--<script>")", R"("\u003c!--\u003cscript\u003e")"},
      {R"("&amp;")", R"("\u0026amp;")"},
      {"\"a\xe2\x80\250b\xe2\x80\xa9\"", R"("a\u2028b\u2029")"},
      // Other characters of the same lead byte, and one cut short at the end.
      {"\"\xe2\x80\xa6\xe2\x94\x80\"", "\"\xe2\x80\xa6\xe2\x94\x80\""},
      {"\"\xe2\x80", "\"\xe2\x80"},
      {R"({"a": [1, "b\"c", null]})", R"({"a": [1, "b\"c", null]})"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(jsonForScriptElement(c.json), c.safe) << c.json;
}

// The document between the data element's tags, as the page's script reads it.
std::string dataElementOf(const std::string& page) {
  const std::string start = "<script type=\"application/json\" id=\"page-data\">";
  size_t from = page.find(start);
  EXPECT_NE(from, std::string::npos);
  from += start.size();
  return page.substr(from, page.find("</script>", from) - from);
}

TEST(HtmlPage, HoldsTheDocumentWhateverItsTexts) {
  Json document = {
      {"edition", "savefile"},
      {"slots",
       {{{"slot", 1},
         {"title", "</script><img src=x onerror=alert(1)>"},
         {"names", {"<!--", "-->", "</SCRIPT >", "&lt;", "\xe2\x80\xa8\xe2\x80\xa9", "\"'`"}}}}}};
  for (PageKind kind : {PageKind::report, PageKind::comparison, PageKind::history}) {
    std::ostringstream page;
    writeHtmlPage(page, kind, document.dump());
    std::string data = dataElementOf(page.str());
    EXPECT_EQ(data.find_first_of("<>&"), std::string::npos) << data;
    EXPECT_EQ(Json::parse(data), document);
  }
}

// The document written in pieces of any size, and across the writer's
// buffer, comes out as escaped whole: a character cut between two pieces
// (U+2028 is three bytes) is still found.
TEST(HtmlPageWriter, EscapesAcrossPiecesAndBuffers) {
  std::string shortDocument = "[\"<a>\xe2\x80\xa8&\xe2\x80\xa9\xe2\x80\xa6\"]";
  std::string longDocument =
      "[\"" + std::string(64 * 1024 - 3, 'a') + "\xe2\x80\xa8" + std::string(70000, '<') + "\"]";
  for (const std::string& document : {shortDocument, longDocument}) {
    for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{4096}, document.size()}) {
      std::ostringstream out;
      HtmlPageWriter page(out, PageKind::report);
      for (size_t at = 0; at < document.size(); at += piece)
        page.data() << document.substr(at, piece) << std::flush;
      page.finish();
      EXPECT_EQ(dataElementOf(out.str()), jsonForScriptElement(document)) << "pieces of " << piece;
    }
  }
}

// The page's list of the entry fields is the fields of the records the
// documents hold, in their order (a coded field's words under its text
// key), so that the page scripts need no list of their own.
TEST(HtmlPage, HoldsTheEntryFieldsOfTheRecords) {
  std::ostringstream out;
  writeHtmlPage(out, PageKind::report, "{}");
  const std::string start = "<script type=\"application/json\" id=\"page-fields\">";
  size_t from = out.str().find(start);
  ASSERT_NE(from, std::string::npos);
  from += start.size();
  Json fields = Json::parse(out.str().substr(from, out.str().find("</script>", from) - from));
  EXPECT_EQ(fields, Json::parse(pageFieldsJson()));
  struct Case {
    const char* kind;
    std::vector<std::string> keys;  // as a report's JSON record has them
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"units",
       {"index", "id", "name", "experience", "morale", "damage", "status", "status_text"},
       {"#", "Id", "Name", "Exp", "Mor", "Dmg", "Status"}},
      {"leaders",
       {"index", "name", "rank", "rank_text", "inf", "art", "amr", "ral", "kills"},
       {"#", "Name", "Rank", "Inf", "Art", "Amr", "Ral", "Kills"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> keys;
    std::vector<std::string> labels;
    for (const Json& field : fields[c.kind]) {
      keys.push_back(field["key"]);
      if (field.contains("text")) keys.push_back(field["text"]);
      labels.push_back(field["label"]);
    }
    EXPECT_EQ(keys, c.keys) << c.kind;
    EXPECT_EQ(labels, c.labels) << c.kind;
  }
  EXPECT_EQ(fields["units"][0],
            Json::parse(R"({"key": "index", "label": "#", "kind": "number", "entry": true})"));
  EXPECT_EQ(
      fields["units"][6],
      Json::parse(
          R"({"key": "status", "label": "Status", "kind": "coded", "text": "status_text", "entry": false})"));
}

TEST(HtmlPage, NamesNothingOutsideItself) {
  for (PageKind kind : {PageKind::report, PageKind::comparison, PageKind::history}) {
    std::ostringstream out;
    writeHtmlPage(out, kind, "{}");
    std::string page = out.str();
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
    // The SVG namespace is a name, not an address anything is fetched from.
    std::string withoutNamespace = page;
    for (size_t at; (at = withoutNamespace.find("\"http://www.w3.org/2000/svg\"")) != std::string::npos;)
      withoutNamespace.erase(at, 28);
    for (const char* reference :
         {"http:", "https:", "src=", "url(", "@import", "fetch(", "XMLHttpRequest", "innerHTML", "outerHTML",
          "insertAdjacentHTML", "document.write", "eval("}) {
      EXPECT_EQ(withoutNamespace.find(reference), std::string::npos) << reference;
    }
    // Its two data elements, its script and its style are the only
    // elements of their kind, and no asset holds a tag that would end it early.
    size_t scripts = 0;
    for (size_t at = 0; (at = page.find("</script", at)) != std::string::npos; ++at) ++scripts;
    EXPECT_EQ(scripts, 3u);
    size_t styles = 0;
    for (size_t at = 0; (at = page.find("</style", at)) != std::string::npos; ++at) ++styles;
    EXPECT_EQ(styles, 1u);
  }
}

}  // namespace
}  // namespace km
