/*
 * Coerces the bandwidth attribute. A desired value equal to 0 within tolerance takes the coerced
 * default bandwidth, and -1 takes the largest allowed bandwidth. A value above 0 and up to the
 * largest is rounded up to the next allowed bandwidth. Anything else raises an invalid-value error
 * that reports the desired value with the bounds 0 and the largest.
 */
#include "dsi/builders/BandwidthBuilder.h"

#include "atat/CompareWithTolerance.h"
#include "dsi/builders/BuilderUtils.h"
#include "errors/Exception.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"

namespace dsi {

BandwidthBuilder::BandwidthBuilder(
    midt::internal::DependencyInterface* parent,
    midt::CoercedWriterAttributeRecruiterInterface<double>& bandwidth,
    midt::CoercedReaderRecruiterInterface<std::vector<double>>& allowedBandwidths,
    midt::CoercedReaderRecruiterInterface<double>& defaultBandwidth)
    : BuilderBase(parent, "BandwidthBuilder"),
      bandwidth_(*this, bandwidth),
      allowedBandwidths_(*this, allowedBandwidths),
      defaultBandwidth_(*this, defaultBandwidth) {}

BandwidthBuilder::~BandwidthBuilder() = default;

void BandwidthBuilder::execute() {
  const double desired = bandwidth_.getDesired();
  const std::vector<double> allowed = allowedBandwidths_.getCoerced();
  // This is computed before any branch, so an empty allowed list fails as a wiring fault even when
  // the desired value is 0 or -1.
  const double largest = maxElement(allowed);

  if (atat::compareWithTolerance(desired, 0.0) == 0) {
    bandwidth_.setCoerced(defaultBandwidth_.getCoerced());
  } else if (atat::compareWithTolerance(desired, -1.0) == 0) {
    bandwidth_.setCoerced(largest);
  } else if (isInRange(desired, 0.0, largest)) {
    // nextAllowedValue assumes an ascending list. For example, with allowed {20e6, 100e6, 200e6},
    // a desired 50e6 lands at position 1 and is coerced to 100e6.
    bandwidth_.setCoerced(nextAllowedValue(allowed, desired));
  } else {
    // This is reached by negative values other than -1, by values above the largest, and by a NaN
    // that fails the two tolerance tests, because isInRange is false for NaN.
    qverr_raise(qvmxl::kErrorInvalidAttributeValue, "qvmxl::kErrorInvalidAttributeValue",
                "dsi/builders/BandwidthBuilder", 61, [&](qverr_JsonCursor& cursor) {
                  cursor.addAccessorAttributeUsage(bandwidth_);
                  cursor.addFloatUsage("kUsageTypeInvalidValue", desired);
                  cursor.addFloatUsage("kUsageTypeMinValue", 0.0);
                  cursor.addFloatUsage("kUsageTypeMaxValue", largest);
                });
  }
}

}  // namespace dsi
