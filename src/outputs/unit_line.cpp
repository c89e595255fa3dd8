// Composing the unit line.
#include "outputs/unit_line.h"

#include "savedgame/entry_words.h"
#include "runtime/text/values.h"

namespace km {

namespace {
constexpr int idWidth = 3;
constexpr int expMorDigits = 7;  // the block is 11 wide: " (", ":", ")" and 7 digits or blanks
}  // namespace

std::string formatDamageText(int damage) {
  if (damage == 0) return "----";
  std::string digits = digitsOf(damage);
  return (damage < 10 ? "--" : "-") + digits + "-";
}

std::string formatUnitId(const UnitRecord& unit) {
  std::string id = unitIdBytes(unit);
  if (textLength(id) < idWidth) id += blanks(idWidth - textLength(id));
  return id;
}

std::string formatExpMorBlock(int experience, int morale) {
  std::string exp = digitsOf(experience);
  std::string mor = digitsOf(morale);
  return " (" + exp + ":" + mor + ")" + blanks(expMorDigits - textLength(exp) - textLength(mor));
}

std::string formatUnitLine(const UnitRecord& unit, const std::string& unitName) {
  return joinTexts({formatExpMorBlock(unit.experience, unit.morale), formatDamageText(unit.damage),
                    statusWords[unit.status], " ", formatUnitId(unit), ": ", unitName});
}

}  // namespace km
