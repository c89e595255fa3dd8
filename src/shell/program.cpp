#include "shell/program.h"


namespace km {

bool Program::isEmailEdition() const { return km::isEmailEdition(edition); }

}  // namespace km
