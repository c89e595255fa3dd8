#include "support/restore_campaign.h"

#include <algorithm>
#include <sstream>

#include "outputs/formats/command_formats.h"
#include "journal/journal.h"
#include "journal/slot_recording.h"
#include "shell/options.h"
#include "shell/restore_command.h"
#include "support/campaign_battles.h"
#include "support/session_harness.h"

namespace km::test {

namespace {

const WallClock::time_point christmas = WallClock::from_time_t(1798194667);  // 2026-12-25 10:31:07 UTC

}  // namespace

RestoreCampaign::RestoreCampaign(TestFolder::Storage storage) : folder(storage), battles(campaignBattles()) {
  writeComment(folder, "SAVE007.CMT", "Ortona");
  for (int battle = 0; battle < 2; ++battle) {
    folder.write("SAVE007.DAT", battles[battle]);
    Journal journal(folder.files(), folder.path() / restoreJournalName);
    RecordingPass(folder.files(), folder.path(), savedGameEdition(), journal)
        .record(7, christmas + std::chrono::hours(24 * battle));
  }
  writeComment(folder, "SAVE008.CMT", "Ortona, later");
  folder.write("SAVE008.DAT", battles[3]);
}

std::vector<std::string> RestoreCampaign::snapshots() const { return folder.folders(restoreJournalName); }

std::string RestoreCampaign::kept(const std::string& snapshot, const std::string& file) const {
  return folder.read(restoreJournalName + "/" + snapshot + "/" + file);
}

namespace {

// The options of a command line, with --dir the folder unless it names one.
Options optionsOf(std::vector<std::string> line, const TestFolder& folder, std::string* error) {
  if (std::find(line.begin(), line.end(), "--dir") == line.end())
    line.insert(line.end(), {"--dir", folder.path().string()});
  ParsedOptions parsed = parseOptions(line, formatChoices());
  *error = parsed.error;
  return parsed.options;
}

}  // namespace

RestoreCampaign::Run RestoreCampaign::restore(const std::vector<std::string>& arguments) {
  std::vector<std::string> line = {"--restore"};
  line.insert(line.end(), arguments.begin(), arguments.end());
  std::string error;
  Options options = optionsOf(line, folder, &error);
  if (!error.empty()) return {2, "", error};
  std::ostringstream out, err;
  int status = runRestore(folder.files(), options, christmas + std::chrono::hours(24 * 7), out, err);
  return {status, out.str(), err.str()};
}

RestoreCampaign::Run RestoreCampaign::settle() {
  std::string error;
  Options options = optionsOf({"--record"}, folder, &error);
  std::ostringstream err;
  bool settled = settleStoppedRestore(folder.files(), options, err);
  return {settled ? 0 : 1, "", err.str()};
}

std::map<std::string, std::string> RestoreCampaign::slotFiles() const {
  std::map<std::string, std::string> files = folder.snapshot();
  files.erase(restoreJournalName);
  return files;
}

}  // namespace km::test
