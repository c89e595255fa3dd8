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
};

Edition savedGameEdition();
Edition scenarioEdition();
Edition emailEdition();

// "savefile", "scenario" or "email"; anything else has no edition.
std::optional<Edition> editionNamed(const std::string& name);

}  // namespace km
