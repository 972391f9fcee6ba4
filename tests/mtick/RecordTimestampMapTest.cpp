/*
 * Tests RecordTimestampMap, which stores one fraction entry per 32-bit record number, built as
 * {record, numerator, denominator, applied}. The tests check that insertion order does not matter,
 * that duplicates never overwrite, and how the applied flag is marked and cleared. A std::map
 * serves as the reference for long sequences of lookups. These matter because each lookup starts
 * its search just after the previous hit.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "qvsdo/mtick/RecordTimestampMap.h"

namespace {

TEST(RecordTimestampMap, FindsEntriesInsertedInAnyOrderAndNeverOverwritesOne) {
  qvsdo::RecordTimestampMap map;
  for (const uint32_t record : {7u, 2u, 90u, 0u, 4294967295u, 5u}) {
    // The numerator is record + 1 computed in 64 bits, so record 4294967295 gives 4294967296
    // without wrapping.
    EXPECT_TRUE(map.insertIfAbsent({record, record + 1ull, 3, false}));
  }
  // A second entry for record 90 is refused and the first one is kept, so the size stays at six.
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
  // A miss returns false and leaves both outputs as they were.
  EXPECT_FALSE(map.find(6, num, den));
  EXPECT_EQ(num, 11u);
  EXPECT_EQ(den, 12u);
}

TEST(RecordTimestampMap, MarksOnlyPresentRecordsApplied) {
  qvsdo::RecordTimestampMap map;
  // Marking a record that is not present returns false and adds no entry.
  EXPECT_FALSE(map.markApplied(3));
  EXPECT_FALSE(map.isApplied(3));
  map.insertIfAbsent({3, 375, 2, false});
  map.insertIfAbsent({4, 375, 2, false});
  EXPECT_TRUE(map.markApplied(3));
  EXPECT_TRUE(map.isApplied(3));
  EXPECT_FALSE(map.isApplied(4));
  // clear drops the entries together with their applied flags.
  map.clear();
  EXPECT_FALSE(map.isApplied(3));
  EXPECT_TRUE(map.empty());
}

// The entry after the last one found is tried first; every order of lookups and insertions must
// still find exactly the entries a plain map holds.
TEST(RecordTimestampMap, FindsTheSameEntriesInEveryOrderOfLookups) {
  struct Step {
    bool insert;
    uint32_t record;
  };
  // Builds lookups for each record in [from, to), without inserting anything.
  const auto ascending = [](uint32_t from, uint32_t to) {
    std::vector<Step> steps;
    for (uint32_t r = from; r < to; ++r) steps.push_back({false, r});
    return steps;
  };
  const auto join = [](std::vector<std::vector<Step>> parts) {
    std::vector<Step> steps;
    for (const auto& part : parts) steps.insert(steps.end(), part.begin(), part.end());
    return steps;
  };
  // The cases are an ascending sweep, a restart at a lower record, a descending run, an insert
  // between held records, inserts before and beyond the held range, and lookups that wrap from the
  // largest record to 0.
  const std::vector<std::vector<Step>> cases = {
      ascending(0, 12),
      join({ascending(3, 12), ascending(0, 5), {{false, 11}, {false, 0}, {false, 11}}}),
      {{false, 9}, {false, 8}, {false, 7}, {false, 2}, {false, 1}, {false, 0}, {false, 10}, {false, 11}},
      join({ascending(0, 4), {{true, 5}, {false, 4}, {false, 5}, {false, 6}}, ascending(6, 12)}),
      join({{{true, 3}, {true, 1}}, ascending(0, 5), {{true, 12}, {false, 11}, {false, 12}, {false, 13}}}),
      {{false, 4294967295u}, {false, 0}, {true, 4294967295u}, {false, 4294967295u}, {false, 0}},
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    qvsdo::RecordTimestampMap map;
    std::map<uint32_t, uint64_t> expected;
    // Every other record from 0 to 10 to begin with.
    for (uint32_t r = 0; r <= 10; r += 2) {
      map.insertIfAbsent({r, r * 10ull + 1, 1, false});
      // Each numerator is derived from its record, so a matching numerator proves the lookup
      // landed on the right entry and not on a neighbour.
      expected[r] = r * 10ull + 1;
    }
    for (const Step& step : cases[c]) {
      if (step.insert) {
        map.findOrInsert({step.record, step.record * 10ull + 1, 1, false});
        // emplace, like findOrInsert, keeps an existing key's value, so the reference map and the
        // map under test stay in step.
        expected.emplace(step.record, step.record * 10ull + 1);
        continue;
      }
      const qvsdo::RecordTimestampEntry* found = map.find(step.record);
      const auto want = expected.find(step.record);
      // ASSERT ends the case on a mismatch, before found could be dereferenced.
      ASSERT_EQ(found != nullptr, want != expected.end()) << "case " << c << ", record " << step.record;
      if (found == nullptr) continue;
      EXPECT_EQ(found->record, step.record) << "case " << c;
      EXPECT_EQ(found->numerator, want->second) << "case " << c;
    }
  }
}

TEST(RecordTimestampMap, FindOrInsertGivesTheKeptEntry) {
  qvsdo::RecordTimestampMap map;
  // findOrInsert returns a reference to the stored entry, so setting applied through it changes
  // the map.
  qvsdo::RecordTimestampEntry& first = map.findOrInsert({6, 375, 2, false});
  first.applied = true;
  // Different values for a record already present are ignored; the kept entry comes back with its
  // applied flag.
  const qvsdo::RecordTimestampEntry& again = map.findOrInsert({6, 1, 1, false});
  EXPECT_EQ(again.numerator, 375u);
  EXPECT_TRUE(again.applied);
  EXPECT_EQ(map.size(), 1u);
  EXPECT_EQ(map.findOrInsert({2, 7, 3, false}).numerator, 7u);
  EXPECT_EQ(map.find(6)->numerator, 375u);
  EXPECT_EQ(map.find(2)->denominator, 3u);
  EXPECT_EQ(map.find(4), nullptr);
}

}  // namespace
