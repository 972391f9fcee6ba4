/*
 * Passes a desired double on as the coerced value, or raises an invalid value that names the
 * attribute, the value and the bound 0.
 */
#include "qvsdo/builders/GreaterThanZeroBuilder.h"

#include <cmath>

#include "atat/CompareWithTolerance.h"
#include "errors/Exception.h"
#include "qvsdo/builders/Utilities.h"

namespace qvsdo {

void requireGreaterThanZero(midt::AttributeDesiredReaderAccessor<double>& desired,
                            midt::CoercedWriterAccessor<double>& output) {
  const double value = desired.getDesired();
  // NaN is excluded before the tolerant compare, so only a finite value that the compare ranks
  // above 0 passes; a value within tolerance of 0 fails.
  if (!std::isnan(value) && atat::compareWithTolerance(value, 0.0) == 1 && std::isfinite(value)) {
    output.setCoerced(value);
    return;
  }
  raiseInvalidValue("qvsdo/builders/GreaterThanZeroBuilder", 25, [&](qverr_JsonCursor& cursor) {
    cursor.addAccessorAttributeUsage(desired);
    cursor.addFloatUsage("kUsageTypeInvalidValue", value);
    cursor.addInt32Usage("kUsageTypeValMustBeGreaterThan", 0);
  });
}

}  // namespace qvsdo
