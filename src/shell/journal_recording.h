// --record and --watch: every saved game of the folder kept in the campaign
// journal as the game writes it, once for each distinct content.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>

#include "runtime/text/clock_text.h"
#include "runtime/files/file_system.h"
#include "runtime/files/folder_watch.h"
#include "savedgame/edition.h"

namespace km {

struct RecordingPlace {
  FileSystem& disk;  // the save folder is read through it, never written; the journal read and written
  std::filesystem::path folder;
  Edition edition;
  std::filesystem::path journal;
  std::function<WallClock::time_point()> now;  // the time a snapshot is recorded at
};

// For every slot the catalogue lists whose saved game exists, a snapshot of
// its saved game and comment file when the journal has none of that slot
// yet or the newest differs in a byte: "SAVE007.DAT recorded as
// 20261225T103107Z_SAVE007" on out for each, then how many were made and
// how many slots were unchanged. A saved game cut short, one that changed
// while it was read, a file that cannot be read, or a pipe, device or
// folder in a slot file's place is not recorded (a line on err). A listing
// of the save folder or the journal that fails records nothing of the run. An end request that comes
// meanwhile ends the run after the snapshot in hand, the summary saying how many slots were not looked at
// (the caller then ends as the request says). Returns 0, or 1 when a slot
// could not be read or recorded.
int runRecord(const RecordingPlace& place, EndRequests& ends, std::ostream& out, std::ostream& err);

// The watch's times: how long a slot's files must be quiet before it is
// recorded, the longest wait between tries of a slot whose recording
// failed, and the clock both are measured on (tests give their own).
struct WatchTiming {
  std::chrono::milliseconds quiet{2000};
  std::chrono::milliseconds longestRetry{60000};
  std::function<std::chrono::steady_clock::time_point()> now = [] {
    return std::chrono::steady_clock::now();
  };
};

// How a --watch ended: its status, and whether an end request stopped it
// during its first pass.
struct WatchEnd {
  int status = 0;
  bool cutShort = false;
};

// Checks that the journal can be written (1, with a message, when not),
// then runRecord, then each slot again whenever its saved game and comment
// file have been quiet for timing.quiet after a change, and their bytes are
// new; each snapshot's line begins with the local time. A wake that cannot
// name what changed (an overflow) makes every slot due. A slot whose
// recording failed stays pending: tried again after the quiet time, then
// at doubling waits up to timing.longestRetry, said when it is recorded.
// Ends on an end request, after the snapshot in hand, with 0, or 1 when a
// save was left unrecorded; with 1 when the folder goes. An end request
// before the first pass has looked at every slot ends it as --record ends,
// cut short, and the caller ends as the request says: the user stopped it
// before it did what it was started for.
WatchEnd runWatch(const RecordingPlace& place, FolderWatch& watch, std::ostream& out, std::ostream& err,
                  const WatchTiming& timing = {});

}  // namespace km
