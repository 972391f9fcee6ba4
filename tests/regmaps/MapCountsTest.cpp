// Every generated map against the counts its layout gives: registers and the identifiers each
// operation accepts.
#include <gtest/gtest.h>

#include "moonriseRegMaps/AD5623.h"
#include "moonriseRegMaps/EqualizationFilterRegMap.h"

namespace {

using namespace moonriseRegMaps;

struct Counts {
  const char* name;
  const MapDescription& map;
  uint32_t registers, get, set, refresh, setAndCommit;
};

TEST(GeneratedMaps, CountsOfRegistersAndAcceptedIdentifiers) {
  const Counts maps[] = {
      {"AD5623", tAD5623WithOffset<0>::kDescription, 1, 6, 6, 0, 6},
      {"EqualizationFilterRegMap", tEqualizationFilterRegMapWithOffset<0>::kDescription, 5, 8, 6, 8, 8},
  };
  for (const Counts& c : maps) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.map.registerCount, c.registers);
    EXPECT_EQ(countAcceptedIdentifiers(c.map, kAcceptGet), c.get);
    EXPECT_EQ(countAcceptedIdentifiers(c.map, kAcceptSet), c.set);
    EXPECT_EQ(countAcceptedIdentifiers(c.map, kAcceptRefresh), c.refresh);
    EXPECT_EQ(countAcceptedIdentifiers(c.map, kAcceptSetAndCommit), c.setAndCommit);
  }
}

}  // namespace
