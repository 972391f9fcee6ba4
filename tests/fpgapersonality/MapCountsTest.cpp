// The personality's generated maps against their layouts: registers, accepted identifiers and
// version texts.
#include <gtest/gtest.h>

#include "moonriseScopeDefaultFpga_cpp_regmap/DatapathControlSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp_regmap/DecimationSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp_regmap/FetchChannelSelectSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp_regmap/FiltersSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp_regmap/ProbeCompensationSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp_regmap/TriggerSubsystem.h"

namespace {

using namespace moonriseRegMaps;

struct Counts {
  const char* name;
  const MapDescription& map;
  uint32_t registers, get, set, refresh, setAndCommit;
};

TEST(PersonalityMaps, CountsOfRegistersAndAcceptedIdentifiers) {
  const Counts maps[] = {
      {"DatapathControl",
       DatapathControlSubsystem_regmap::tDatapathControlSubsystemWithOffset<0>::kDescription, 4, 9, 7, 7, 7},
      {"Decimation", DecimationSubsystem_regmap::tDecimationSubsystemWithOffset<0>::kDescription, 1, 2, 2, 2,
       2},
      {"FetchChannelSelect",
       FetchChannelSelectSubsystem_regmap::tFetchChannelSelectSubsystemWithOffset<0>::kDescription, 1, 4, 4,
       4, 4},
      {"Filters", FiltersSubsystem_regmap::tFiltersSubsystemWithOffset<0>::kDescription, 5, 10, 10, 8, 10},
      {"ProbeCompensation",
       ProbeCompensationSubsystem_regmap::tProbeCompensationSubsystemWithOffset<0>::kDescription, 2, 6, 6, 6,
       6},
      {"Trigger", TriggerSubsystem_regmap::tTriggerSubsystemWithOffset<0>::kDescription, 13, 43, 41, 38, 41},
  };
  for (const Counts& c : maps) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.map.registerCount, c.registers);
    EXPECT_EQ(countAcceptedIdentifiers(c.map, kAcceptGet), c.get);
    EXPECT_EQ(countAcceptedIdentifiers(c.map, kAcceptSet), c.set);
    EXPECT_EQ(countAcceptedIdentifiers(c.map, kAcceptRefresh), c.refresh);
    EXPECT_EQ(countAcceptedIdentifiers(c.map, kAcceptSetAndCommit), c.setAndCommit);
    EXPECT_STREQ(c.map.version, "15.0.0f0");
    EXPECT_STREQ(c.map.oldestCompatibleVersion, "1.0.0d0");
  }
}

}  // namespace
