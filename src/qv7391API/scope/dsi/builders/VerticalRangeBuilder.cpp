/*
 * Divides the desired range by the probe attenuation to get the range at the input, and rounds it
 * up to the next allowed input range. That choice goes to rangeSetting, and chosen × attenuation
 * goes back to the attribute as its coerced value. For example, with allowed {0.2, 1, 5},
 * attenuation 10 and desired 3, the value at the input is 0.3, the setting is 1 and the coerced
 * range is 10. A value at the input that is outside (0, largest] is refused.
 */
#include "dsi/builders/VerticalRangeBuilder.h"

#include <cmath>

#include "atat/CompareWithTolerance.h"
#include "dsi/builders/BuilderUtils.h"
#include "errors/Exception.h"

namespace dsi {

VerticalRangeBuilder::VerticalRangeBuilder(
    midt::internal::DependencyInterface* parent,
    midt::CoercedWriterAttributeRecruiterInterface<double>& verticalRange,
    midt::CoercedReaderRecruiterInterface<std::vector<double>>& allowedRanges,
    midt::CoercedReaderRecruiterInterface<double>& probeAttenuation,
    midt::CoercedWriterRecruiterInterface<double>& rangeSetting)
    : BuilderBase(parent, "VerticalRangeBuilder"),
      verticalRange_(*this, verticalRange),
      allowedRanges_(*this, allowedRanges),
      probeAttenuation_(*this, probeAttenuation),
      rangeSetting_(*this, rangeSetting) {}

VerticalRangeBuilder::~VerticalRangeBuilder() = default;

void VerticalRangeBuilder::execute() {
  const std::vector<double> allowed = allowedRanges_.getCoerced();
  const double attenuation = probeAttenuation_.getCoerced();
  const double desired = verticalRange_.getDesired();
  const double atInput = desired / attenuation;
  // Called before any check, so an empty allowed list fails as a wiring fault whatever the desired
  // range.
  const double largest = maxElement(allowed);

  if (isInRange(atInput, 0.0, largest)) {
    const double chosen = nextAllowedValue(allowed, atInput);
    rangeSetting_.setCoerced(chosen);
    verticalRange_.setCoerced(chosen * attenuation);
    return;
  }
  // The NaN guards keep a NaN out of this error, so it reaches requireFinite below instead.
  if (!std::isnan(atInput) && !std::isnan(largest) && atat::compareWithTolerance(atInput, largest) == 1) {
    qverr_raise(static_cast<int32_t>(0xBFFA4074), "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0X074L)",
                "dsi/builders/VerticalRangeBuilder", 58, [&](qverr_JsonCursor& cursor) {
                  cursor.addAccessorAttributeUsage(verticalRange_);
                  cursor.addFloatUsage("kUsageTypeInvalidValue", desired);
                  // The maximum is reported at the probe tip, in the same units as the desired
                  // value.
                  cursor.addFloatUsage("kUsageTypeMaxValue", largest * attenuation);
                });
  }
  // The order sets which error a bad value gets: non-finite first, then exact zero, then negative
  // with a minimum of 0. Only a value within tolerance of 0 reaches the final refusal.
  requireFinite(verticalRange_);
  requireNonZero(verticalRange_);
  requireNonNegative(verticalRange_);
  // What is left is a range whose value at the input is within the tolerance of 0: keeping the
  // previous coerced range would let a stale value pass, so it is refused like 0.
  refuseZero(verticalRange_);
}

}  // namespace dsi
