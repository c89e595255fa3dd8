// The fatal-error stop: the report every failure of a service ends with.
#pragma once

#include "runtime/console/console.h"
#include "runtime/errors/runtime_error.h"

namespace km {

// Draws "Error n at pgm-ctr: m " in light grey on black after a line end,
// without the fit check. Files are already closed by the unwinding.
void showFatalError(Console& console, const RuntimeError& error);

}  // namespace km
