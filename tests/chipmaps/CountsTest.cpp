// Each chip and board map against the counts of its layout: registers, the identifiers each
// operation accepts, and how many registers a commitAll writes.
#include <gtest/gtest.h>

#include "moonriseRegMaps/AD5541RegMap.h"
#include "moonriseRegMaps/ADS54J40.h"
#include "moonriseRegMaps/DigitalCorrectionRegMap.h"
#include "moonriseRegMaps/GroupBSettlingRegMap.h"
#include "moonriseRegMaps/GroupBYQFpgaRegMap.h"
#include "moonriseRegMaps/InterleavingOffsetCorrectionRegMap.h"
#include "moonriseRegMaps/LevelTranslator74HC595RegMap.h"
#include "moonriseRegMaps/Lmk04828RegMap.h"
#include "moonriseRegMaps/MoonriseDcCpld.h"
#include "moonriseRegMaps/RsPublicRegs.h"
#include "moonriseRegMaps/VESKb071212RegMap.h"
#include "qvifw/RegisterTarget.h"

namespace {

using namespace moonriseRegMaps;

uint32_t committedByCommitAll(const MapDescription& map) {
  uint32_t count = 0;
  for (uint32_t i = 0; i < map.registerCount; ++i) {
    const RegisterAccess access = map.registers[i].access;
    count += access == RegisterAccess::readWrite || access == RegisterAccess::writeOnly ? 1 : 0;
  }
  return count;
}

struct Counts {
  const char* name;
  const MapDescription& map;
  uint32_t registers, identifiers, get, set, refresh, setAndCommit, commitAll;
};

TEST(ChipMaps, CountsOfRegistersAndAcceptedIdentifiers) {
  const Counts maps[] = {
      {"AD5541RegMap", tAD5541RegMapWithOffset<0>::kDescription, 1, 2, 2, 2, 0, 2, 1},
      {"LevelTranslator74HC595RegMap", tLevelTranslator74HC595RegMapWithOffset<0>::kDescription, 1, 2, 2, 2,
       0, 2, 1},
      {"ADS54J40", tADS54J40WithOffset<0>::kDescription, 106, 159 + 106, 265, 265, 258, 265, 106},
      {"Lmk04828RegMap", tLmk04828RegMapWithOffset<0>::kDescription, 130, 347 + 130, 477, 458, 477, 458, 123},
      {"MoonriseDcCpld", tMoonriseDcCpldWithOffset<0>::kDescription, 15, 41, 41, 33, 39, 33, 11},
      {"VESKb071212RegMap", tVESKb071212RegMapWithOffset<0>::kDescription, 1, 9, 9, 9, 9, 9, 1},
      {"RsPublicRegs", tRsPublicRegsWithOffset<0>::kDescription, 32, 112, 112, 56, 83, 56, 15},
      {"GroupBYQFpgaRegMap", tGroupBYQFpgaRegMapWithOffset<0>::kDescription, 8, 18, 18, 16, 18, 16, 7},
      {"DigitalCorrectionRegMap", tDigitalCorrectionRegMapWithOffset<0>::kDescription, 6, 12, 6, 2, 12, 8, 1},
      {"InterleavingOffsetCorrectionRegMap", tInterleavingOffsetCorrectionRegMapWithOffset<0>::kDescription,
       7, 18, 18, 16, 18, 16, 6},
      {"GroupBSettlingRegMap", tGroupBSettlingRegMapWithOffset<0>::kDescription, 18, 44, 36, 24, 34, 32, 8},
  };
  for (const Counts& c : maps) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.map.registerCount, c.registers);
    EXPECT_EQ(c.map.fieldCount, c.identifiers);
    EXPECT_EQ(countAcceptedIdentifiers(c.map, kAcceptGet), c.get);
    EXPECT_EQ(countAcceptedIdentifiers(c.map, kAcceptSet), c.set);
    EXPECT_EQ(countAcceptedIdentifiers(c.map, kAcceptRefresh), c.refresh);
    EXPECT_EQ(countAcceptedIdentifiers(c.map, kAcceptSetAndCommit), c.setAndCommit);
    EXPECT_EQ(committedByCommitAll(c.map), c.commitAll);
  }
}

TEST(ChipMaps, VersionTexts) {
  qvifw::RegisterTarget target;
  const tMoonriseDcCpldWithOffset<0> cpld(&target);
  EXPECT_STREQ(cpld.getVersion(), "MoonriseDcCpld_version");
  EXPECT_STREQ(cpld.getOldestCompatibleVersion(), "MoonriseDcCpld_oldestCompatibleVersion");
  const tLmk04828RegMapWithOffset<0> clock(&target);
  EXPECT_STREQ(clock.getVersion(), "Lmk04828RegMap_version");
  EXPECT_STREQ(clock.getOldestCompatibleVersion(), "Lmk04828RegMap_oldestCompatibleVersion");
}

}  // namespace
