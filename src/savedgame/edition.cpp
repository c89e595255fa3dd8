// The three editions' file prefixes and labels, their slot counts, and the
// edition named on the command line.
#include "savedgame/edition.h"

namespace km {

Edition savedGameEdition() { return {"SAVE", "1.1v", "Savefile", "v", "savefile"}; }
Edition scenarioEdition() { return {"SCEN", "1.1s", "Scenario", "s", "scenario"}; }
Edition emailEdition() { return {"EMAIL", "1.1e", "E-mail", "e", "email"}; }

bool isEmailEdition(const Edition& edition) { return edition.editionLabel == "E-mail"; }

int slotCountOf(const Edition& edition) { return isEmailEdition(edition) ? 2 : maxSlots; }

std::optional<Edition> editionNamed(const std::string& name) {
  for (Edition edition : {savedGameEdition(), scenarioEdition(), emailEdition()})
    if (edition.optionName == name) return edition;
  return std::nullopt;
}

}  // namespace km
