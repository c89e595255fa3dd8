#include "support/campaign_battles.h"

#include "support/saved_game_writer.h"

namespace km::test {

namespace {

// The id letter byte of side 1: A is 1.
constexpr int A = 1, B = 2, C = 3;
constexpr int ok = 1, knockedOut = 10, retreated = 6;

UnitEntry unit(const char* name, int letter, int number, int experience, int status = ok) {
  return UnitEntry{name, status, letter, number, 0, experience, 60};
}

LeaderEntry leader(const char* name, int rank, int kills) {
  return LeaderEntry{name, rank, 50, 60, 70, 80, kills};
}

SavedGameWriter withSideTwo(SavedGameWriter game, int experience) {
  game.setUnit(2, 1, UnitEntry{"T-34/85", ok, 21, 0, 0, experience, 55});
  return game;
}

}  // namespace

std::vector<std::string> campaignBattles() {
  SavedGameWriter first;
  first.setUnit(1, 1, unit("Pz IVG", A, 0, 65)).setUnit(1, 2, unit("Pz IVG", A, 1, 50));
  first.setUnit(1, 3, unit("Tiger I", B, 0, 70));
  first.setLeader(1, 1, leader("Kessler", 7, 4)).setLeader(1, 2, leader("Vogt", 2, 1));

  SavedGameWriter second;
  second.setUnit(1, 1, unit("Pz IVG", A, 0, 71)).setUnit(1, 2, unit("Pz IVG", A, 1, 52, knockedOut));
  second.setUnit(1, 3, unit("StuG IIIG", C, 0, 40));
  second.setLeader(1, 1, leader("Kessler", 8, 6)).setLeader(1, 2, leader("Vogt", 2, 2));

  // The two Pz IVG swap places; the Tiger comes back; Vogt is gone.
  SavedGameWriter third;
  third.setUnit(1, 1, unit("Pz IVG", A, 1, 52, knockedOut)).setUnit(1, 2, unit("Pz IVG", A, 0, 75));
  third.setUnit(1, 3, unit("StuG IIIG", C, 0, 45)).setUnit(1, 4, unit("Tiger I", B, 0, 70));
  third.setLeader(1, 1, leader("Kessler", 8, 9));

  SavedGameWriter fourth;
  fourth.setUnit(1, 2, unit("Pz IVG", A, 0, 80)).setUnit(1, 3, unit("StuG IIIG", C, 0, 47, retreated));
  fourth.setUnit(1, 4, unit("Tiger I", B, 0, 72));
  fourth.setLeader(1, 1, leader("Kessler", 8, 11)).setLeader(1, 2, leader("Vogt", 2, 3));

  return {withSideTwo(first, 30).bytes(), withSideTwo(second, 31).bytes(), withSideTwo(third, 33).bytes(),
          withSideTwo(fourth, 36).bytes()};
}

}  // namespace km::test
