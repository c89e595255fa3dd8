// The style sheet and scripts of the pages, built into the program from
// page.css, common.js and one script per page kind in this folder (see
// cmake/embed_page_assets.cmake), each with the hash the page's
// Content-Security-Policy allows it by.
#pragma once

#include <string_view>

namespace km {

enum class PageKind { report, comparison, history };

struct PageAsset {
  std::string_view text;
  std::string_view hash;  // "sha256-<base64>", a CSP source expression
};

PageAsset pageStyle();
// common.js followed by the kind's own script.
PageAsset pageScript(PageKind kind);

}  // namespace km
