// The program state's questions that need the edition's rules.
#include "shell/program.h"

namespace km {

bool Program::isEmailEdition() const { return km::isEmailEdition(edition); }

}  // namespace km
