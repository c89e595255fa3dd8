// The demo games and the saved games and comment files made from them.
#include "demo_games.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <tuple>

#include "journal/journal.h"
#include "runtime/screen/cp437.h"
#include "savedgame/edition.h"

namespace km::demo {

namespace {

// A small fixed pseudo-random sequence, so the demo set is the same on
// every build.
class Dice {
 public:
  explicit Dice(unsigned seed) : state_(seed) {}
  int between(int low, int high) {
    state_ = state_ * 1103515245u + 12345u;
    return low + static_cast<int>((state_ >> 16) % static_cast<unsigned>(high - low + 1));
  }

 private:
  unsigned state_;
};

int statusOf(const Force& force, char letter, int number) {
  for (const Mark& mark : force.marks)
    if (mark.letter == letter && mark.number == number) return mark.status;
  return 1;
}

int rankOf(int formation, int number, bool seniorHeadquarters, Dice& dice) {
  if (formation == 0 && number == 0) return seniorHeadquarters ? 7 : 6;  // MAJ, CPT
  if (formation == 0) return 5;                                          // 1LT
  if (number == 0) return dice.between(4, 5);                            // 2LT, 1LT
  int roll = dice.between(1, 10);
  return roll == 1 ? 1 : roll <= 5 ? 2 : 3;  // a few PVT, CPL and SGT
}

// One side's entries as placed, by index from 1: a unit that is not there
// has status 0, its leader rank 0 (neither is listed).
struct PlacedSide {
  std::vector<test::UnitEntry> units;
  std::vector<test::LeaderEntry> leaders;
};
using PlacedGame = std::array<PlacedSide, 2>;

PlacedSide placeForce(int side, const Force& force, Dice& dice, bool seniorHeadquarters) {
  PlacedSide placed;
  for (size_t f = 0; f < force.formations.size(); ++f) {
    const Formation& formation = force.formations[f];
    char letter = static_cast<char>('A' + f);
    for (int number = 0; number < formation.count; ++number) {
      int status = statusOf(force, letter, number);
      test::UnitEntry unit;
      unit.name = formation.unitName;
      unit.status = status;
      unit.idLetter = static_cast<int>(f) + 1 + (side == 2 ? 20 : 0);
      unit.idNumber = number;
      unit.experience = dice.between(35, 95);
      unit.morale = dice.between(40, 95);
      unit.damage = status == 10              ? dice.between(100, 160)
                    : status == 9             ? dice.between(30, 90)
                    : dice.between(1, 4) == 1 ? dice.between(1, 25)
                                              : 0;
      placed.units.push_back(unit);

      test::LeaderEntry leader;
      leader.name = force.leaderNames.at(placed.units.size() - 1);
      leader.rank = rankOf(static_cast<int>(f), number, seniorHeadquarters, dice);
      leader.inf = dice.between(40, 95);
      leader.art = dice.between(40, 95);
      leader.amr = dice.between(40, 95);
      leader.ral = dice.between(40, 95);
      leader.kills = status == 10 ? dice.between(0, 2) : dice.between(0, 9);
      placed.leaders.push_back(leader);
    }
  }
  return placed;
}

PlacedGame placedGameOf(const DemoGame& game) {
  Dice dice(game.seed);
  PlacedSide side1 = placeForce(1, game.side1, dice, game.slot == 1);
  PlacedSide side2 = placeForce(2, game.side2, dice, false);
  return {side1, side2};
}

test::SavedGameWriter writerOf(const PlacedGame& game) {
  test::SavedGameWriter writer;
  for (int side = 1; side <= 2; ++side) {
    const PlacedSide& placed = game[side - 1];
    for (size_t i = 0; i < placed.units.size(); ++i)
      writer.setUnit(side, static_cast<int>(i + 1), placed.units[i]);
    for (size_t i = 0; i < placed.leaders.size(); ++i)
      writer.setLeader(side, static_cast<int>(i + 1), placed.leaders[i]);
  }
  return writer;
}

// The campaign's turns: what a battle more (turns 1, 2, ...) or fewer
// (-1, -2, ...) does to the experience of every unit still in action and
// to the kills of some leaders.
void passTurns(PlacedGame& game, int turns) {
  for (PlacedSide& side : game) {
    for (size_t i = 0; i < side.units.size(); ++i) {
      test::UnitEntry& unit = side.units[i];
      if (unit.status != 1) continue;
      unit.experience = std::clamp(unit.experience + turns * (1 + static_cast<int>(i % 3)), 20, 120);
      test::LeaderEntry& leader = side.leaders[i];
      if (i % 3 != 2) leader.kills = std::clamp(leader.kills + turns * (1 + static_cast<int>(i % 2)), 0, 60);
    }
  }
}

// Takes entry `index` (from 1) of a side off the field: neither the unit
// nor its leader is listed any more.
void removeEntry(PlacedSide& side, size_t index) {
  side.units[index - 1].status = 0;
  side.leaders[index - 1].rank = 0;
}

void addEntry(PlacedSide& side, size_t index, const test::UnitEntry& unit, const test::LeaderEntry& leader) {
  if (side.units.size() < index) {
    side.units.resize(index, test::UnitEntry{"", 0});
    side.leaders.resize(index, test::LeaderEntry{"", 0});
  }
  side.units[index - 1] = unit;
  side.leaders[index - 1] = leader;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string slotStem(int slot) {
  std::string digits = std::to_string(slot);
  return "SAVE" + std::string(3 - digits.size(), '0') + digits;
}

}  // namespace

std::vector<DemoGame> demoGames() {
  return {
      {1,
       "Kharkov counterstroke, March 1943",
       true,
       {{{"Pz IVG", 1},
         {"Pz IVG", 4},
         {"Tiger I", 3},
         {"StuG IIIG", 3},
         {"SdKfz 251/1", 4},
         {"PzGren Sqd", 4},
         {"MG42 Team", 2},
         {"8cm Mortar", 2},
         {"PaK 40", 2},
         {"15cm sFH 18", 1}},
        {"Kessler", "Albrecht", "Vogt",   "Hartig", "Lenz",   "Dorn",  "Br\201ckner", "Winkel",  "Falk",
         "Seidl",   "Mauer",    "Roth",   "Hagen",  "Pohl",   "Stamm", "Kranz",       "Lindner", "Reuter",
         "Sommer",  "Thiel",    "Ulrich", "Wendt",  "Zeller", "Brand", "Fuchs",       "Gerlach"},
        {{'B', 3, 10}, {'C', 2, 9}, {'F', 0, 12}, {'F', 1, 12}, {'G', 1, 6}, {'J', 0, 13}}},
       {{{"T-34/76", 1},
         {"T-34/76", 4},
         {"T-34/76", 3},
         {"SU-76M", 2},
         {"Rifle Sqd", 4},
         {"Maxim MG", 1},
         {"45mm ATG", 1},
         {"76mm ZiS-3", 1},
         {"122mm M-30", 1}},
        {"Orlov", "Belyaev", "Sokolov", "Morozov", "Volkov", "Lebedev", "Kozlov", "Novikov", "Sorokin",
         "Fedorov", "Egorov", "Titov", "Gusev", "Markov", "Nikitin", "Baranov", "Klimov", "Frolov"},
        {{'B', 1, 10}, {'B', 2, 10}, {'C', 0, 9}, {'D', 1, 10}, {'E', 2, 6}, {'E', 3, 7}, {'I', 0, 8}}},
       1943},
      {2,
       "Hedgerows before Saint-L\x93",
       true,
       {{{"M4 Sherman 75", 1},
         {"M4 Sherman 75", 4},
         {"M10 GMC", 2},
         {"Rifle Sqd", 4},
         {"BAR Team", 1},
         {"M1919 MG", 1},
         {"60mm Mortar", 2},
         {"105mm M2A1", 1}},
        {"Kowalski", "Hendricks", "Duval", "Brennan", "Ortega", "McCall", "Fischer", "Lindqvist", "Moretti",
         "Haskins", "Yates", "Pruitt", "Caldwell", "Dawes", "Farrow", "Gilchrist"},
        {{'B', 2, 10}, {'D', 3, 6}, {'H', 0, 8}}},
       {{{"Pz IVH", 1},
         {"Pz IVH", 3},
         {"Panther A", 2},
         {"Gren Sqd", 3},
         {"MG42 Team", 1},
         {"PaK 40", 1},
         {"Pz Schreck", 1}},
        {"Ritter", "Kuhn", "Weiss", "Horn", "Engel", "Lorenz", "Busch", "Arndt", "Kraus", "Voss", "Timm",
         "Graf"},
        {{'B', 1, 10}, {'C', 1, 9}, {'D', 2, 7}}},
       1944},
      {3,
       "Desert patrol south of Gazala",
       true,
       {{{"Crusader II", 1},
         {"Crusader II", 3},
         {"Grant", 3},
         {"Daimler AC", 2},
         {"Rifle Sect", 3},
         {"2pdr ATG", 1},
         {"25pdr", 1}},
        {"Ashcroft", "Pembury", "Tolland", "Hargreaves", "Finch", "Whitcombe", "Rudd", "Bellamy", "Corrigan",
         "Dunmore", "Lacey", "Oakes", "Prescott", "Thorne"},
        {{'B', 0, 10}, {'E', 1, 12}, {'G', 0, 13}}},
       {{{"M13/40", 1},
         {"M13/40", 4},
         {"Semovente 75/18", 2},
         {"Bersaglieri Sqd", 3},
         {"47/32 ATG", 1},
         {"Breda MG", 1}},
        {"Rinaldi", "Esposito", "Ferraro", "Conti", "Marchetti", "Galli", "Bruno", "Villa", "Sartori",
         "Moretto", "Fabbri", "Orsini"},
        {{'B', 1, 10}, {'B', 3, 9}, {'D', 2, 7}, {'D', 1, 6}}},
       1942},
      {7,
       "Winter line at Ortona",
       true,
       {{{"Sherman V", 1},
         {"Sherman V", 3},
         {"Rifle Sect", 4},
         {"Bren Carrier", 2},
         {"PIAT Team", 1},
         {"3in Mortar", 1}},
        {"Tremblay", "Gagnon", "MacLeod", "Fraser", "Boucher", "Lindsay", "Pelletier", "Munro", "Gauthier",
         "Sinclair", "Roy", "Desjardins"},
        {{'B', 2, 10}, {'C', 3, 6}}},
       {{{"FJ Sqd", 1},
         {"FJ Sqd", 3},
         {"MG42 Team", 2},
         {"8cm Mortar", 1},
         {"PaK 38", 1},
         {"Sniper", 1},
         {"StuG IIIG", 1}},
        {"Adler", "Bergmann", "Claasen", "Dietz", "Eckert", "Frey", "Gruber", "Henning", "Imhof", "Jost"},
        {{'G', 0, 9}, {'B', 2, 7}}},
       1943 * 7},
      {12, "Rhine crossing (save lost)", false, {}, {}, 0},
      {25,
       "Forest road ambush, Suomussalmi",
       true,
       {{{"Rifle Sqd", 1},
         {"SMG Sqd", 3},
         {"Ski Patrol", 3},
         {"Maxim MG", 1},
         {"81mm Mortar", 1},
         {"Sniper", 1}},
        {"Virtanen", "Korhonen", "Nieminen", "M\x84kinen", "Heikkinen", "Koskinen", "Laine", "Lehtonen",
         "Salo", "Rantanen"},
        {{'C', 2, 6}}},
       {{{"T-26", 1}, {"T-26", 2}, {"Rifle Sqd", 6}, {"DP LMG Team", 1}, {"45mm ATG", 1}, {"BA-10", 1}},
        {"Antonov", "Borisov", "Gromov", "Demidov", "Yermakov", "Zotov", "Ivashin", "Kurbatov", "Larin",
         "Mukhin", "Nesterov", "Osipov"},
        {{'B', 0, 10}, {'B', 1, 9}, {'C', 0, 7}, {'C', 3, 7}, {'C', 4, 6}}},
       1939},
  };
}

test::SavedGameWriter savedGameOf(const DemoGame& game) { return writerOf(placedGameOf(game)); }

namespace {

const DemoGame& demoGameOf(int slot) {
  static const std::vector<DemoGame> games = demoGames();
  for (const DemoGame& game : games)
    if (game.slot == slot) return game;
  throw std::runtime_error("no demo game in slot " + std::to_string(slot));
}

// Slot 7's battle at turn 1 to 5 of its campaign (5 is the saved game in
// the slot), and at turn 6 (the saved game in slot 8): experience and
// kills grow; a Sherman is knocked out at turn 5 and gone at 6, a section
// retreats at 5, the PIAT team joins at 3, a carrier is knocked out at 3
// and gone at 4, a Sherman comes at 6; the headquarters' captain was a
// lieutenant until turn 3; the other side's assault gun is abandoned at 5.
PlacedGame ortonaAtTurn(int turn) {
  PlacedGame game = placedGameOf(demoGameOf(7));
  auto [canadians, germans] = std::tie(game[0], game[1]);
  if (turn <= 5) {
    if (turn <= 4) {
      canadians.units[3].status = 1;  // B2, knocked out at turn 5
      canadians.units[3].damage = 0;
      canadians.units[7].status = 1;  // C3, retreating at turn 5
      germans.units[9].status = 1;    // the StuG, abandoned at turn 5
      germans.units[9].damage = 0;
    }
    if (turn <= 3) germans.units[3].status = 1;  // routed at turn 4
    if (turn <= 3)
      addEntry(canadians, 13,
               test::UnitEntry{"Bren Carrier", turn == 3 ? 10 : 1, 4, 2, turn == 3 ? 120 : 0, 48, 61},
               test::LeaderEntry{"Leblanc", 3, 55, 47, 62, 58, 1});
    if (turn <= 2) removeEntry(canadians, 11);  // the PIAT team is not there yet
    if (turn <= 2) canadians.leaders[0].rank = 5;
    if (turn <= 1) canadians.leaders[1].rank -= 1;
    passTurns(game, turn - 5);
    return game;
  }
  passTurns(game, turn - 5);
  canadians.leaders[4].rank += 1;
  canadians.units[5].status = 10;
  canadians.units[5].damage = 130;
  germans.units[1].status = 10;
  germans.units[1].damage = 110;
  removeEntry(canadians, 4);
  addEntry(canadians, 13, test::UnitEntry{"Sherman VC", 1, 2, 3, 0, 41, 70},
           test::LeaderEntry{"Caron", 3, 52, 66, 71, 60, 0});
  return game;
}

// Slot 3's battle (battle 1 of a campaign) and the two after it, which the
// player saved in slots 4 and 5: a Crusader knocked out in battle 2 and
// gone in 3, a Grant joining in battle 2, the other side's last
// Semovente gone, and a promotion.
PlacedGame gazalaBattle(int battle) {
  PlacedGame game = placedGameOf(demoGameOf(3));
  auto [british, italians] = std::tie(game[0], game[1]);
  if (battle >= 2) {
    passTurns(game, 2);
    british.units[2].status = 10;
    british.units[2].damage = 140;
    addEntry(british, 15, test::UnitEntry{"Grant", 1, 3, 3, 0, 44, 72},
             test::LeaderEntry{"Hale", 4, 61, 58, 66, 70, 0});
    removeEntry(italians, 7);  // C1
  }
  if (battle >= 3) {
    passTurns(game, 3);
    removeEntry(british, 3);
    british.leaders[0].rank += 1;
    british.units[5].status = 6;
  }
  return game;
}

// The battle slot 2 held before the player saved Saint-L\x93 over it:
// paratroopers at the Carentan causeway, kept in the journal only. A few
// unit types are of both battles, but no force carries on from one to the
// other.
DemoGame carentanGame() {
  return {2,
          "Carentan causeway",
          true,
          {{{"Para HQ", 1}, {"Para Sqd", 6}, {"M1919 MG", 2}, {"60mm Mortar", 2}, {"Bazooka Team", 2}},
           {"Cole", "Mabry", "Kessel", "Hanlon", "Pryor", "Sutter", "Banks", "Doyle", "Ferris", "Gaines",
            "Harlan", "Irwin", "Judd"},
           {{'B', 4, 10}}},
          {{{"FJ HQ", 1}, {"FJ Sqd", 5}, {"MG42 Team", 2}, {"8cm Mortar", 1}, {"PaK 40", 1}},
           {"Heydte", "Brandt", "Ebner", "Falk", "Grau", "Hahn", "Igel", "Jung", "Kurz", "Lutz"},
           {{'C', 1, 9}}},
          1944 * 2};
}

// Slot 2's battles at turn 1 and 2: Carentan's, then Saint-L\x93's (turn 2
// is the saved game in the slot).
PlacedGame slotTwoAtTurn(const DemoGame& game, int turn) {
  PlacedGame placed = placedGameOf(game);
  passTurns(placed, turn - 2);
  return placed;
}

struct CampaignSave {
  int slot;
  std::string title;
  PlacedGame game;
};

// The saves the demo campaigns add to the folder: slots 4, 5 and 8.
std::vector<CampaignSave> campaignSaves() {
  return {{4, "Gazala: the Cauldron", gazalaBattle(2)},
          {5, "Gazala: Knightsbridge", gazalaBattle(3)},
          {8, "Winter line at Ortona, day 2", ortonaAtTurn(6)}};
}

WallClock::time_point utc(int month, int day, int hour, int minute) {
  using namespace std::chrono;
  return sys_days{year{2026} / month / day} + hours{hour} + minutes{minute};
}

std::string commentOf(const std::string& title) {
  if (title.size() > 35) throw std::runtime_error("a demo title is longer than 35 bytes");
  std::string comment = title;
  comment.resize(200, '\0');  // one 200-byte record, the title ended by a byte 0
  return comment;
}

}  // namespace

std::vector<DemoSnapshot> demoJournal() {
  std::vector<DemoSnapshot> snapshots;
  const DemoGame carentan = carentanGame();
  const int slotTwoTimes[4][3] = {{1, 19, 30}, {2, 20, 15}, {4, 19, 0}, {6, 21, 10}};
  for (int s = 0; s < 4; ++s) {
    const DemoGame& game = s < 2 ? carentan : demoGameOf(2);
    const int* at = slotTwoTimes[s];
    snapshots.push_back(
        {2, utc(12, at[0], at[1], at[2]), game.title, writerOf(slotTwoAtTurn(game, 1 + s % 2)).bytes()});
  }
  const int gazalaTimes[3][3] = {{8, 19, 5}, {10, 20, 40}, {12, 18, 15}};
  const char* gazalaTitles[3] = {"Desert patrol south of Gazala", "Gazala: the Cauldron",
                                 "Gazala: Knightsbridge"};
  for (int battle = 1; battle <= 3; ++battle) {
    const int* at = gazalaTimes[battle - 1];
    snapshots.push_back({2 + battle, utc(12, at[0], at[1], at[2]), gazalaTitles[battle - 1],
                         writerOf(gazalaBattle(battle)).bytes()});
  }
  const int ortonaTimes[5][3] = {{14, 20, 10}, {16, 21, 35}, {18, 19, 50}, {21, 20, 5}, {23, 21, 30}};
  for (int turn = 1; turn <= 5; ++turn) {
    const int* at = ortonaTimes[turn - 1];
    snapshots.push_back(
        {7, utc(12, at[0], at[1], at[2]), demoGameOf(7).title, writerOf(ortonaAtTurn(turn)).bytes()});
  }
  return snapshots;
}

std::map<std::string, std::optional<std::string>> demoSaveFiles() {
  std::map<std::string, std::optional<std::string>> files;
  for (const DemoGame& game : demoGames()) {
    files[slotStem(game.slot) + ".CMT"] = commentOf(game.title);
    files[slotStem(game.slot) + ".DAT"] =
        game.hasSavedGame ? std::optional(savedGameOf(game).bytes()) : std::nullopt;
  }
  for (const CampaignSave& save : campaignSaves()) {
    files[slotStem(save.slot) + ".CMT"] = commentOf(save.title);
    files[slotStem(save.slot) + ".DAT"] = writerOf(save.game).bytes();
  }
  return files;
}

void writeDemoJournal(const std::filesystem::path& journalFolder) {
  std::filesystem::remove_all(journalFolder);
  std::unique_ptr<FileSystem> disk = makeNativeFileSystem();
  Journal journal(*disk, journalFolder);
  for (const DemoSnapshot& demo : demoJournal()) {
    NewSnapshot snapshot;
    snapshot.recorded = demo.recorded;
    snapshot.stem = slotStem(demo.slot);
    snapshot.facts.edition = savedGameEdition().optionName;
    snapshot.facts.slot = demo.slot;
    snapshot.facts.title = cp437TextUtf8(demo.title);
    snapshot.facts.modified = isoUtcText(demo.recorded - std::chrono::seconds(20));
    snapshot.facts.bytes = static_cast<long long>(demo.savedGame.size());
    snapshot.facts.file = snapshot.stem + ".DAT";
    snapshot.facts.commentFile = snapshot.stem + ".CMT";
    snapshot.savedGame = demo.savedGame;
    snapshot.comment = commentOf(demo.title);
    journal.add(std::move(snapshot));
  }
}

void writeDemoSaves(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  for (const auto& [name, bytes] : demoSaveFiles()) {
    if (bytes)
      writeFile(folder / name, *bytes);
    else
      std::filesystem::remove(folder / name);
  }
  writeDemoJournal(folder / defaultJournalName);
}

}  // namespace km::demo
