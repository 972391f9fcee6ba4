// Checks a generated map against the counts of its layout: registers, the identifiers each
// operation accepts and, where stated, all identifiers and the registers a commitAll writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "moonriseRegMaps/RegisterMapDescription.h"

namespace qvtest {

struct MapCounts {
  // Sentinel for the two optional counts; they are int64_t so -1 cannot collide with any uint32_t
  // count a layout could state.
  static constexpr int64_t kNotStated = -1;
  const char* name;
  // Held by reference, so the described map must outlive the check.
  const moonriseRegMaps::MapDescription& map;
  uint32_t registers, get, set, refresh, setAndCommit;
  int64_t identifiers = kNotStated;
  int64_t commitAll = kNotStated;
};

// Counts registers whose access is readWrite or writeOnly and skips every other access, so a map
// of readWrite, readOnly and writeOnly registers gives 2.
inline uint32_t committedByCommitAll(const moonriseRegMaps::MapDescription& map) {
  uint32_t count = 0;
  for (uint32_t i = 0; i < map.registerCount; ++i) {
    const moonriseRegMaps::RegisterAccess access = map.registers[i].access;
    count += access == moonriseRegMaps::RegisterAccess::readWrite ||
                     access == moonriseRegMaps::RegisterAccess::writeOnly
                 ? 1
                 : 0;
  }
  return count;
}

inline void expectMapCounts(std::initializer_list<MapCounts> maps) {
  using namespace moonriseRegMaps;
  for (const MapCounts& c : maps) {
    // Tags each failure below with the map's name, so one call can check several maps.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.map.registerCount, c.registers);
    EXPECT_EQ(countAcceptedIdentifiers(c.map, kAcceptGet), c.get);
    EXPECT_EQ(countAcceptedIdentifiers(c.map, kAcceptSet), c.set);
    EXPECT_EQ(countAcceptedIdentifiers(c.map, kAcceptRefresh), c.refresh);
    EXPECT_EQ(countAcceptedIdentifiers(c.map, kAcceptSetAndCommit), c.setAndCommit);
    // Optional checks run only when the count was given.
    if (c.identifiers != MapCounts::kNotStated) {
      EXPECT_EQ(c.map.fieldCount, c.identifiers);
    }
    if (c.commitAll != MapCounts::kNotStated) {
      EXPECT_EQ(committedByCommitAll(c.map), c.commitAll);
    }
  }
}

}  // namespace qvtest
