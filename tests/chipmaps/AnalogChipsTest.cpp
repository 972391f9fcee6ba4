// The serial-interface chips of the analog front end: the DACs, the level translators and the
// front-end amplifiers.
#include <gtest/gtest.h>

#include <vector>

#include "FakeRegisterSpace.h"
#include "errors/ApalStatus.h"
#include "moonriseRegMaps/AD5541RegMap.h"
#include "moonriseRegMaps/AD5623.h"
#include "moonriseRegMaps/LevelTranslator74HC595RegMap.h"
#include "moonriseRegMaps/VESKb071212RegMap.h"
#include "qvifw/Context.h"
#include "qvifw/RegisterTarget.h"

namespace {

using namespace moonriseRegMaps;
using qvtest::FakeRegisterSpace;
using Access = FakeRegisterSpace::Access;

constexpr uint8_t kTarget = 4;
constexpr uint64_t kBase = 0x700;

// Every map in a test shares one RegisterTarget over the fake bus. sentValues lists the written
// values in order.
struct Rig : testing::Test {
  FakeRegisterSpace bus;
  qvifw::Context context{kTarget, kBase, 507, 1, 1, 0};
  qvifw::RegisterTarget target{&bus, &context, 1, 1};
  nQVAPALS100::tStatus status;

  std::vector<uint64_t> sentValues() const {
    std::vector<uint64_t> out;
    for (const Access& a : bus.writes()) out.push_back(a.value);
    return out;
  }
};

using Dacs = Rig;
using FrontEnd = Rig;

TEST_F(Dacs, PhaseDacCommandWords) {
  tAD5623WithOffset<0> map(&target);
  // Fills every field of the single command register, then commits it whole.
  auto send = [&](uint64_t command, uint64_t bit1, uint64_t bit0, uint64_t code) {
    map.setField(0x32000000, command, status);
    map.setField(0x02000000, 0, status);
    map.setField(0x20000000, bit1, status);
    map.setField(0x00000000, bit0, status);
    map.setField(0x08000000, code, status);
    map.commitRegister(0x80000000, 0, status);
  };
  send(5, 0, 0, 0);       // reset
  send(4, 1, 1, 0);       // both outputs powered in normal mode
  send(7, 0, 1, 0);       // internal reference on
  send(3, 0, 0, 0x1ABC);  // a 12-bit code, wider input masked
  ASSERT_EQ(status.code, 0);
  // Each word is command << 19 plus the two low bits, with the code shifted left 4. For example, 3
  // << 19 | 0xABC << 4 = 0x18ABC0, with the 0x1 above 12 bits dropped.
  EXPECT_EQ(sentValues(), (std::vector<uint64_t>{0x280000, 0x200003, 0x380001, 0x18ABC0}));
}

TEST_F(Dacs, WriteOnlyChipsRefuseRefreshAndKeepTheirShadow) {
  tAD5623WithOffset<0> phase(&target);
  tAD5541RegMapWithOffset<0> offset(&target);
  tLevelTranslator74HC595RegMapWithOffset<0> translator(&target);
  // All three maps go through the shared base interface, so the same refusals hold for each chip.
  arm::DynamicAccessInterfaceBase<nQVAPALS100::tStatus>* maps[] = {&phase, &offset, &translator};
  for (auto* map : maps) {
    nQVAPALS100::tStatus s;
    map->setField(0x80000000, 0x3E, s);
    map->refreshRegister(0x80000000, s);
    EXPECT_EQ(s.code, -52005) << map->getVersion();
    nQVAPALS100::tStatus s2;
    uint64_t value = 5;
    // A refused refreshField still sets the caller's value to 0, while getField answers from the
    // shadow.
    map->refreshField(0x00000000, &value, s2);
    EXPECT_EQ(s2.code, -52005) << map->getVersion();
    EXPECT_EQ(value, 0u);
    nQVAPALS100::tStatus s3;
    map->getField(0x80000000, &value, s3);
    EXPECT_EQ(value, 0x3Eu) << map->getVersion();
  }
  EXPECT_STREQ(offset.getVersion(), "AD5541RegMap_version");
  EXPECT_STREQ(translator.getOldestCompatibleVersion(),
               "LevelTranslator74HC595RegMap_oldestCompatibleVersion");
  EXPECT_TRUE(bus.trace.empty());
}

TEST_F(Dacs, SixteenBitDacAndTranslatorTakeTheWholeWord) {
  tAD5541RegMapWithOffset<0> offset(&target);
  offset.setField(0x00000000, 0x8001, status);
  uint64_t value = 0;
  offset.getField(0x80000000, &value, status);
  EXPECT_EQ(value, 0x8001u);

  tLevelTranslator74HC595RegMapWithOffset<0> translator(&target);
  translator.setFieldAndCommit(0x80000000, 0x3E, 0, status);
  // An unforced commit of an unchanged value sends nothing. The offset DAC's earlier setField is
  // still dirty and goes out with commitAll.
  translator.setFieldAndCommit(0x00000000, 0x3E, 0, status);  // unchanged: nothing sent
  offset.commitAll(0, status);
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(sentValues(), (std::vector<uint64_t>{0x3E, 0x8001}));
}

TEST_F(FrontEnd, ControlWordFieldsAndSelfClearingHighByte) {
  tVESKb071212RegMapWithOffset<0> map(&target);
  // The first commitAll sends the fresh register's 0; the second finds it clean.
  map.commitAll(0, status);
  map.commitAll(0, status);
  map.setField(0x34000000, 0xFFFF, status);  // AC DAC code, 11 bits
  map.setField(0x28000000, 2, status);       // coupling bit from the truth of the value
  map.setField(0x1A000000, 2, status);       // attenuation path
  map.setField(0x38000000, 15 - 3, status);  // bandwidth
  map.commitRegister(0x38000000, 0, status);
  map.setField(0x80000000, 0xAB123456, status);
  map.commitRegister(0x3F000000, 0, status);  // any selector of register 0
  // The bus value is 33 bits wide, and the refresh keeps 32 of them. The shadow becomes 0xFFFFFFFF
  // and the 11-bit field reads 0x7FF.
  bus.at(kTarget, kBase) = 0x1FFFFFFFF;
  uint64_t value = 0;
  map.refreshField(0x34000000, &value, status);
  ASSERT_EQ(status.code, 0);
  // The 16-bit input is cut to 11 bits at bit 11. The nonzero 2 sets the coupling bit 0x20,
  // attenuation sits at bit 22 and bandwidth 12 at bit 7.
  EXPECT_EQ(sentValues(),
            (std::vector<uint64_t>{0, (0x7FFu << 11) | 0x20 | (2u << 22) | (12u << 7), 0xAB123456}));
  EXPECT_EQ(value, 0x7FFu);
  EXPECT_EQ(map.registerAt(0).value(), 0xFFFFFFFFu);  // a 32-bit read

  nQVAPALS100::tStatus s;
  map.commitRegister(0x40000000, 1, s);
  EXPECT_EQ(s.code, -52005);
  EXPECT_STREQ(s.file, "moonriseRegMaps/VESKb071212RegMap");
}

TEST_F(FrontEnd, WholeWriteSendsTheHighByteOnce) {
  tVESKb071212RegMapWithOffset<0> map(&target);
  // The whole word goes out with its high byte, then the shadow holds only 0x00123456 and is
  // clean. The forced commit sends that cleared word.
  map.setFieldAndCommit(0x80000000, 0xAB123456, 0, status);
  EXPECT_EQ(map.registerAt(0).value(), 0x00123456u);
  EXPECT_FALSE(map.registerAt(0).isDirty());
  map.commitRegister(0x80000000, 1, status);
  ASSERT_EQ(status.code, 0);
  EXPECT_EQ(sentValues(), (std::vector<uint64_t>{0xAB123456, 0x00123456}));
}

}  // namespace
