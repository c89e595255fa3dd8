// The three editions of the program: which slot files it reads and how it
// labels itself. Fixed before anything is drawn.
#pragma once

#include <optional>
#include <string>

namespace km {

struct Edition {
  std::string filePrefix;    // "SAVE", "SCEN", "EMAIL"
  std::string versionText;   // "1.1v", "1.1s", "1.1e"
  std::string editionLabel;  // "Savefile", "Scenario", "E-mail"
  std::string reportLetter;  // "v", "s", "e"
  std::string optionName;    // "savefile", "scenario", "email": --edition's word
};

Edition savedGameEdition();
Edition scenarioEdition();
Edition emailEdition();

constexpr int maxSlots = 200;

// The e-mail edition is the one labelled "E-mail": 2 slots, no paging.
bool isEmailEdition(const Edition& edition);
// maxSlots slots, or 2 in the e-mail edition.
int slotCountOf(const Edition& edition);

// "savefile", "scenario" or "email"; anything else has no edition.
std::optional<Edition> editionNamed(const std::string& name);

}  // namespace km
