// The force report and roster as data: one slot's listed entries as JSON
// and as two CSV files (RFC 4180), with the texts in UTF-8, every byte as
// its code page 437 character, and the numbers the bytes as read.
#pragma once

#include <ostream>
#include <string>

#include "savedgame/listed_entries.h"
#include "savedgame/edition.h"

namespace km {

// One slot as the data formats carry it.
struct SlotData {
  int slot = 0;
  std::string title;  // the catalogue's title bytes
  std::string file;   // the saved game's name as found in the folder
  ListedEntries sides;
};

// {"slot": 7, "title": ..., "file": ..., "sides": [{"side": 1, "units": [...],
// "leaders": [...]}, {"side": 2, ...}]} on one line.
std::string slotReportJson(const SlotData& data);
// {"slot": 7, "title": ...} on one line.
std::string slotListingJson(int slot, const std::string& title);

// The JSON document {"edition": ..., "slots": [...]} written to out slot by
// slot, one slot a line, so that only one slot is held at a time and a slot
// that cannot be read is simply never added.
class JsonSlotList {
 public:
  JsonSlotList(std::ostream& out, const Edition& edition);
  // One slot's object, as slotReportJson or slotListingJson give it.
  void add(const std::string& slotJson);
  // Closes the list and the document.
  void finish();

 private:
  std::ostream& out_;
  bool empty_ = true;
};

// The units file: header side,index,id,name,experience,morale,damage,status,
// status_text, then side 1's rows and side 2's; lines end with CR LF.
std::string unitsCsv(const SlotData& data);
// The leaders file: side,index,name,rank,rank_text,inf,art,amr,ral,kills.
std::string leadersCsv(const SlotData& data);

}  // namespace km
