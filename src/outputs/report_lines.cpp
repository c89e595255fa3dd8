// The lists' sink: headers and lines composed for the output below.
#include "outputs/report_lines.h"

#include "outputs/leader_line.h"
#include "outputs/unit_line.h"

namespace km {

WalkStep ReportLines::beginSide(int /*side*/) {
  emitLeaderHeader();
  emitUnitHeader();
  return WalkStep::goOn;
}

WalkStep ReportLines::unit(int /*side*/, const ListedUnit& unit) {
  return emitUnitLine(formatUnitLine(unit.fields, unit.name));
}

WalkStep ReportLines::leader(int /*side*/, const ListedLeader& leader) {
  return emitLeaderLine(formatLeaderLine(leader.fields, leader.name));
}

}  // namespace km
