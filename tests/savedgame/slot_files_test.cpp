// The names of a slot's files.
#include "savedgame/slot_files.h"

#include <gtest/gtest.h>

#include <string>

namespace km {
namespace {

TEST(ReportFileNames, LetterOfTheEditionAndSlotDigits) {
  struct Case {
    Edition edition;
    int slot;
    std::string force, roster;
  } cases[] = {
      {savedGameEdition(), 7, "frc_v7.txt", "ros_v7.txt"},
      {savedGameEdition(), 200, "frc_v200.txt", "ros_v200.txt"},
      {scenarioEdition(), 42, "frc_s42.txt", "ros_s42.txt"},
      {emailEdition(), 2, "frc_e2.txt", "ros_e2.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(forceReportName(c.edition, c.slot), c.force);
    EXPECT_EQ(rosterName(c.edition, c.slot), c.roster);
  }
}

}  // namespace
}  // namespace km
