// The FPGA blocks under the GroupB DSP subsystem: equalization filter, digital correction and
// interleaving offset correction.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "FakeRegisterSpace.h"
#include "FixedPoint/FXP.h"
#include "errors/ApalStatus.h"
#include "moonriseRegMaps/DigitalCorrectionRegMap.h"
#include "moonriseRegMaps/EqualizationFilterRegMap.h"
#include "moonriseRegMaps/InterleavingOffsetCorrectionRegMap.h"
#include "qvifw/Context.h"
#include "qvifw/RegisterTarget.h"

namespace {

using namespace moonriseRegMaps;
using qvtest::FakeRegisterSpace;
using Access = FakeRegisterSpace::Access;

constexpr uint8_t kTarget = 6;
constexpr uint64_t kBase = 0x300;

// written gives the Access the fake bus should record for one write at a map-relative address.
struct Rig : testing::Test {
  FakeRegisterSpace bus;
  qvifw::Context context{kTarget, kBase, 550, 0, 1, 0};
  qvifw::RegisterTarget target{&bus, &context, 1, 1};
  nQVAPALS100::tStatus status;

  Access written(uint64_t address, uint64_t value) const {
    return {true, kTarget, kBase + address, value, 1, 1000};
  }
  // Each identifier goes through one operation with its own status. Every one must be refused with
  // -52005 under the given file name, and the bus must see no access.
  void expectRefused(arm::DynamicAccessInterfaceBase<nQVAPALS100::tStatus>& map, const char* file,
                     std::initializer_list<uint32_t> get, std::initializer_list<uint32_t> set,
                     std::initializer_list<uint32_t> refresh, std::initializer_list<uint32_t> commit) {
    const size_t traffic = bus.trace.size();
    auto check = [&](const nQVAPALS100::tStatus& s, uint32_t id) {
      EXPECT_EQ(s.code, -52005) << std::hex << id;
      EXPECT_STREQ(s.file, file);
    };
    uint64_t value = 0;
    for (uint32_t id : get) {
      nQVAPALS100::tStatus s;
      map.getField(id, &value, s);
      check(s, id);
    }
    for (uint32_t id : set) {
      nQVAPALS100::tStatus s;
      map.setField(id, 1, s);
      check(s, id);
    }
    for (uint32_t id : refresh) {
      nQVAPALS100::tStatus s;
      map.refreshField(id, &value, s);
      check(s, id);
    }
    for (uint32_t id : commit) {
      nQVAPALS100::tStatus s;
      map.commitRegister(id, 1, s);
      check(s, id);
    }
    EXPECT_EQ(bus.trace.size(), traffic);
  }
};

// Quantizes x to the given FXP type and returns the stored integer, sign bits included, so each
// map must cut it to its field.
uint64_t fixedPoint(double x, uint32_t typeWord) {
  FXP::Stored stored;
  double quantized = 0;
  FXP::quantizeDouble(x, typeWord, stored, quantized);
  return static_cast<uint64_t>(stored.integer);
}

using Equalization = Rig;
using DigitalCorrection = Rig;
using InterleavingCorrection = Rig;
using FixedPointWords = Rig;

TEST_F(Equalization, DataPortIsWrittenAtOnceAndNeverByCommits) {
  tEqualizationFilterRegMapWithOffset<0> map(&target);
  // commitAll writes registers 1, 3 and 4 but not the port at 2, which no commit reaches even when
  // forced. Through the field 0x7FFFF keeps 18 bits, 0x3FFFF; the whole form sends 0x7FFFF.
  map.commitAll(0, status);
  map.commitRegister(0x00000002, 0, status);
  map.commitRegister(0x80000002, 1, status);
  map.setFieldAndCommit(0x00000002, 0x7FFFF, 0, status);
  map.setFieldAndCommit(0x80000002, 0x7FFFF, 0, status);
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(bus.writes(), (std::vector<Access>{written(1, 0), written(3, 0), written(4, 0),
                                               written(2, 0x3FFFF), written(2, 0x7FFFF)}));
  // The port cannot be read, set without commit, refreshed or committed. Register 0 refuses get
  // and every commit form.
  expectRefused(map, "moonriseRegMaps/EqualizationFilterRegMap", {0x00000002, 0x80000002, 0x00000000},
                {0x00000002, 0x40000000}, {0x00000002, 0x80000002}, {0x40000000, 0xC0000000, 0x80000000});
}

TEST_F(Equalization, CoefficientWordsGoOutInLoadOrder) {
  tEqualizationFilterRegMapWithOffset<0> map(&target);
  std::array<uint64_t, 16> words{};
  for (uint64_t i = 0; i < words.size(); ++i) words[i] = 0xFFFC0000 | i;  // bits above 17 are dropped
  map.writeCoefficientWords(words, status);
  ASSERT_EQ(status.code, 0);
  std::vector<Access> expected;
  // Four groups of four, each starting one lower and stepping down by 4: 15, 11, 7, 3, then 14,
  // 10, 6, 2, down to 0.
  for (uint64_t i : {15, 11, 7, 3, 14, 10, 6, 2, 13, 9, 5, 1, 12, 8, 4, 0}) expected.push_back(written(2, i));
  EXPECT_EQ(bus.writes(), expected);

  // The first failure ends the load.
  bus.trace.clear();
  int writes = 0;
  // The failing third write is itself recorded, so the bus holds three.
  bus.fault = [&writes](const Access&) { return ++writes == 3 ? -52007 : 0; };
  map.writeCoefficientWords(words, status);
  EXPECT_EQ(status.code, -52007);
  EXPECT_EQ(bus.writes().size(), 3u);
}

TEST_F(DigitalCorrection, ImmediateRegistersAreWrittenAndReadStraightThrough) {
  tDigitalCorrectionRegMapWithOffset<0> map(&target);
  // commitAll sends only register 1. The immediate registers go out only on setFieldAndCommit.
  map.commitAll(0, status);
  map.setFieldAndCommit(0x00000001, 1, 0, status);
  map.setFieldAndCommit(0x00000002, 0x12345, 0, status);       // 16-bit gain word
  map.setFieldAndCommit(0x00000003, 0x1234567890, 0, status);  // 32-bit offset register
  map.setFieldAndCommit(0x00000004, 6, 0, status);             // enable from the truth of the value
  map.setFieldAndCommit(0x80000004, 0x1FF, 0, status);
  map.commitRegister(0x00000003, 1, status);  // immediate: nothing to send
  ASSERT_EQ(status.code, 0);
  // Each write is cut to its width. 0x12345 becomes 0x2345 and 0x1234567890 becomes 0x34567890. 6
  // sets the enable bit to 1, and 0x1FF becomes 0xFF.
  EXPECT_EQ(bus.writes(), (std::vector<Access>{written(1, 0), written(1, 1), written(2, 0x2345),
                                               written(3, 0x34567890), written(4, 1), written(4, 0xFF)}));

  bus.at(kTarget, kBase + 2) = 0xABCDEF;
  bus.at(kTarget, kBase + 3) = 0x1122334455;
  bus.at(kTarget, kBase + 5) = 0x103;
  uint64_t gain = 0, offset = 0, mask = 0;
  // Reads are cut the same way: 0xABCDEF gives 0xCDEF and 0x1122334455 gives 0x22334455. 0x103
  // leaves 0x03 in register 5's shadow.
  map.refreshField(0x00000002, &gain, status);
  map.refreshField(0x80000003, &offset, status);
  map.refreshRegister(0x40000005, status);
  map.getField(0xC0000005, &mask, status);
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(gain, 0xCDEFu);
  EXPECT_EQ(offset, 0x22334455u);
  EXPECT_EQ(mask, 0x03u);
  // On immediate registers getField and plain setField are refused. Register 2 takes refreshField
  // but, below, not refreshRegister.
  expectRefused(map, "moonriseRegMaps/DigitalCorrectionRegMap", {0x00000002, 0x00000003, 0x80000004},
                {0x00000002, 0x40000005}, {0x00000006}, {0x40000005, 0xC0000000});
  nQVAPALS100::tStatus s;
  map.refreshRegister(0x00000002, s);
  EXPECT_EQ(s.code, -52005);
}

TEST_F(InterleavingCorrection, LoadStrobeAndWideCorrectionFields) {
  tInterleavingOffsetCorrectionRegMapWithOffset<0> map(&target);
  map.commitAll(0, status);
  ASSERT_EQ(status.code, 0);
  // A fresh commitAll sends all six registers with 0.
  EXPECT_EQ(bus.writes(), (std::vector<Access>{written(1, 0), written(2, 0), written(3, 0), written(4, 0),
                                               written(5, 0), written(6, 0)}));
  bus.trace.clear();

  map.setField(0x80000004, 0x1234, status);
  // 0x3FFFF lands at bit 36 of register 4 beside the 0x1234. The 23-bit input to register 3's
  // field keeps 18 bits at bit 18.
  map.setField(0x09000004, 0x3FFFF, status);
  map.setField(0x12000003, 0x7FFFFF, status);
  uint64_t value = 0;
  map.getField(0x80000004, &value, status);
  EXPECT_EQ(value, (uint64_t{0x3FFFF} << 36) | 0x1234);
  map.getField(0x80000003, &value, status);
  EXPECT_EQ(value, uint64_t{0x3FFFF} << 18);

  map.setField(0x00000005, 1, status);
  map.commitRegister(0x00000005, 0, status);
  map.commitRegister(0x00000005, 0, status);  // the strobe cleared itself: clean
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(bus.writes(), (std::vector<Access>{written(5, 1)}));

  // A failed strobe write keeps the bit and the dirty flag for the next commitAll.
  bus.fault = [](const Access&) { return -52007; };
  // With every write failing, the strobe keeps its bit and dirty flag; the retry sends the bit and
  // only then clears it.
  map.setFieldAndCommit(0x00000005, 1, 0, status);
  EXPECT_EQ(status.code, -52007);
  const auto* strobe = map.findRegister(5);
  EXPECT_EQ(strobe->value(), 1u);
  EXPECT_TRUE(strobe->isDirty());
  bus.fault = nullptr;
  nQVAPALS100::tStatus retry;
  // commitAll also sends registers 3 and 4, still dirty from setField; the strobe register is the
  // last write.
  map.commitAll(0, retry);
  EXPECT_EQ(retry.code, 0);
  EXPECT_EQ(bus.writes().back(), written(5, 1));
  EXPECT_EQ(strobe->value(), 0u);
}

TEST_F(FixedPointWords, SignExtendedWordsStayInsideTheirFields) {
  tEqualizationFilterRegMapWithOffset<0> equalization(&target);
  // Sign-extended words are cut to the port: -0.5 becomes 0x30000 in 18 bits, and 1.5 saturates to
  // 0x1FFFF.
  equalization.setFieldAndCommit(0x00000002, fixedPoint(-0.5, 0x00011201), 0, status);
  equalization.setFieldAndCommit(0x00000002, fixedPoint(1.5, 0x00011201), 0, status);  // saturates

  tDigitalCorrectionRegMapWithOffset<0> correction(&target);
  // In the 16-bit gain word, 1.0 becomes 0x4000, and -3.0 saturates at -2, written as 0x8000.
  correction.setFieldAndCommit(0x00000002, fixedPoint(1.0, 0x00021001), 0, status);
  correction.setFieldAndCommit(0x00000002, fixedPoint(-3.0, 0x00021001), 0, status);  // saturates at -2

  tInterleavingOffsetCorrectionRegMapWithOffset<0> interleaving(&target);
  // One step below zero fills the low 18-bit field with 0x3FFFF, and three steps put 3 at bit 18;
  // neither spills into the other.
  interleaving.setField(0x00000003, fixedPoint(-std::ldexp(1.0, -28), 0xFFF61201), status);
  interleaving.setField(0x12000003, fixedPoint(3 * std::ldexp(1.0, -28), 0xFFF61201), status);
  uint64_t value = 0;
  interleaving.getField(0x80000003, &value, status);
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(value, 0x3FFFFu | (uint64_t{3} << 18));
  EXPECT_EQ(bus.writes(), (std::vector<Access>{written(2, 0x30000), written(2, 0x1FFFF), written(2, 0x4000),
                                               written(2, 0x8000)}));
}

}  // namespace
