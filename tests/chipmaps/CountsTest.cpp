// Each chip and board map against the counts of its layout: registers, the identifiers each
// operation accepts, and how many registers a commitAll writes.
#include <gtest/gtest.h>

#include "MapCounts.h"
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

// Each row names a map, passes its description table at offset 0, then gives seven counts. The
// first is the number of registers. The last is the number of registers a commitAll writes: 11 for
// MoonriseDcCpld, the eleven addresses CpldTest expects; 8 for GroupBSettlingRegMap, as
// SettlingTest sees; 123 for Lmk04828RegMap, the length its commitAll test asserts. The five
// counts in between concern the identifiers the operations accept. Two of them are written as a
// sum whose second term is the register count.
TEST(ChipMaps, CountsOfRegistersAndAcceptedIdentifiers) {
  qvtest::expectMapCounts({
      {"AD5541RegMap", tAD5541RegMapWithOffset<0>::kDescription, 1, 2, 2, 0, 2, 2, 1},
      {"LevelTranslator74HC595RegMap", tLevelTranslator74HC595RegMapWithOffset<0>::kDescription, 1, 2, 2, 0,
       2, 2, 1},
      {"ADS54J40", tADS54J40WithOffset<0>::kDescription, 106, 265, 265, 258, 265, 159 + 106, 106},
      {"Lmk04828RegMap", tLmk04828RegMapWithOffset<0>::kDescription, 130, 477, 458, 477, 458, 347 + 130, 123},
      {"MoonriseDcCpld", tMoonriseDcCpldWithOffset<0>::kDescription, 15, 41, 33, 39, 33, 41, 11},
      {"VESKb071212RegMap", tVESKb071212RegMapWithOffset<0>::kDescription, 1, 9, 9, 9, 9, 9, 1},
      {"RsPublicRegs", tRsPublicRegsWithOffset<0>::kDescription, 32, 112, 56, 83, 56, 112, 15},
      {"GroupBYQFpgaRegMap", tGroupBYQFpgaRegMapWithOffset<0>::kDescription, 8, 18, 16, 18, 16, 18, 7},
      {"DigitalCorrectionRegMap", tDigitalCorrectionRegMapWithOffset<0>::kDescription, 6, 6, 2, 12, 8, 12, 1},
      {"InterleavingOffsetCorrectionRegMap", tInterleavingOffsetCorrectionRegMapWithOffset<0>::kDescription,
       7, 18, 16, 18, 16, 18, 6},
      {"GroupBSettlingRegMap", tGroupBSettlingRegMapWithOffset<0>::kDescription, 18, 36, 24, 34, 32, 44, 8},
  });
}

// Each map reports version texts made from its own name. A default-built target is enough, since
// only the two version getters are called.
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
