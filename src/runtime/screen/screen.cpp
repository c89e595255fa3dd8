// A row of the cell model as a byte text of its characters, for comparing screens whole rows at a time.
#include "runtime/screen/screen.h"

namespace km {

std::string Screen::rowText(int row) const {
  std::string text;
  for (int c = 0; c < screenColumns; ++c) text += static_cast<char>(at(row, c).character);
  return text;
}

}  // namespace km
