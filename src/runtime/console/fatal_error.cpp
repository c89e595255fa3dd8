// The fatal-error report drawn on the console before the program stops.
#include "runtime/console/fatal_error.h"

#include "runtime/text/values.h"

namespace km {

void showFatalError(Console& console, const RuntimeError& error) {
  console.setTextColour(7, 0);
  console.writeLineEnd();
  console.writeUnchecked("Error" + printForm(error.code) + " at pgm-ctr:" + printForm(error.counter));
}

}  // namespace km
