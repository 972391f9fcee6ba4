// The personality's generated maps against their layouts: registers, accepted identifiers and
// version texts.
#include <gtest/gtest.h>

#include "MapCounts.h"
#include "moonriseScopeDefaultFpga_cpp_regmap/DatapathControlSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp_regmap/DecimationSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp_regmap/FetchChannelSelectSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp_regmap/FiltersSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp_regmap/ProbeCompensationSubsystem.h"
#include "moonriseScopeDefaultFpga_cpp_regmap/TriggerSubsystem.h"

namespace {

using namespace moonriseRegMaps;

// Each entry pairs a block's generated description at offset 0 with its expected counts. The first
// count is the register total, which matches registers 0..3, 0..4 and 0..12 used by the datapath,
// filters and trigger tests.
TEST(PersonalityMaps, CountsOfRegistersAndAcceptedIdentifiers) {
  const std::initializer_list<qvtest::MapCounts> maps = {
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
  qvtest::expectMapCounts(maps);
  // Every map must report the same version text and the same oldest compatible version text, and
  // the name in the trace shows which one does not.
  for (const qvtest::MapCounts& c : maps) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.map.version, "15.0.0f0");
    EXPECT_STREQ(c.map.oldestCompatibleVersion, "1.0.0d0");
  }
}

}  // namespace
