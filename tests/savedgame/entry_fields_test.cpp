// The entry fields' tables: every row has what its kind reads.
#include "savedgame/entry_fields.h"

#include <gtest/gtest.h>

namespace km::test {
namespace {

TEST(EntryFields, EveryRowHasWhatItsKindReads) {
  EXPECT_TRUE(eachFieldReadable(unitFields));
  EXPECT_TRUE(eachFieldReadable(leaderFields));
}

}  // namespace
}  // namespace km::test
