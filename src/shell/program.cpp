#include "shell/program.h"

#include "runtime/values.h"

namespace km {

bool Program::isEmailEdition() const { return textEquals(edition.editionLabel, "E-mail"); }

}  // namespace km
