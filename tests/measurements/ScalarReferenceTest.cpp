// Every scalar measurement against a transcription of its rules (tools/measurement_references.py) on
// sines, squares, ramps, pulses with ringing, noise and degenerate records, under each percentage method.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Channel.h"
#include "ReferenceCases.h"

namespace qvmeas {
namespace {

using test::Channel;

// Copies the case's reference level settings (units, percentage method and the three levels) onto
// one channel; both channels of a case get the same levels, while each gets its own hysteresis.
void applyLevels(measSettings& s, const qvtest::ReferenceCase& c) {
  s.refLevelUnits = c.intParam("refLevelUnits");
  s.percentageMethod = c.intParam("percentageMethod");
  s.lowRef = c.param("lowRef");
  s.midRef = c.param("midRef");
  s.highRef = c.param("highRef");
}

TEST(ScalarMeasurements, MatchTheTranscription) {
  const qvtest::ReferenceSet refs("measurements");
  for (const auto& c : refs.cases("scalar")) {
    SCOPED_TRACE(c.name);
    // Channel a is the one measured; b serves only as a's other channel, reached through
    // otherChannel, with its own record, sample interval and hysteresis.
    Channel a, b;
    applyLevels(a.lib->settings, c);
    applyLevels(b.lib->settings, c);
    a.lib->settings.hysteresis = c.param("hysteresis");
    b.lib->settings.hysteresis = c.param("otherHysteresis");
    a.lib->settings.otherChannel = b.lib.get();
    a.fill(refs.array(c, "x"), c.param("xIncrement"));
    b.fill(refs.array(c, "other"), c.param("otherXIncrement"));
    const auto ids = refs.array(c, "ids");
    const auto status = refs.array(c, "status");
    const auto value = refs.array(c, "value");
    for (size_t k = 0; k < ids.size(); ++k) {
      const auto id = static_cast<int32_t>(ids[k]);
      double v = 0;
      // The status must match exactly. The value is compared only when success is expected, within
      // 1e-12 of the expected value's magnitude, so an expected 0 demands an exact 0.
      ASSERT_EQ(a.scalar(id, &v), static_cast<uint32_t>(status[k])) << "ID " << id;
      if (status[k] == 0) {
        EXPECT_NEAR(v, value[k], 1e-12 * std::fabs(value[k])) << "ID " << id;
      }
    }
  }
}

}  // namespace
}  // namespace qvmeas
