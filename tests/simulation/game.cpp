/*
 * Plays a game that saves into its slots, one random plan at a time. planSave draws the kind of
 * save, its bytes and its pauses, and puts the writes on the timeline as steps, which draw nothing
 * more themselves. The steps of one save share a Save and run through step, which skips them once
 * one has failed and otherwise has the history look at the slot after each.
 */
#include "simulation/game.h"

#include <algorithm>
#include <vector>

#include "runtime/errors/runtime_error.h"
#include "savedgame/side_layout.h"
#include "savedgame/slot_files.h"
#include "support/saved_game_writer.h"

namespace km::sim {

namespace fs = std::filesystem;

// The steps of one planned save hold this together through a shared_ptr, so it outlives planSave
// and lasts as long as the timeline keeps one of them.
struct Game::Save {
  int slot = 0;
  fs::path savedGame, comment, staged;
  std::unique_ptr<OutputFile> open;  // the saved game, while the game holds it open across pauses
  bool givenUp = false;
};

namespace {

void writeWhole(FileSystem& disk, const fs::path& path, const std::string& bytes, bool flushed) {
  std::unique_ptr<OutputFile> file = disk.openFile(path, OutputMode::replace);
  file->write(bytes);
  if (flushed) file->flush();
  file->close();
}

}  // namespace

Game::Game(World& world, SlotHistory& history)
    : world_(world),
      history_(history),
      base_(test::SavedGameWriter()
                .setUnit(1, 1, {"Pz IVG", 1, 1, 0, 0, 65, 62})
                .setUnit(2, 1, {"T-34/85", 10, 21, 1, 10, 50, 70})
                .setLeader(1, 1, {"Weber", 4, 12, 0, 3, 0, 15, 77})
                .bytes()) {}

// Each save varies a fresh copy of base_. The mark overwrites the first bytes of a unit's name and
// leaves the length alone: with saves_ at 12, "V12" replaces three bytes.
std::string Game::newSavedGame() {
  ++saves_;
  std::string bytes = base_;
  const std::string mark = "V" + std::to_string(saves_);
  std::copy(mark.begin(), mark.end(), bytes.begin() + test::SavedGameWriter::unitNameOffset(1, 2));
  // Some saves longer than the fields the reports read.
  if (world_.chance(30))
    bytes += std::string(static_cast<size_t>(world_.between(1, 9000)), 'a' + saves_ % 26);
  return bytes;
}

// Counts with the same saves_ as newSavedGame, so the numbers skip: the first startWith gives the
// mark V1 and the title "Battle 2". Zero bytes pad the title to 200, here 8 characters and 192
// zeros.
std::string Game::newComment() {
  std::string title = "Battle " + std::to_string(++saves_);
  return title + std::string(200 - title.size(), '\0');
}

void Game::startWith(int slot) {
  world_.disk.write(world_.saves / savedGameFileName(world_.edition, slot), newSavedGame());
  world_.disk.write(world_.saves / commentFileName(world_.edition, slot), newComment());
  history_.look(world_, slot);
}

void Game::step(const std::shared_ptr<Save>& save, const std::function<void(Save&)>& action) {
  if (save->givenUp) return;
  try {
    action(*save);
  } catch (const RuntimeError& error) {
    save->givenUp = true;
    // Lets go of a file held open across pauses: the step that would have closed it is now
    // skipped.
    save->open.reset();
    shaky_.insert(save->slot);
    world_.note("game: slot " + std::to_string(save->slot) + ": " + error.what() + "; the save given up");
  }
  // Reached after a failure too, since the failed step may already have emptied the file or
  // written part of it.
  history_.look(world_, save->slot);
}

long long Game::planSave(Timeline& timeline, int slot, long long at) {
  auto save = std::make_shared<Save>();
  save->slot = slot;
  save->savedGame = world_.saves / savedGameFileName(world_.edition, slot);
  save->comment = world_.saves / commentFileName(world_.edition, slot);
  save->staged = world_.saves / (world_.chance(50) ? "x.tmp" : "SAVE.TMP");
  FileSystem& disk = world_.disk;
  World& world = world_;
  // A pause between two steps: mostly short, now and then longer than the
  // watch's quiet time (a game that stops to think half way).
  auto pause = [&](bool mayOutlastQuiet) {
    const bool longer = mayOutlastQuiet && world_.chance(15);
    // Drawn in milliseconds and given in the timeline's nanoseconds: 2100 becomes 2,100,000,000.
    return 1000000LL * (longer ? world_.between(2100, 6000) : world_.between(20, 1500));
  };
  // The actions run after planSave has returned, so they must copy the bytes and flags they use;
  // only the disk and the world, which are not locals of planSave, are captured by reference.
  auto plan = [&](long long when, std::function<void(Save&)> action) {
    timeline.at(when, [this, save, action = std::move(action)] { step(save, action); });
  };
  const bool flushes = world_.chance(30);
  // Up to 10 is a new title, 11 to 13 an emptied slot, 14 to 17 the same bytes, 18 to 21 a save
  // cut short, and anything above an ordinary save.
  const int kind = static_cast<int>(world_.between(1, 100));
  const std::string comment = newComment();
  if (kind <= 10) {  // a new title only
    plan(at, [&disk, comment, flushes](Save& s) { writeWhole(disk, s.comment, comment, flushes); });
    world_.note("game plans: slot " + std::to_string(slot) + ", a new title");
    return at;
  }
  if (kind <= 13) {  // the slot emptied: the player deleted the save
    plan(at, [&disk](Save& s) { disk.deleteFile(s.savedGame); });
    at += pause(false);
    plan(at, [&disk](Save& s) { disk.deleteFile(s.comment); });
    world_.note("game plans: slot " + std::to_string(slot) + " emptied");
    return at;
  }
  if (kind <= 17) {  // the same bytes again
    // Reads the slot when the step runs, not when it is planned, because other steps may change
    // the file in between. If there is nothing to read, nothing is written.
    plan(at, [&disk, &world, flushes](Save& s) {
      if (std::optional<std::string> bytes = world.disk.read(s.savedGame))
        writeWhole(disk, s.savedGame, *bytes, flushes);
    });
    world_.note("game plans: slot " + std::to_string(slot) + ", the same bytes again");
    return at;
  }
  std::string bytes = newSavedGame();
  if (kind <= 21)
    bytes.resize(static_cast<size_t>(world_.between(0, savedGameBytesNeeded - 1)));  // the game died
  const bool newTitle = world_.chance(70);
  const bool commentFirst = newTitle && world_.chance(15);
  if (commentFirst) {
    plan(at, [&disk, comment, flushes](Save& s) { writeWhole(disk, s.comment, comment, flushes); });
    at += pause(false);
  }
  const bool staged = world_.chance(25);
  if (staged) {  // written under another name and renamed into the slot
    plan(at, [&disk, bytes, flushes](Save& s) { writeWhole(disk, s.staged, bytes, flushes); });
    at += pause(false);
    plan(at, [&disk](Save& s) { disk.renameReplacing(s.staged, s.savedGame); });
  } else {  // in place, in pieces
    // The sorted cuts bound the pieces: 0, 40, 40 and 100 give pieces of 40, 0 and 60 bytes. Equal
    // cuts make an empty piece, which is still a step of its own.
    std::vector<size_t> cuts{0, bytes.size()};
    for (long long n = world_.between(0, 3); n > 0; --n)
      cuts.push_back(static_cast<size_t>(world_.between(0, static_cast<long long>(bytes.size()))));
    std::sort(cuts.begin(), cuts.end());
    const bool heldOpen = world_.chance(40);
    for (size_t piece = 0; piece + 1 < cuts.size(); ++piece) {
      const std::string part = bytes.substr(cuts[piece], cuts[piece + 1] - cuts[piece]);
      const bool first = piece == 0, last = piece + 2 == cuts.size();
      plan(at, [&disk, part, first, last, heldOpen, flushes](Save& s) {
        if (heldOpen) {
          if (first) s.open = disk.openFile(s.savedGame, OutputMode::replace);
          if (s.open) s.open->write(part);
          if (last && s.open) {
            if (flushes) s.open->flush();
            s.open->close();
            s.open.reset();
          }
          return;
        }
        // Only the first piece replaces the old saved game; the later ones must keep what the
        // earlier ones wrote.
        std::unique_ptr<OutputFile> file =
            disk.openFile(s.savedGame, first ? OutputMode::replace : OutputMode::keep);
        file->write(part);
        if (last && flushes) file->flush();
        file->close();
      });
      // No pause follows the last piece, so at stays the time of the last write when no comment
      // comes after it.
      if (!last) at += pause(true);
    }
  }
  if (newTitle && !commentFirst) {
    at += pause(false);
    plan(at, [&disk, comment, flushes](Save& s) { writeWhole(disk, s.comment, comment, flushes); });
  }
  // Both files written whole: nothing of an earlier failure is left.
  if (newTitle) plan(at, [this](Save& s) { shaky_.erase(s.slot); });
  world_.note("game plans: slot " + std::to_string(slot) + ", a save of " + std::to_string(bytes.size()) +
              " bytes" + (staged ? ", renamed into place" : "") + (newTitle ? ", a new title" : ""));
  return at;
}

}  // namespace km::sim
