// The paged view behind C and V: one list of a saved game (the commanders
// or the units) on the screen as a sink of the entry walk, each side under a
// header row, twenty lines a page, a pause after each page and under each
// side's last line, where Esc or Q stops the view and with it the reading.
#pragma once

#include <string>

#include "outputs/report_lines.h"
#include "runtime/console/console.h"

namespace km {

enum class ListKind { leaders, units };

inline constexpr int linesPerPage = 20;

class PagedView : public ReportLines {
 public:
  // lastKey receives each key a pause takes, then a single blank, so that
  // the command loop never takes it for a command.
  PagedView(Console& console, std::string& lastKey, ListKind list)
      : console_(console), lastKey_(lastKey), list_(list) {}

  EntryKinds kinds() const override { return {list_ == ListKind::units, list_ == ListKind::leaders}; }
  WalkStep beginSide(int side) override;
  // The light green rule under the side's last line, and a pause.
  WalkStep endSide(int side) override;

  // Each clears the screen and draws its header row, 80 characters in
  // yellow on magenta, when it is the header of this view's list.
  void emitLeaderHeader() override;
  void emitUnitHeader() override;
  WalkStep emitUnitLine(const std::string& line) override { return showListLine(line); }
  WalkStep emitLeaderLine(const std::string& line) override { return showListLine(line); }

  // Shows one list line, starting a fresh page with its header when none is
  // open and pausing after the twentieth line of a page (pageLineCount).
  WalkStep showListLine(const std::string& line);
  // Writes "press ANY key to continue" at the cursor and waits for one key;
  // Esc, "q" or "Q" stop the view.
  WalkStep pagePause();

  bool stopped() const { return stopped_; }
  int pageLineCount() const { return pageLineCount_; }

 private:
  void emitHeader(const std::string& text);

  Console& console_;
  std::string& lastKey_;
  ListKind list_;
  int pageLineCount_ = 0;  // lines shown on the current screen page
  bool stopped_ = false;
};

}  // namespace km
