// A slot's campaign history for reading in an 80-column terminal: the
// snapshots, then per side each unit's experience over the snapshots with
// the change from its first to its last and its status where it ended, and
// each leader's rank and kills over the snapshots. When there are more
// snapshots than columns, the most recent are shown, and the heading says
// so. No line is wider than 80 columns.
#pragma once

#include <ostream>
#include <string>

#include "outputs/history/campaign_history.h"

namespace km {

constexpr int historyTextWidth = 80;

// Names and ids are shown byte for byte, one column each: with utf8 as
// their code page 437 characters, otherwise as ASCII look-alikes.
void writeHistoryText(std::ostream& out, const std::string& editionLabel, int slot, const CampaignHistory& history,
                      bool utf8);

}  // namespace km
