// Every generated map against the counts its layout gives: registers and the identifiers each
// operation accepts.
#include <gtest/gtest.h>

#include "MapCounts.h"
#include "StonecutterTDCRegMap/StonecutterTDCRegMap.h"
#include "basicmtickgenregmap/BasicMtickGenRegMap.h"
#include "basicsyncpulsegenregmap/BasicSyncPulseGenRegMap.h"
#include "basictriggersyncregmap/BasicTriggerSyncRegMap.h"
#include "moonriseRegMaps/AD5623.h"
#include "moonriseRegMaps/EqualizationFilterRegMap.h"

namespace {

using namespace moonriseRegMaps;

TEST(GeneratedMaps, CountsOfRegistersAndAcceptedIdentifiers) {
  qvtest::expectMapCounts({
      {"AD5623", tAD5623WithOffset<0>::kDescription, 1, 6, 6, 0, 6},
      {"EqualizationFilterRegMap", tEqualizationFilterRegMapWithOffset<0>::kDescription, 5, 8, 6, 8, 8},
  });
}

}  // namespace
