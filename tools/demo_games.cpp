// The demo games and the saved games and comment files made from them.
#include "demo_games.h"

#include <fstream>
#include <stdexcept>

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

void placeForce(test::SavedGameWriter& writer, int side, const Force& force, Dice& dice,
                bool seniorHeadquarters) {
  int index = 0;
  for (size_t f = 0; f < force.formations.size(); ++f) {
    const Formation& formation = force.formations[f];
    char letter = static_cast<char>('A' + f);
    for (int number = 0; number < formation.count; ++number) {
      ++index;
      int status = statusOf(force, letter, number);
      test::UnitEntry unit;
      unit.name = formation.unitName;
      unit.status = status;
      unit.idLetter = static_cast<int>(f) + 1 + (side == 2 ? 20 : 0);
      unit.idNumber = number;
      unit.experience = dice.between(35, 95);
      unit.morale = dice.between(40, 95);
      unit.damage = status == 10 ? dice.between(100, 160)
                    : status == 9 ? dice.between(30, 90)
                    : dice.between(1, 4) == 1 ? dice.between(1, 25)
                                              : 0;
      writer.setUnit(side, index, unit);

      test::LeaderEntry leader;
      leader.name = force.leaderNames.at(static_cast<size_t>(index - 1));
      leader.rank = rankOf(static_cast<int>(f), number, seniorHeadquarters, dice);
      leader.inf = dice.between(40, 95);
      leader.art = dice.between(40, 95);
      leader.amr = dice.between(40, 95);
      leader.ral = dice.between(40, 95);
      leader.kills = status == 10 ? dice.between(0, 2) : dice.between(0, 9);
      writer.setLeader(side, index, leader);
    }
  }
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
       {{{"Pz IVG", 1}, {"Pz IVG", 4}, {"Tiger I", 3}, {"StuG IIIG", 3}, {"SdKfz 251/1", 4},
         {"PzGren Sqd", 4}, {"MG42 Team", 2}, {"8cm Mortar", 2}, {"PaK 40", 2},
         {"15cm sFH 18", 1}},
        {"Kessler", "Albrecht", "Vogt", "Hartig", "Lenz", "Dorn", "Br\x81" "ckner", "Winkel",
         "Falk", "Seidl", "Mauer", "Roth", "Hagen", "Pohl", "Stamm", "Kranz", "Lindner",
         "Reuter", "Sommer", "Thiel", "Ulrich", "Wendt", "Zeller", "Brand", "Fuchs", "Gerlach"},
        {{'B', 3, 10}, {'C', 2, 9}, {'F', 0, 12}, {'F', 1, 12}, {'G', 1, 6}, {'J', 0, 13}}},
       {{{"T-34/76", 1}, {"T-34/76", 4}, {"T-34/76", 3}, {"SU-76M", 2}, {"Rifle Sqd", 4},
         {"Maxim MG", 1}, {"45mm ATG", 1}, {"76mm ZiS-3", 1}, {"122mm M-30", 1}},
        {"Orlov", "Belyaev", "Sokolov", "Morozov", "Volkov", "Lebedev", "Kozlov", "Novikov",
         "Sorokin", "Fedorov", "Egorov", "Titov", "Gusev", "Markov", "Nikitin", "Baranov",
         "Klimov", "Frolov"},
        {{'B', 1, 10}, {'B', 2, 10}, {'C', 0, 9}, {'D', 1, 10}, {'E', 2, 6}, {'E', 3, 7},
         {'I', 0, 8}}},
       1943},
      {2,
       "Hedgerows before Saint-L\x93",
       true,
       {{{"M4 Sherman 75", 1}, {"M4 Sherman 75", 4}, {"M10 GMC", 2}, {"Rifle Sqd", 4},
         {"BAR Team", 1}, {"M1919 MG", 1}, {"60mm Mortar", 2}, {"105mm M2A1", 1}},
        {"Kowalski", "Hendricks", "Duval", "Brennan", "Ortega", "McCall", "Fischer",
         "Lindqvist", "Moretti", "Haskins", "Yates", "Pruitt", "Caldwell", "Dawes", "Farrow",
         "Gilchrist"},
        {{'B', 2, 10}, {'D', 3, 6}, {'H', 0, 8}}},
       {{{"Pz IVH", 1}, {"Pz IVH", 3}, {"Panther A", 2}, {"Gren Sqd", 3}, {"MG42 Team", 1},
         {"PaK 40", 1}, {"Pz Schreck", 1}},
        {"Ritter", "Kuhn", "Weiss", "Horn", "Engel", "Lorenz", "Busch", "Arndt", "Kraus", "Voss",
         "Timm", "Graf"},
        {{'B', 1, 10}, {'C', 1, 9}, {'D', 2, 7}}},
       1944},
      {3,
       "Desert patrol south of Gazala",
       true,
       {{{"Crusader II", 1}, {"Crusader II", 3}, {"Grant", 3}, {"Daimler AC", 2},
         {"Rifle Sect", 3}, {"2pdr ATG", 1}, {"25pdr", 1}},
        {"Ashcroft", "Pembury", "Tolland", "Hargreaves", "Finch", "Whitcombe", "Rudd", "Bellamy",
         "Corrigan", "Dunmore", "Lacey", "Oakes", "Prescott", "Thorne"},
        {{'B', 0, 10}, {'E', 1, 12}, {'G', 0, 13}}},
       {{{"M13/40", 1}, {"M13/40", 4}, {"Semovente 75/18", 2}, {"Bersaglieri Sqd", 3},
         {"47/32 ATG", 1}, {"Breda MG", 1}},
        {"Rinaldi", "Esposito", "Ferraro", "Conti", "Marchetti", "Galli", "Bruno", "Villa",
         "Sartori", "Moretto", "Fabbri", "Orsini"},
        {{'B', 1, 10}, {'B', 3, 9}, {'D', 2, 7}, {'D', 1, 6}}},
       1942},
      {7,
       "Winter line at Ortona",
       true,
       {{{"Sherman V", 1}, {"Sherman V", 3}, {"Rifle Sect", 4}, {"Bren Carrier", 2},
         {"PIAT Team", 1}, {"3in Mortar", 1}},
        {"Tremblay", "Gagnon", "MacLeod", "Fraser", "Boucher", "Lindsay", "Pelletier", "Munro",
         "Gauthier", "Sinclair", "Roy", "Desjardins"},
        {{'B', 2, 10}, {'C', 3, 6}}},
       {{{"FJ Sqd", 1}, {"FJ Sqd", 3}, {"MG42 Team", 2}, {"8cm Mortar", 1}, {"PaK 38", 1},
         {"Sniper", 1}, {"StuG IIIG", 1}},
        {"Adler", "Bergmann", "Claasen", "Dietz", "Eckert", "Frey", "Gruber", "Henning", "Imhof",
         "Jost"},
        {{'G', 0, 9}, {'B', 2, 7}}},
       1943 * 7},
      {12, "Rhine crossing (save lost)", false, {}, {}, 0},
      {25,
       "Forest road ambush, Suomussalmi",
       true,
       {{{"Rifle Sqd", 1}, {"SMG Sqd", 3}, {"Ski Patrol", 3}, {"Maxim MG", 1},
         {"81mm Mortar", 1}, {"Sniper", 1}},
        {"Virtanen", "Korhonen", "Nieminen", "M\x84kinen", "Heikkinen", "Koskinen", "Laine",
         "Lehtonen", "Salo", "Rantanen"},
        {{'C', 2, 6}}},
       {{{"T-26", 1}, {"T-26", 2}, {"Rifle Sqd", 6}, {"DP LMG Team", 1}, {"45mm ATG", 1},
         {"BA-10", 1}},
        {"Antonov", "Borisov", "Gromov", "Demidov", "Yermakov", "Zotov", "Ivashin", "Kurbatov",
         "Larin", "Mukhin", "Nesterov", "Osipov"},
        {{'B', 0, 10}, {'B', 1, 9}, {'C', 0, 7}, {'C', 3, 7}, {'C', 4, 6}}},
       1939},
  };
}

test::SavedGameWriter savedGameOf(const DemoGame& game) {
  test::SavedGameWriter writer;
  Dice dice(game.seed);
  placeForce(writer, 1, game.side1, dice, game.slot == 1);
  placeForce(writer, 2, game.side2, dice, false);
  return writer;
}

std::map<std::string, std::optional<std::string>> demoSaveFiles() {
  std::map<std::string, std::optional<std::string>> files;
  for (const DemoGame& game : demoGames()) {
    std::string comment = game.title;
    if (comment.size() > 35) throw std::runtime_error("a demo title is longer than 35 bytes");
    comment.resize(200, '\0');  // one 200-byte record, the title ended by a byte 0
    files[slotStem(game.slot) + ".CMT"] = comment;
    files[slotStem(game.slot) + ".DAT"] =
        game.hasSavedGame ? std::optional(savedGameOf(game).bytes()) : std::nullopt;
  }
  return files;
}

void writeDemoSaves(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  for (const auto& [name, bytes] : demoSaveFiles()) {
    if (bytes)
      writeFile(folder / name, *bytes);
    else
      std::filesystem::remove(folder / name);
  }
}

}  // namespace km::demo
