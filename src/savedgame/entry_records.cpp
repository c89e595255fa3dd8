// Reading unit and leader entries.
#include "savedgame/entry_records.h"

#include "runtime/errors/runtime_error.h"
#include "runtime/text/values.h"

namespace km {

std::string unitIdBytes(const UnitRecord& unit) { return unit.idLetter + digitsOf(unit.idNumber); }

std::string formatIdLetter(int idLetter, int letterBias) {
  int code = 64 + idLetter - letterBias;
  if (code < 0 || code > 255)
    raiseError(errIllegalFunctionCall, atIdLetter,
               "the id letter " + std::to_string(idLetter) + " gives character code " + std::to_string(code) +
                   ", beyond 255");
  return std::string(1, static_cast<char>(code));
}

std::optional<UnitRecord> readUnitRecord(const SavedGame& game, const SideLayout& layout, int index) {
  UnitRecord unit;
  unit.status = readByteField(game, layout.status.offset(index));
  if (unit.status < 1 || unit.status > 13) return std::nullopt;
  int letterOffset = layout.idLetter.offset(index);
  int letter = readByteField(game, letterOffset);
  try {
    unit.idLetter = formatIdLetter(letter, layout.letterBias);
  } catch (const RuntimeError& error) {  // said again with the file and the place
    raiseError(error.code, error.counter,
               game.name + ": at offset " + std::to_string(letterOffset) + ", " + error.what());
  }
  unit.idNumber = readByteField(game, layout.idNumber.offset(index));
  unit.damage = readByteField(game, layout.damage.offset(index));
  unit.experience = readByteField(game, layout.experience.offset(index));
  unit.morale = readByteField(game, layout.morale.offset(index));
  return unit;
}

std::optional<LeaderRecord> readLeaderRecord(const SavedGame& game, const SideLayout& layout, int index) {
  LeaderRecord leader;
  leader.rank = readByteField(game, layout.rank.offset(index));
  if (leader.rank < 1 || leader.rank > 10) return std::nullopt;
  leader.inf = readByteField(game, layout.inf.offset(index));
  leader.art = readByteField(game, layout.art.offset(index));
  leader.amr = readByteField(game, layout.amr.offset(index));
  leader.ral = readByteField(game, layout.ral.offset(index));
  leader.kills = readByteField(game, layout.kills.offset(index));
  return leader;
}

}  // namespace km
