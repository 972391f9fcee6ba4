// The board public registers and the GroupB storage registers.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "FakeRegisterSpace.h"
#include "errors/ApalStatus.h"
#include "moonriseRegMaps/GroupBLVFpgaRegMap.h"
#include "moonriseRegMaps/RsPublicRegs.h"
#include "qvifw/Context.h"
#include "qvifw/RegisterTarget.h"

namespace {

using namespace moonriseRegMaps;
using qvtest::FakeRegisterSpace;
using Access = FakeRegisterSpace::Access;

constexpr uint8_t kTarget = 1;
constexpr uint64_t kBase = 0x10000;

// Each fixture below mixes this with testing::Test. writtenAddresses gives write addresses
// relative to the map's base.
struct Rig {
  FakeRegisterSpace bus;
  qvifw::Context context{kTarget, kBase, 502, 0, 1, 0};
  qvifw::RegisterTarget target{&bus, &context, 1, 1};
  nQVAPALS100::tStatus status;

  std::vector<uint64_t> writtenAddresses() const {
    std::vector<uint64_t> out;
    for (const Access& a : bus.writes()) out.push_back(a.address - kBase);
    return out;
  }
};

struct PublicRegs : Rig, testing::Test {
  tRsPublicRegsWithOffset<0> map{&target};
  uint64_t get(uint32_t id) {
    uint64_t value = 0;
    map.getField(id, &value, status);
    return value;
  }
};

struct GroupB : Rig, testing::Test {
  tGroupBLVFpgaRegMapWithOffset<0> map{&target};
};

TEST_F(PublicRegs, FreshCommitAllWritesTheWritableRegistersWithTheStateRegisterLast) {
  map.commitAll(0, status);
  ASSERT_EQ(status.code, 0);
  // Read-only registers such as 0x8008 and 0x8334 are absent. 0x7000 comes last although its
  // address is lowest.
  EXPECT_EQ(writtenAddresses(),
            (std::vector<uint64_t>{0x8000, 0x8004, 0x8200, 0x8208, 0x820C, 0x8210, 0x8214, 0x8300, 0x8304,
                                   0x8308, 0x8400, 0x8408, 0x9000, 0xA004, 0x7000}));
}

TEST_F(PublicRegs, StrobeBitsClearAfterEveryWrite) {
  // The strobe's 1 goes out as 4; afterwards the field reads 0 and the register is clean.
  map.setFieldAndCommit(0x10008210, 1, 0, status);
  EXPECT_EQ(get(0x10008210), 0u);
  EXPECT_FALSE(map.findRegister(0x8210)->isDirty());
  struct Case {
    uint32_t whole;
    uint64_t left;
  };
  // Each register is sent as 0xFF, and what stays shows its self-clearing bits. 0xE0 clears the
  // low five, 0xFC the low two and 0xFB bit 2, while 0x8214 clears none.
  for (const Case& c :
       {Case{0x80008408, 0xE0}, Case{0x80009000, 0xFC}, Case{0x8000820C, 0xFB}, Case{0x80008214, 0xFF}}) {
    map.setField(c.whole, 0xFF, status);
    map.commitRegister(c.whole, 0, status);
    EXPECT_EQ(get(c.whole), c.left) << std::hex << c.whole;
  }
  ASSERT_EQ(status.code, 0);
  const std::vector<Access> writes = bus.writes();
  ASSERT_EQ(writes.size(), 5u);
  EXPECT_EQ(writes[0].value, 4u);
  // Five writes: the strobe's 4, then the four full 0xFF values.
  for (size_t i = 1; i < writes.size(); ++i) EXPECT_EQ(writes[i].value, 0xFFu);
}

TEST_F(PublicRegs, FieldsIdentifiersAndReads) {
  // 0x7FF into 0x04008304 keeps ten bits at bit 8. 0x185 into 0x06008208 keeps its low byte at bit
  // 24. 5 into 0x3E008000 sets only bit 31.
  map.setField(0x0800A004, 2, status);
  map.setField(0x04008304, 0x7FF, status);
  map.setField(0x3E008000, 5, status);
  map.setField(0x06008208, 0x185, status);
  EXPECT_EQ(get(0x8000A004), 0x10u);
  EXPECT_EQ(get(0x80008304), 0x3FFu << 8);
  EXPECT_EQ(get(0x80008000), 0x80000000u);
  EXPECT_EQ(get(0x80008208), 0x85000000u);

  // 0x80000031 sets bits 31, 5, 4 and 0. Only the 0x4... form of the identifier refreshes it, and
  // the three fields then read 1.
  bus.at(kTarget, kBase + 0x8008) = 0x80000031;
  map.refreshRegister(0x48008008, status);
  EXPECT_EQ(get(0x40008008), 1u);
  EXPECT_EQ(get(0x68008008), 1u);
  EXPECT_EQ(get(0x7E008008), 1u);
  bus.at(kTarget, kBase + 0x8334) = 0x12345678;
  uint64_t value = 0;
  map.refreshField(0x40008334, &value, status);  // the last of the ten 16-bit counters
  EXPECT_EQ(value, 0x5678u);
  EXPECT_EQ(get(0x00008300), 0u);  // write-only, answered from the shadow
  ASSERT_EQ(status.code, 0);

  const size_t traffic = bus.trace.size();
  // Refused and silent on the bus: whole and plain refresh forms, refreshes of 0x8300 and of
  // 0x8338 past the last counter, and set-and-commit of 0x8404.
  for (uint32_t id : {0x80008008u, 0x00008008u, 0x80007000u, 0x80008408u}) {
    nQVAPALS100::tStatus s;
    map.refreshRegister(id, s);
    EXPECT_EQ(s.code, -52005) << std::hex << id;
    EXPECT_STREQ(s.file, "moonriseRegMaps/RsPublicRegs");
  }
  for (uint32_t id : {0x00008300u, 0x40008338u}) {
    nQVAPALS100::tStatus s;
    map.refreshField(id, &value, s);
    EXPECT_EQ(s.code, -52005) << std::hex << id;
  }
  for (uint32_t id : {0x40008404u, 0xC0008404u}) {
    nQVAPALS100::tStatus s;
    map.setFieldAndCommit(id, 1, 1, s);
    EXPECT_EQ(s.code, -52005) << std::hex << id;
  }
  EXPECT_EQ(bus.trace.size(), traffic);
}

TEST_F(GroupB, SixtyFourBitStorage) {
  const double adjustment = -1.25e-6;
  // Register 4 stores all 64 bits, so a double's bit pattern comes back unchanged.
  map.setField(0x00000004, std::bit_cast<uint64_t>(adjustment), status);
  map.setField(0x00000003, 0xFFFE, status);
  // With 0xFFFE in the low field, this field adds only 1 << 16, giving 0x1FFFE.
  map.setField(0x02000003, 3, status);
  map.setField(0x04000007, 1, status);
  map.commitAll(0, status);
  ASSERT_EQ(status.code, 0);
  const std::vector<Access> writes = bus.writes();
  // Register 0, which only refreshes, is never written.
  ASSERT_EQ(writtenAddresses(), (std::vector<uint64_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(writes[2].value, 0x1FFFEu);
  EXPECT_EQ(std::bit_cast<double>(writes[3].value), adjustment);
  EXPECT_EQ(writes[6].value, 0x100u);

  // The full 64-bit value is read back whole, with no cut to 32 bits.
  bus.at(kTarget, kBase + 0) = 0xFEDCBA9876543210;
  map.refreshRegister(0x40000000, status);
  uint64_t value = 0;
  map.getField(0xC0000000, &value, status);
  EXPECT_EQ(value, 0xFEDCBA9876543210u);
  map.getField(0x02000003, &value, status);
  EXPECT_EQ(value, 1u);
  ASSERT_EQ(status.code, 0);

  for (uint32_t id : {0x40000000u, 0xC0000000u, 0x00000008u}) {
    nQVAPALS100::tStatus s;
    map.setField(id, 1, s);
    EXPECT_EQ(s.code, -52005) << std::hex << id;
    EXPECT_STREQ(s.file, "moonriseRegMaps/GroupBYQFpgaRegMap");
  }
  // The plain and whole forms are refused for refresh; only the 0x4... identifier refreshes
  // register 0.
  for (uint32_t id : {0x00000000u, 0x80000000u}) {
    nQVAPALS100::tStatus s;
    map.refreshRegister(id, s);
    EXPECT_EQ(s.code, -52005) << std::hex << id;
  }
}

}  // namespace
