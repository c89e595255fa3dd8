// Wraps a JSON document read from stdin into the page of the given kind on
// stdout, as the commands do with their own documents, so that the pages'
// scripts are tried on fixture documents of any content:
//   make_page report|comparison|history < document.json > page.html
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "outputs/pages/html_page.h"

int main(int argc, char** argv) {
  std::string kind = argc == 2 ? argv[1] : "";
  km::PageKind page;
  if (kind == "report") {
    page = km::PageKind::report;
  } else if (kind == "comparison") {
    page = km::PageKind::comparison;
  } else if (kind == "history") {
    page = km::PageKind::history;
  } else {
    std::fputs("usage: make_page report|comparison|history < document.json > page.html\n", stderr);
    return 2;
  }
  std::string json{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  km::writeHtmlPage(std::cout, page, json);
  return std::cout ? 0 : 1;
}
