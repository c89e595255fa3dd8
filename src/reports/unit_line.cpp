// Composing and emitting the unit line.
#include "reports/unit_line.h"

#include "reports/pager.h"
#include "runtime/runtime_error.h"
#include "runtime/values.h"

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

std::string formatIdLetter(int idLetter, int letterBias) {
  int code = 64 + idLetter - letterBias;
  if (code < 0 || code > 255)
    raiseError(errIllegalFunctionCall, atIdLetter,
               "the id letter " + std::to_string(idLetter) + " gives character code " +
                   std::to_string(code) + ", beyond 255");
  return std::string(1, static_cast<char>(code));
}

std::string formatUnitId(const std::string& letter, int idNumber) {
  std::string id = letter + digitsOf(idNumber);
  if (textLength(id) < idWidth) id += blanks(idWidth - textLength(id));
  return id;
}

std::string formatExpMorBlock(int experience, int morale) {
  std::string exp = digitsOf(experience);
  std::string mor = digitsOf(morale);
  return " (" + exp + ":" + mor + ")" + blanks(expMorDigits - textLength(exp) - textLength(mor));
}

void emitUnitLine(Program& program, RunState& run, const std::string& unitName) {
  if (program.reportMode == 2) return;
  const SavedGame& game = *run.savedGame;
  const SideLayout& layout = *run.layout;
  int i = run.unitIndex;

  int status = readByteField(game, layout.status.offset(i));
  if (status < 1 || status > 13) return;
  const std::string& statusWord = program.statusWords[status];
  std::string letter =
      formatIdLetter(readByteField(game, layout.idLetter.offset(i)), layout.letterBias);
  std::string id = formatUnitId(letter, readByteField(game, layout.idNumber.offset(i)));
  std::string damage = formatDamageText(readByteField(game, layout.damage.offset(i)));
  int experience = readByteField(game, layout.experience.offset(i));
  int morale = readByteField(game, layout.morale.offset(i));

  std::string line =
      formatExpMorBlock(experience, morale) + damage + statusWord + " " + id + ": " + unitName;
  if (program.reportMode == 1) run.forceReport->writeLine(line);
  if (program.reportMode == 3) showListLine(program, run, line, ListKind::units);
}

}  // namespace km
