/*
 * Tests ADS54J40MemoryAccessor on a BoardRig. Each read or write names a page kind, and the
 * accessor sends that kind's page selection before the register access on block 504. pagedWrite
 * and pagedRead from ConverterPages.h build the expected traffic for each kind. Bus failures are
 * reported through the tStatus argument, while unknown kinds are thrown.
 */
#include <gtest/gtest.h>

#include "ConverterPages.h"
#include "errors/ApalStatus.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "qvmoonriseconfig/ADS54J40/ADS54J40MemoryAccessor.h"

namespace {

using namespace board_test;
using qvmoonriseconfig::ADS54J40MemoryAccessor;

struct Access : BoardRig, testing::Test {
  ADS54J40MemoryAccessor accessor{bus, lowLevel()};
  nQVAPALS100::tStatus status;
};

TEST_F(Access, EveryKindSendsItsSelectionInEitherDirection) {
  for (uint32_t kind = 0; kind < 13; ++kind) {
    SCOPED_TRACE(kind);
    BoardRig rig;
    ADS54J40MemoryAccessor fresh(rig.bus, rig.lowLevel());
    nQVAPALS100::tStatus s;
    fresh.write(kind, 0x3C, 0xA5, s);
    EXPECT_EQ(rig.traffic(), pagedWrite(kind, 0x3C, 0xA5));
    // Kinds whose kReadPages entry is null are checked for writes only.
    if (kReadPages[kind] == nullptr) continue;

    BoardRig readRig;
    ADS54J40MemoryAccessor reader(readRig.bus, readRig.lowLevel());
    readRig.reg(504, 0x3C) = 0x15A;
    // The register holds 0x15A, but the read returns 0x5A, keeping only the low eight bits.
    EXPECT_EQ(reader.read(kind, 0x3C, s), 0x5A);
    EXPECT_EQ(readRig.traffic(), pagedRead(kind, 0x3C));
    EXPECT_EQ(s.code, 0);
  }
}

TEST_F(Access, OnePageMemoryServesBothDirections) {
  accessor.write(3, 0x10, 1, status);
  accessor.write(3, 0x11, 2, status);
  accessor.read(3, 0x12, status);
  accessor.write(1, 0x13, 3, status);
  accessor.write(0, 0x14, 4, status);
  accessor.write(0, 0x15, 5, status);
  // The false form is used for every access whose kind matches the one before it, including the
  // kind 3 read after the kind 3 writes.
  Events expected = pagedWrite(3, 0x10, 1);
  expected += pagedWrite(3, 0x11, 2, false);
  expected += pagedRead(3, 0x12, false);
  expected += pagedWrite(1, 0x13, 3);
  expected += pagedWrite(0, 0x14, 4);
  expected += pagedWrite(0, 0x15, 5, false);
  EXPECT_EQ(traffic(), expected);
  EXPECT_EQ(status.code, 0);
  EXPECT_EQ(accessor.selectedPageKind(), 0u);
}

TEST_F(Access, UnknownPageKindsAreRefusedWithoutTraffic) {
  const std::pair<bool, uint32_t> refused[] = {{false, 0},  {false, 5}, {false, 10},
                                               {false, 13}, {true, 13}, {true, 255}};
  for (const auto& [isWrite, kind] : refused) {
    // The bindings are copied in by init-capture, because a C++17 lambda cannot capture structured
    // bindings directly.
    const auto e = qvtest::raised([&, isWrite = isWrite, kind = kind] {
      if (isWrite) {
        accessor.write(kind, 0, 0, status);
      } else {
        accessor.read(kind, 0, status);
      }
    });
    EXPECT_EQ(e.code, qvmxl::kErrorSoftwareFault) << kind;
    EXPECT_EQ(e.constant, "qvmxl::kErrorSoftwareFault");
    EXPECT_EQ(e.file, "qvmoonriseconfig/ADS54J40/ADS54J40MemoryAccessor");
    EXPECT_EQ(e.line, isWrite ? 272 : 406);
    EXPECT_EQ(e.orderedData, R"([{"type":"comment","comment":"Invalid page selector"}])");
  }
  // Refusals throw before any traffic and leave the status code at 0.
  EXPECT_TRUE(traffic().empty());
  EXPECT_EQ(status.code, 0);
}

TEST_F(Access, AFailedSelectionIsRepeatedInFull) {
  accessor.write(6, 0x10, 1, status);
  clear();
  failAccess(504, 0x04);  // the bank register of the next selection
  accessor.write(7, 0x11, 2, status);
  // The fault is stored in the status rather than thrown. Because the selection of kind 7 never
  // finished, kind 6 stays selected.
  EXPECT_EQ(status.code, kBusFault);
  EXPECT_EQ(traffic(),
            (Events{write(510, 0, 4), write(504, 3, 0), write(504, 4, 0x6A)}));  // the rest skipped
  EXPECT_EQ(accessor.selectedPageKind(), 6u);

  // A status that already failed sends nothing at all.
  clear();
  accessor.read(7, 0x11, status);
  EXPECT_TRUE(traffic().empty());

  bus.fault = nullptr;
  nQVAPALS100::tStatus retry;
  // With a fresh status, kind 7's whole selection is sent again from its first write.
  accessor.write(7, 0x11, 2, retry);
  EXPECT_EQ(traffic(), pagedWrite(7, 0x11, 2));
  EXPECT_EQ(accessor.selectedPageKind(), 7u);

  // A failed read keeps the page as well.
  clear();
  failAccess(504, 0x30, false);
  nQVAPALS100::tStatus failedRead;
  // The failed read returns 0 and stores the fault in the status. Kind 7 stays selected, since its
  // selection was already sent by the earlier write.
  EXPECT_EQ(accessor.read(7, 0x30, failedRead), 0);
  EXPECT_EQ(failedRead.code, kBusFault);
  EXPECT_EQ(accessor.selectedPageKind(), 7u);
}

}  // namespace
