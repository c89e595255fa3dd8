// The force report's and the roster's lists as a sink of the entry walk:
// both headers before each side's entries, then the unit line of each listed
// unit and the leader line of each listed leader. Where headers and lines go
// is the subclass's: the two report files (ReportFiles) or the paged view on
// the screen.
#pragma once

#include <string>

#include "savedgame/entry_walk.h"

namespace km {

class ReportLines : public EntrySink {
 public:
  // emitLeaderHeader, then emitUnitHeader.
  WalkStep beginSide(int side) override;
  WalkStep unit(int side, const ListedUnit& unit) override;
  WalkStep leader(int side, const ListedLeader& leader) override;

  virtual void emitLeaderHeader() = 0;
  virtual void emitUnitHeader() = 0;
  virtual WalkStep emitUnitLine(const std::string& line) = 0;
  virtual WalkStep emitLeaderLine(const std::string& line) = 0;
};

}  // namespace km
