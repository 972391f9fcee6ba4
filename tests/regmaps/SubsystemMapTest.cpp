/*
 * Tests SubsystemMap building a context tree from the descriptor table served by a fake register
 * space. It waits for a ready flag, reads records in any target order and sorts the contexts by
 * target. Each entry claims the given number of following contexts, and the root adopts every
 * unclaimed one. It writes 0 back to the ready flag at target 0, address 3. Faulty headers,
 * formats, counts and subtrees leave an empty map and a specific code; lookups of unknown indices
 * or contexts fail with -52005.
 */
#include <gtest/gtest.h>

#include "FakeClock.h"
#include "FakeRegisterSpace.h"
#include "errors/ApalStatus.h"
#include "qvifw/Context.h"
#include "qvifw/ContextList.h"
#include "qvifw/SubsystemMap.h"

namespace {

using qvtest::DescriptorEntry;
using qvtest::DescriptorRecord;
using qvtest::DescriptorTable;
using qvtest::FakeRegisterSpace;

// Sorted by target the contexts are 1, 2000, 500, 2001, 2002. The board 2000 (base 0x1000) claims
// the next two, 500 and 2001, so the root adopts 2000 and 2002.
DescriptorTable boardTable() {
  DescriptorTable table;
  // Record of target 3 read first: the contexts still come out ordered by target.
  table.records.push_back({3, {{2002, 1, 0, 0, 0, 0x300}}});
  table.records.push_back({0, {{1, 1, 0, 0, 0, 0}, {2000, 5, 1, 0, 2, 0x1000}, {500, 1, 0, 0, 0, 0x2000}}});
  table.records.push_back({1, {{2001, 1, 0, 0, 0, 0x100}}});
  return table;
}

// The table is served before the map is built, and status holds the construction result that the
// tests then check.
struct Built {
  FakeRegisterSpace bus;
  nQVAPALS100::tStatus status;
  std::unique_ptr<qvifw::SubsystemMap> map;
  explicit Built(DescriptorTable table) {
    bus.serve(std::move(table));
    map = std::make_unique<qvifw::SubsystemMap>(bus, status);
  }
  // Lookups share the builder's status, so a failed lookup shows up in status.
  qvifw::ContextInterface* context(uint32_t i) { return map->getContext(i, status); }
};

TEST(SubsystemMap, BuildsTreeOrderedByTargetAndRootAdoptsUnclaimedEntries) {
  Built b(boardTable());
  ASSERT_EQ(b.status.code, 0);
  ASSERT_EQ(b.map->count(), 5u);
  const uint16_t expectedIds[] = {1, 2000, 500, 2001, 2002};
  const uint8_t expectedTargets[] = {0, 0, 0, 1, 3};
  for (uint32_t i = 0; i < 5; ++i) {
    uint8_t target = 0xFF;
    b.context(i)->getTargetAndBase(&target, nullptr, b.status);
    EXPECT_EQ(b.context(i)->getIdentity().subsystemId, expectedIds[i]);
    EXPECT_EQ(target, expectedTargets[i]);
  }
  // Board (2000) claims 500 and 2001; the root adopts the board and 2002.
  qvifw::ContextList children;
  b.context(0)->getChildren(children, b.status);
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0], b.context(1));
  EXPECT_EQ(children[1], b.context(4));
  qvifw::ContextInterface* board = b.context(0)->findChild(2000, 0, b.status);
  ASSERT_EQ(board, b.context(1));
  EXPECT_EQ(board->findChild(2001, 0, b.status), b.context(3));
  EXPECT_EQ(b.map->indexOf(board, b.status), 1u);
  // The address is the board's base plus the offset: 0x1000 + 7 = 0x1007.
  const qvifw::WriteInstruction w = board->makeWriteInstruction(7, 9);
  EXPECT_EQ(w.address, 0x1007u);
  EXPECT_EQ(b.status.code, 0);

  // The table is handed back with a final write of 0 to the ready flag.
  ASSERT_FALSE(b.bus.writes().empty());
  EXPECT_EQ(b.bus.writes().back(), (FakeRegisterSpace::Access{true, 0, 3, 0, 1, 1000}));
}

TEST(SubsystemMap, SingleEntryIsRootWithoutChildren) {
  DescriptorTable table;
  table.records.push_back({0, {{1}}});
  Built b(table);
  ASSERT_EQ(b.status.code, 0);
  ASSERT_EQ(b.map->count(), 1u);
  qvifw::ContextList children;
  b.context(0)->getChildren(children, b.status);
  EXPECT_EQ(children.size(), 0u);
}

// Each case alters one part of the board table; the map must fail with the listed code and build
// nothing. The format word is split into its low and high 32-bit halves.
TEST(SubsystemMap, TableFaults) {
  struct Case {
    const char* name;
    std::function<void(DescriptorTable&)> change;
    int32_t code;
  };
  const Case cases[] = {
      {"bad signature", [](DescriptorTable& t) { t.signature = 0x6EA05; }, int32_t(0xBFFA8183)},
      {"format 1", [](DescriptorTable& t) { t.formatWord = 1; }, int32_t(0xBFFA818B)},
      {"format needs newer reader", [](DescriptorTable& t) { t.formatWord = 4 | (3ull << 32); },
       int32_t(0xBFFA818C)},
      {"format pair inconsistent", [](DescriptorTable& t) { t.formatWord = 2 | (3ull << 32); }, -52018},
      {"no records", [](DescriptorTable& t) { t.recordCount = 0; }, -52003},
      {"256 records", [](DescriptorTable& t) { t.recordCount = 256; }, -52003},
      {"no entries at all",
       [](DescriptorTable& t) {
         t.records = {{0, {}}};
       },
       -52003},
      {"child counts reach entry count",
       [](DescriptorTable& t) {
         t.records = {{0, {{1, 1, 0, 0, 1}, {2, 1, 0, 0, 1}}}};
       },
       -52003},
      {"subtree runs past the end",
       [](DescriptorTable& t) {
         // Entry 3 claims two children but only entry 4 follows it.
         t.records = {{0, {{1}, {2}, {3, 1, 0, 0, 2}, {4}}}};
       },
       -52003},
      {"65,536 entries over two records",
       [](DescriptorTable& t) {
         // One entry plus 65,535 claimed in the second record makes 65,536 entries.
         t.records = {{0, {{1}}}, {1, {{2}}, 65535}};
       },
       -52003},
      {"entry count from the device beyond any index",
       [](DescriptorTable& t) {
         t.records = {{0, {{1}}, uint64_t{1} << 40}};
       },
       -52003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DescriptorTable table = boardTable();
    c.change(table);
    Built b(table);
    EXPECT_EQ(b.status.code, c.code);
    EXPECT_EQ(b.map->count(), 0u);
  }
}

TEST(SubsystemMap, FormatPairWithinRangeIsAccepted) {
  DescriptorTable table = boardTable();
  // Low half 3 with high half 1 lies within the range the reader accepts.
  table.formatWord = 3 | (1ull << 32);
  Built b(table);
  EXPECT_EQ(b.status.code, 0);
}

TEST(SubsystemMap, RootAdoptionBeyondEightBitsIsRefused) {
  DescriptorTable table;
  // 257 childless entries make the root adopt 256 children, one more than eight bits can count.
  table.records.push_back({0, std::vector<DescriptorEntry>(257, DescriptorEntry{7})});
  Built b(table);
  EXPECT_EQ(b.status.code, -52003);
  EXPECT_EQ(b.map->count(), 0u);
}

// readyAfterPolls 3 means three not-ready polls and one ready poll, four in all. Never ready must
// fail after 5,000 to 5,100 ms on the fake clock.
TEST(SubsystemMap, WaitsForReadyFlagUpToFiveSeconds) {
  qvtest::FakeClock clock;
  DescriptorTable table = boardTable();
  table.readyAfterPolls = 3;
  {
    Built b(table);
    EXPECT_EQ(b.status.code, 0);
    EXPECT_EQ(b.bus.readyPolls(), 4u);
  }
  table.readyAfterPolls = -1;
  const uint64_t start = clock.nowNs();
  Built b(table);
  EXPECT_EQ(b.status.code, int32_t(0xBFFA8184));
  EXPECT_GE(clock.nowNs() - start, 5000ull * 1000000ull);
  EXPECT_LT(clock.nowNs() - start, 5100ull * 1000000ull);
  EXPECT_EQ(b.map->count(), 0u);
}

TEST(SubsystemMap, FinalReadyWriteGoesThroughScratchStatus) {
  // A failing entry read leaves its error; the ready flag is still written back.
  FakeRegisterSpace bus;
  bus.serve(boardTable());
  // Only the read at address 13 fails; its -7 stays in the status and the map stays empty, yet the
  // last access is still the ready-flag write.
  bus.fault = [](const FakeRegisterSpace::Access& a) { return !a.write && a.address == 13 ? -7 : 0; };
  nQVAPALS100::tStatus status;
  qvifw::SubsystemMap map(bus, status);
  EXPECT_EQ(status.code, -7);
  EXPECT_EQ(map.count(), 0u);
  EXPECT_EQ(bus.trace.back(), (FakeRegisterSpace::Access{true, 0, 3, 0, 1, 1000}));
}

TEST(SubsystemMap, LookupFailures) {
  Built b(boardTable());
  ASSERT_EQ(b.status.code, 0);
  nQVAPALS100::tStatus status;
  // The map has five contexts, so index 5 is out of range; a context the map did not build, or
  // null, has no index.
  EXPECT_EQ(b.map->getContext(5, status), nullptr);
  EXPECT_EQ(status.code, -52005);
  nQVAPALS100::tStatus status2;
  qvifw::Context stranger;
  EXPECT_EQ(b.map->indexOf(&stranger, status2), 0u);
  EXPECT_EQ(status2.code, -52005);
  nQVAPALS100::tStatus status3;
  EXPECT_EQ(b.map->indexOf(nullptr, status3), 0u);
  EXPECT_EQ(status3.code, -52005);
}

}  // namespace
