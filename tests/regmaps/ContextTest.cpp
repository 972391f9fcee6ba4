/*
 * Exercises Context and ContextList. A Context built with a target, base, identifier, instance and
 * the FPGA's version pair turns register offsets into read and write instructions. It compares a
 * caller's version pair against the FPGA's, setting too-old and too-new flags and, when strict, an
 * error. It also finds child contexts by identifier and instance. ContextList holds the results
 * and grows its capacity by half.
 */
#include <gtest/gtest.h>

#include "errors/ApalStatus.h"
#include "qvifw/Context.h"
#include "qvifw/ContextList.h"

namespace {

TEST(Context, InstructionsAddBase) {
  qvifw::Context context(4, 0x8000, 502, 0, 1, 0);
  const qvifw::ReadInstruction r = context.makeReadInstruction(0x0B);
  EXPECT_EQ(r.targetId, 4);
  // The offset is added to the context's base: 0x8000 + 0x0B gives 0x800B, on target 4.
  EXPECT_EQ(r.address, 0x800Bu);
  const qvifw::WriteInstruction w = context.makeWriteInstruction(0x10, 0x1234);
  EXPECT_EQ(w.address, 0x8010u);
  EXPECT_EQ(w.value, 0x1234u);
}

TEST(Context, CheckCompatibility) {
  struct Case {
    uint16_t fpgaVersion, fpgaOldest, version, oldest;
    uint8_t strict;
    int32_t code;
    uint8_t tooOld, tooNew;
  };
  const Case cases[] = {
      {3, 1, 2, 1, 0, 0, 0, 0},
      {1, 0, 2, 2, 0, 0, 1, 0},  // FPGA older than the caller can drive
      {3, 2, 1, 0, 0, 0, 0, 1},  // caller older than the FPGA accepts
      {3, 2, 1, 0, 1, int32_t(0xBFFA8187), 0, 1},
      {1, 0, 2, 2, 1, int32_t(0xBFFA8186), 1, 0},
      {2, 3, 0, 0, 0, -52003, 0, 1},  // entry contradicts itself
      {2, 3, 0, 1, 1, -52005, 0, 1},  // the caller's own pair is checked first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fpgaVersion << "/" << c.fpgaOldest << " vs " << c.version << "/"
                                    << c.oldest << " strict " << int(c.strict));
    qvifw::Context context(0, 0, 1, 0, c.fpgaVersion, c.fpgaOldest);
    nQVAPALS100::tStatus status;
    uint8_t tooOld = 9, tooNew = 9;
    context.checkCompatibility(c.version, c.oldest, c.strict, &tooOld, &tooNew, status);
    EXPECT_EQ(status.code, c.code);
    EXPECT_EQ(tooOld, c.tooOld);
    EXPECT_EQ(tooNew, c.tooNew);
    if (c.code != 0) {
      EXPECT_STREQ(status.file, "qvifw/Context");
      EXPECT_EQ(status.line, 90);
    }
  }
}

TEST(Context, CheckCompatibilityNeedsBothFlagsUnlessStrict) {
  qvifw::Context context(0, 0, 1, 0, 1, 0);
  uint8_t flag = 9;
  nQVAPALS100::tStatus status;
  // Non-strict needs both flag pointers. With one missing it fails with -52005 and leaves the
  // given flag untouched at 9.
  context.checkCompatibility(0, 0, 0, &flag, nullptr, status);
  EXPECT_EQ(status.code, -52005);
  EXPECT_EQ(status.line, 90);
  EXPECT_EQ(flag, 9);
  nQVAPALS100::tStatus strict;
  context.checkCompatibility(0, 0, 1, nullptr, nullptr, strict);
  EXPECT_EQ(strict.code, 0);
}

TEST(Context, ChildLookup) {
  qvifw::Context parent(0, 0, 2000, 0, 1, 0);
  qvifw::Context a(0, 0, 505, 1, 1, 0), b(0, 0, 507, 0, 1, 0), c(0, 0, 505, 0, 1, 0);
  parent.adoptChildren(
      new qvifw::Context* [3] { &a, &b, &c }, 3);

  nQVAPALS100::tStatus status;
  // Matching uses identifier and instance: c, instance 0 of 505, is found, while a is instance 1.
  EXPECT_EQ(parent.findChild(505, 0, status), &c);
  EXPECT_EQ(status.code, 0);
  EXPECT_EQ(parent.findChild(507, 1, status), nullptr);  // only instance 0 exists
  EXPECT_EQ(status.code, int32_t(0xBFFA8185));
  EXPECT_STREQ(status.file, "qvifw/Context");
  EXPECT_EQ(status.line, 109);

  nQVAPALS100::tStatus ok;
  qvifw::ContextList list;
  list.append(&b, ok);
  // findChildren replaces the list's contents: b is gone, and the two 505 children follow in
  // adoption order.
  parent.findChildren(505, list, ok);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], &a);
  EXPECT_EQ(list[1], &c);
  // getChildren likewise replaces the list, here with all three children.
  parent.getChildren(list, ok);
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(ok.code, 0);
}

TEST(ContextList, GrowsByHalfAtLeastEight) {
  qvifw::Context context;
  qvifw::ContextList list;
  nQVAPALS100::tStatus status;
  uint64_t capacities[3] = {};
  for (int i = 0; i < 13; ++i) {
    list.append(&context, status);
    if (i == 0) capacities[0] = list.capacity();
    if (i == 8) capacities[1] = list.capacity();
    if (i == 12) capacities[2] = list.capacity();
  }
  // The first append allocates 8. The ninth grows it to 8 × 1.5 = 12, and the thirteenth to 12 ×
  // 1.5 = 18.
  EXPECT_EQ(capacities[0], 8u);
  EXPECT_EQ(capacities[1], 12u);
  EXPECT_EQ(capacities[2], 18u);
  EXPECT_EQ(list.size(), 13u);
}

}  // namespace
