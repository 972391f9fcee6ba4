// The engine's per-map options, on small hand-written descriptions: the generated maps of this
// build do not use all of them yet.
#include <gtest/gtest.h>

#include <stdexcept>

#include "FakeRegisterSpace.h"
#include "errors/ApalStatus.h"
#include "moonriseRegMaps/PagedAccessorRegisterMap.h"
#include "moonriseRegMaps/TargetRegisterMap.h"
#include "qvifw/Context.h"
#include "qvifw/RegisterTarget.h"

namespace {

using namespace moonriseRegMaps;
using qvtest::FakeRegisterSpace;
using Access = FakeRegisterSpace::Access;

// Owns the register storage that the base map works on. Binding happens in the constructor body,
// once regs_ has been constructed.
template <uint32_t N>
class TestTargetMap final : public TargetRegisterMap {
 public:
  TestTargetMap(const MapDescription& d, qvifw::RegisterTarget* target)
      : TargetRegisterMap(d, regs_, target) {
    bindRegisters();
  }

 private:
  tRegister regs_[N];
};

// A chip map whose identifiers carry byte addresses, and a block with immediate and 16-bit registers.
constexpr RegisterDescription kByteRegisters[] = {
    {0x000, 32, RegisterAccess::readWrite, 0x00, 0x80},
    {0x508, 32, RegisterAccess::readWrite, 0x00, 0x0F},
    {0x610, 32, RegisterAccess::readOnly, 0x80, 0},
};
constexpr uint16_t kByteOrder[] = {0, 1, 2};
constexpr FieldDescription kByteFields[] = {
    {0x00000508, 1, 0, 4, kAcceptGet | kAcceptSet | kAcceptRefresh | kAcceptSetAndCommit, 0},
    {0x38000000, 0, 7, 1, kAcceptGet | kAcceptSet | kAcceptRefresh | kAcceptSetAndCommit, 0},
    {0x40000610, 2, 0, 8, kAcceptGet | kAcceptRefresh, 0},
    {0x80000000, 0, 0, 32, kAcceptGet | kAcceptSet | kAcceptRefresh | kAcceptSetAndCommit, 0},
    {0x80000508, 1, 0, 32, kAcceptGet | kAcceptSet | kAcceptRefresh | kAcceptSetAndCommit, 0},
    {0xC0000610, 2, 0, 32, kAcceptGet | kAcceptRefresh, 0},
};
// Byte addressing is on, and the map waits on every access with a fixed timeout.
constexpr MapDescription kByteMap = {
    "test/ByteMap",      "v", "o", kByteRegisters, 3, kByteOrder, kByteFields, 6, true, WaitPolicy::always,
    TimeoutPolicy::fixed};

constexpr RegisterDescription kBlockRegisters[] = {
    {1, 8, RegisterAccess::readWrite, 0, 0},
    {2, 16, RegisterAccess::immediateReadable, 0, 0},
    {6, 64, RegisterAccess::immediate, 0, 0},
};
constexpr uint16_t kBlockOrder[] = {0, 1, 2};
constexpr FieldDescription kBlockFields[] = {
    {0x00000001, 0, 0, 8, kAcceptGet | kAcceptSet | kAcceptRefresh | kAcceptSetAndCommit, 0},
    {0x00000002, 1, 0, 16, kAcceptRefresh | kAcceptSetAndCommit, 0},
    {0x00000006, 2, 0, 32, kAcceptSetAndCommit, 0},
    {0x30000001, 0, 3, 1, kAcceptGet | kAcceptSet | kAcceptRefresh | kAcceptSetAndCommit, 1},
    {0x80000001, 0, 0, 8, kAcceptGet | kAcceptSet | kAcceptRefresh | kAcceptSetAndCommit, 0},
    {0x80000002, 1, 0, 16, kAcceptRefresh | kAcceptSetAndCommit, 0},
    {0x80000006, 2, 0, 64, kAcceptSetAndCommit, 0},
};
// Registers are addressed as words, waiting is always on, and the timeout is taken from the
// target.
constexpr MapDescription kBlockMap = {"test/BlockMap",
                                      "v",
                                      "o",
                                      kBlockRegisters,
                                      3,
                                      kBlockOrder,
                                      kBlockFields,
                                      7,
                                      false,
                                      WaitPolicy::always,
                                      TimeoutPolicy::targetWriteTimeout};

struct Rig : testing::Test {
  FakeRegisterSpace bus;
  qvifw::Context context{2, 0x40, 503, 0, 1, 0};
  // The target's last argument, 5000, is the timeout used under the target-write-timeout policy.
  qvifw::RegisterTarget target{&bus, &context, 1, 0, 5000};
  nQVAPALS100::tStatus status;
};

TEST_F(Rig, ByteAddressedMapShiftsInstructionsAndAlwaysWaits) {
  TestTargetMap<3> map(kByteMap, &target);
  map.setField(0x80000508, 0x1234, status);
  map.commitRegister(0x00000508, 0, status);
  bus.at(2, 0x40 + 0x184) = 0x1FF;
  map.refreshRegister(0x40000610, status);
  uint64_t value = 0;
  map.getField(0xC0000610, &value, status);
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(value, 0x1FFu);
  // Byte address 0x508 is shifted down to word 0x142 and 0x610 to 0x184, each added to the context
  // base 0x40. The register's clear mask 0x0F then zeroes 0x1234 down to 0x1230.
  EXPECT_EQ(map.registerAt(1).value(), 0x1230u);  // strobes 3..0 cleared after the write
  // The write waits and the read does not; both use the fixed 1000 timeout.
  EXPECT_EQ(bus.trace, (std::vector<Access>{{true, 2, 0x40 + 0x142, 0x1234, 1, 1000},
                                            {false, 2, 0x40 + 0x184, 0x1FF, 0, 1000}}));
  // Bit 30 must match the register's read-only mark.
  for (uint32_t id : {0x00000610u, 0x80000610u, 0x40000508u}) {
    nQVAPALS100::tStatus s;
    map.refreshRegister(id, s);
    EXPECT_EQ(s.code, -52005) << id;
  }
}

TEST_F(Rig, ImmediateRegistersAndTargetTimeout) {
  TestTargetMap<3> map(kBlockMap, &target);
  // The 32-bit field writes only the low half, 0x23456789. The whole-register identifier writes
  // all 64 bits.
  map.setFieldAndCommit(0x00000006, 0x123456789, 1, status);
  map.setFieldAndCommit(0x80000006, 0x123456789, 1, status);
  // commitAll writes only register 1, the ordinary read-write one. Immediate registers are not
  // written again, and the write still waits under the always policy.
  map.commitAll(0, status);
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(bus.writes(), (std::vector<Access>{{true, 2, 0x46, 0x23456789, 1, 5000},
                                               {true, 2, 0x46, 0x123456789, 1, 5000},
                                               {true, 2, 0x41, 0, 1, 5000}}));
  bus.at(2, 0x42) = 0xABCDEF;
  uint64_t value = 0;
  map.refreshField(0x00000002, &value, status);
  // The 16-bit immediate-readable register returns the low 16 bits of 0xABCDEF, and nothing is
  // kept for a later get.
  EXPECT_EQ(value, 0xCDEFu);  // read straight at 16 bits, nothing kept
  map.commitRegister(0x80000006, 1, status);
  // Committing an immediate register on its own makes no bus write.
  EXPECT_EQ(bus.writes().size(), 3u);
  nQVAPALS100::tStatus s;
  map.getField(0x00000002, &value, s);
  // This field accepts only refresh and set-and-commit, so a get is refused.
  EXPECT_EQ(s.code, -52005);
}

TEST_F(Rig, OneBitFieldsTakeTruthOrLowBit) {
  TestTargetMap<3> map(kBlockMap, &target);
  // The one-bit field at bit 3 with the low-bit option uses only bit 0 of the value. 2 clears the
  // bit and 3 sets it, giving 8.
  map.setField(0x30000001, 2, status);  // low-bit field: 2 clears the bit
  EXPECT_EQ(map.registerAt(0).value(), 0u);
  map.setField(0x30000001, 3, status);
  EXPECT_EQ(map.registerAt(0).value(), 8u);
  // The whole-register field masks 0x1FF to the register's 8 bits.
  map.setField(0x80000001, 0x1FF, status);  // whole register keeps its width
  EXPECT_EQ(map.registerAt(0).value(), 0xFFu);
}

// A block with read-write, write-only and read-only registers; identifiers as the generator makes them.
constexpr uint8_t kAll = kAcceptGet | kAcceptSet | kAcceptRefresh | kAcceptSetAndCommit;
constexpr RegisterDescription kBlockOfFour[] = {
    {0, 32, RegisterAccess::readWrite, 0, 0},
    {1, 32, RegisterAccess::writeOnly, 0, 1},
    {2, 32, RegisterAccess::readWrite, 0, 0},
    {3, 64, RegisterAccess::readOnly, 0, 0},
};
constexpr uint16_t kFourOrder[] = {0, 1, 2, 3};
constexpr FieldDescription kFourFields[] = {
    {0x00000000, 0, 0, 8, kAll, 0},
    {0x04000000, 0, 8, 16, kAll, 0},
    {0x40000003, 3, 0, 64, kAcceptGet | kAcceptRefresh, 0},
    {0x80000000, 0, 0, 32, kAll, 0},
    {0x80000001, 1, 0, 32, kAcceptGet | kAcceptSet | kAcceptSetAndCommit, 0},
    {0x80000002, 2, 0, 32, kAll, 0},
    {0xC0000003, 3, 0, 64, kAcceptGet | kAcceptRefresh, 0},
};
// Under targetFlag, waiting follows the flag passed to each call, and the timeout is fixed.
constexpr MapDescription kFourMap = {
    "test/Four",         "v", "o", kBlockOfFour, 4, kFourOrder, kFourFields, 7, false, WaitPolicy::targetFlag,
    TimeoutPolicy::fixed};

TEST_F(Rig, CommitAndRefreshNormaliseIdentifiers) {
  struct Case {
    uint32_t id;
    int64_t committed;  // register address written, -1 refused
    int64_t refreshed;  // register address read, -1 refused
  };
  const Case cases[] = {
      {0x00000000, 0, 0},   {0x3F000000, 0, 0},   {0x80000000, 0, 0},   {0x04000000, 0, 0},
      {0x40000000, -1, -1}, {0x00000001, 1, -1},  {0x2A000001, 1, -1},  {0x00000002, 2, 2},
      {0x80000002, 2, 2},   {0xC0000003, -1, 3},  {0x40000003, -1, 3},  {0x4F000003, -1, 3},
      {0x80000003, -1, -1}, {0x00000003, -1, -1}, {0x00000004, -1, -1}, {0x01000000 | 5, -1, -1},
  };
  TestTargetMap<4> map(kFourMap, &target);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.id);
    for (bool commit : {true, false}) {
      bus.trace.clear();
      nQVAPALS100::tStatus s;
      if (commit) {
        map.commitRegister(c.id, 1, s);
      } else {
        map.refreshRegister(c.id, s);
      }
      const int64_t expected = commit ? c.committed : c.refreshed;
      if (expected < 0) {
        EXPECT_EQ(s.code, -52005);
        EXPECT_TRUE(bus.trace.empty());
      } else {
        EXPECT_EQ(s.code, 0);
        // An accepted call makes exactly one access, at base 0x40 plus the register address. A
        // refused call makes none.
        ASSERT_EQ(bus.trace.size(), 1u);
        EXPECT_EQ(bus.trace[0].write, commit);
        EXPECT_EQ(bus.trace[0].address, 0x40u + expected);
      }
    }
  }
}

// The converter's accessor: page kind and register from the address, 8-bit values.
struct FakeAccessor {
  std::vector<std::tuple<char, uint32_t, uint32_t, uint8_t>> calls;
  void write(uint32_t page, uint32_t reg, uint8_t value, nQVAPALS100::tStatus&) {
    calls.emplace_back('w', page, reg, value);
  }
  uint8_t read(uint32_t page, uint32_t reg, nQVAPALS100::tStatus&) {
    // Reading page 5 throws, so the map's handling of an exception from the accessor can be
    // checked.
    if (page == 5) throw std::runtime_error("Invalid page selector");
    calls.emplace_back('r', page, reg, 0);
    return 0x5A;
  }
};

class TestAccessorMap final : public PagedAccessorRegisterMap<FakeAccessor> {
 public:
  TestAccessorMap(const MapDescription& d, FakeAccessor* a) : PagedAccessorRegisterMap(d, regs_, a) {
    bindRegisters();
  }

 private:
  tRegister regs_[2];
};

constexpr RegisterDescription kPagedRegisters[] = {
    {0x0000, 8, RegisterAccess::writeOnly, 0x00, 0x81},
    {0x5001, 8, RegisterAccess::readWrite, 0xE3, 0},
};
constexpr uint16_t kPagedOrder[] = {0, 1};
constexpr FieldDescription kPagedFields[] = {
    {0x80000000, 0, 0, 8, kAcceptGet | kAcceptSet | kAcceptSetAndCommit, 0},
    {0x80005001, 1, 0, 8, kAcceptGet | kAcceptSet | kAcceptRefresh | kAcceptSetAndCommit, 0},
};
constexpr MapDescription kPagedMap = {
    "test/Paged",        "v",          "o", kPagedRegisters, 2,
    kPagedOrder,         kPagedFields, 2,   false,           WaitPolicy::targetFlag,
    TimeoutPolicy::fixed};

TEST(PagedAccessorMap, SplitsAddressAndPassesAccessorFailuresThrough) {
  FakeAccessor accessor;
  TestAccessorMap map(kPagedMap, &accessor);
  nQVAPALS100::tStatus status;
  // The address splits into page and register: 0x0000 gives page 0, register 0, and 0x5001 gives
  // page 5, register 1. After the commit, the clear mask 0x81 resets register 0's value to 0.
  map.setFieldAndCommit(0x80000000, 0x81, 0, status);
  // commitAll adds two writes: register 0 again, then register 1 with its reset value 0xE3.
  map.commitAll(1, status);
  EXPECT_EQ(map.registerAt(0).value(), 0u);
  ASSERT_EQ(accessor.calls.size(), 3u);
  EXPECT_EQ(accessor.calls[0], std::make_tuple('w', 0u, 0u, uint8_t{0x81}));
  EXPECT_EQ(accessor.calls[2], std::make_tuple('w', 5u, 1u, uint8_t{0xE3}));
  uint64_t value = 7;
  // The accessor's exception passes straight through. The value stays 7, the register keeps 0xE3,
  // and the status is never set.
  EXPECT_THROW(map.refreshField(0x80005001, &value, status), std::runtime_error);
  EXPECT_EQ(value, 7u);
  EXPECT_EQ(map.registerAt(1).value(), 0xE3u);
  EXPECT_EQ(status.code, 0);
}

}  // namespace
