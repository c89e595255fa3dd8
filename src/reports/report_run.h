// The report run behind Enter, C and V: writes the force report and roster
// files of the selected slot, or shows its commanders or units page by page,
// then brings the list screen back.
#pragma once

#include "shell/program.h"

namespace km {

void runReport(Program& program);

}  // namespace km
