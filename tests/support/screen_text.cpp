#include "support/screen_text.h"

namespace km::test {

std::string attributeLetters(const Screen& screen, int row) {
  std::string letters;
  for (int c = 0; c < screenColumns; ++c) {
    switch (screen.at(row - 1, c).attribute) {
      case 0x07:
        letters += '.';
        break;
      case 0x0E:
        letters += 'y';
        break;
      case 0x02:
        letters += 'g';
        break;
      case 0x0A:
        letters += 'G';
        break;
      case 0x0C:
        letters += 'R';
        break;
      case 0x0F:
        letters += 'W';
        break;
      case 0x5E:
        letters += 'H';
        break;
      case 0x5F:
        letters += 'K';
        break;
      case 0x74:
        letters += 'c';
        break;
      default:
        letters += '?';
    }
  }
  return letters;
}

std::string screenText(const Screen& screen) {
  std::string text;
  for (int r = 0; r < screenRows; ++r) text += screen.rowText(r) + "\n";
  return text;
}

}  // namespace km::test
