// A save folder with a journal, for the restore's tests: slot 7 recorded at
// battles 1 and 2 (snapshots 20261225T103107Z_SAVE007 and
// 20261226T103107Z_SAVE007) and holding battle 2; slot 8 holding battle 4,
// not recorded. In memory, unless the test is about the disk itself.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace km::test {

struct RestoreCampaign {
  explicit RestoreCampaign(TestFolder::Storage storage = TestFolder::Storage::memory);

  TestFolder folder;
  std::vector<std::string> battles;  // campaignBattles()

  // The journal's folder names, sorted, and a file a snapshot keeps.
  std::vector<std::string> snapshots() const;
  std::string kept(const std::string& snapshot, const std::string& file) const;

  // --restore with these arguments (and --dir the folder) at a week after
  // the first snapshot.
  struct Run {
    int status;
    std::string out, err;
  };
  Run restore(const std::vector<std::string>& arguments);
  // What a later command does first: a restore stopped part way settled
  // (status 1 when it stays as it is); its lines on err.
  Run settle();
  // The save folder's files but the journal, by name.
  std::map<std::string, std::string> slotFiles() const;
};

inline const std::string restoreJournalName = "kestrelmark-journal";

}  // namespace km::test
