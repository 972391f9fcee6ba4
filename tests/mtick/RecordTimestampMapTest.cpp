#include <gtest/gtest.h>

#include "qvsdo/mtick/RecordTimestampMap.h"

namespace {

TEST(RecordTimestampMap, FindsEntriesInsertedInAnyOrderAndNeverOverwritesOne) {
  qvsdo::RecordTimestampMap map;
  for (const uint32_t record : {7u, 2u, 90u, 0u, 4294967295u, 5u}) {
    EXPECT_TRUE(map.insertIfAbsent({record, record + 1ull, 3, false}));
  }
  EXPECT_FALSE(map.insertIfAbsent({90, 1, 1, true}));
  EXPECT_EQ(map.size(), 6u);
  for (const uint32_t record : {0u, 2u, 5u, 7u, 90u, 4294967295u}) {
    uint64_t num = 0, den = 0;
    ASSERT_TRUE(map.find(record, num, den)) << record;
    EXPECT_EQ(num, record + 1ull);
    EXPECT_EQ(den, 3u);
    EXPECT_FALSE(map.isApplied(record));
  }
  uint64_t num = 11, den = 12;
  EXPECT_FALSE(map.find(6, num, den));
  EXPECT_EQ(num, 11u);
  EXPECT_EQ(den, 12u);
}

TEST(RecordTimestampMap, MarksOnlyPresentRecordsApplied) {
  qvsdo::RecordTimestampMap map;
  EXPECT_FALSE(map.markApplied(3));
  EXPECT_FALSE(map.isApplied(3));
  map.insertIfAbsent({3, 375, 2, false});
  map.insertIfAbsent({4, 375, 2, false});
  EXPECT_TRUE(map.markApplied(3));
  EXPECT_TRUE(map.isApplied(3));
  EXPECT_FALSE(map.isApplied(4));
  map.clear();
  EXPECT_FALSE(map.isApplied(3));
  EXPECT_TRUE(map.empty());
}

}  // namespace
