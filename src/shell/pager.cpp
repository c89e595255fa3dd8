// The paged view: headers, the twenty-line pager and the page pause.
#include "shell/pager.h"

#include "outputs/list_headers.h"
#include "runtime/text/values.h"

namespace km {

namespace {

const std::string sideEndRule(48, '-');

bool isAbortKey(const std::string& key) { return key == "\x1b" || key == "q" || key == "Q"; }

}  // namespace

void PagedView::emitHeader(const std::string& text) {
  console_.setTextColour(7, 0);
  console_.clearScreen();
  console_.setTextColour(14, 13);
  console_.setCursor(1, 1);
  console_.writeText(text + blanks(screenColumns - textLength(text)));
}

void PagedView::emitLeaderHeader() {
  if (list_ == ListKind::leaders) emitHeader(leaderHeaderText);
}

void PagedView::emitUnitHeader() {
  if (list_ == ListKind::units) emitHeader(unitHeaderText);
}

WalkStep PagedView::beginSide(int side) {
  pageLineCount_ = 0;
  return ReportLines::beginSide(side);
}

WalkStep PagedView::endSide(int /*side*/) {
  console_.setTextColour(10, 0);
  console_.writeText(sideEndRule);
  console_.writeLineEnd();
  console_.setCursor(23, 26);
  WalkStep step = pagePause();
  pageLineCount_ = 0;
  return step;
}

WalkStep PagedView::showListLine(const std::string& line) {
  auto header = [this] { list_ == ListKind::leaders ? emitLeaderHeader() : emitUnitHeader(); };
  if (pageLineCount_ == 0) header();
  console_.setTextColour(7, 0);
  console_.writeText(line);
  console_.writeLineEnd();
  pageLineCount_ += 1;
  WalkStep step = WalkStep::goOn;
  if (pageLineCount_ == linesPerPage) {
    console_.setCursor(23, 26);
    step = pagePause();
    pageLineCount_ = 0;
    header();
  }
  return step;
}

WalkStep PagedView::pagePause() {
  console_.setTextColour(15, 0);
  console_.writeText("press ANY key to continue");
  // A key typed while the page was drawn answers at once.
  lastKey_ = console_.readKeyWaiting();
  if (isAbortKey(lastKey_)) stopped_ = true;
  lastKey_ = " ";
  return stopped_ ? WalkStep::stop : WalkStep::goOn;
}

}  // namespace km
