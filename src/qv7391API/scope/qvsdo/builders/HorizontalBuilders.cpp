/*
 * Holds the horizontal timing rules: checking the reference position, splitting a record into pre-
 * and post-trigger samples, record duration, reciprocals, resolving the minimum sample rate
 * against time per record, choosing a decimation of the onboard clock and scaling the record
 * length to the rate reached. Each function reads its inputs through accessors and writes coerced
 * outputs. Every refusal goes through refuse, which passes kFile to raiseInvalidValue.
 */
#include "qvsdo/builders/HorizontalBuilders.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "atat/CompareWithTolerance.h"
#include "errors/Exception.h"
#include "qvsdo/builders/CheckedCount.h"
#include "qvsdo/builders/Utilities.h"

namespace qvsdo {
namespace {

constexpr const char* kFile = "qvsdo/builders/HorizontalBuilders";
// Reported as the attribute identifier when a requested rate is refused, because
// decimationForMinSampleRate has no accessor for the minimum sample rate attribute that it could
// name.
constexpr uint32_t kMinSampleRateId = 1150009;

// Marked [[noreturn]], so code after a refuse call runs only if the preceding check passed.
template <class Detail>
[[noreturn]] void refuse(int32_t line, Detail&& detail) {
  raiseInvalidValue(kFile, line, std::forward<Detail>(detail));
}

}  // namespace

void referencePositionRange(midt::AttributeDesiredReaderAccessor<double>& position) {
  requireInRange(position, 0.0, 100.0);
}

void splitRecordByReferencePercent(midt::CoercedReaderAccessor<double>& position,
                                   midt::CoercedReaderAccessor<int64_t>& recordLength,
                                   midt::CoercedWriterAccessor<uint64_t>& pretrigger,
                                   midt::CoercedWriterAccessor<uint64_t>& posttrigger) {
  const int64_t length = recordLength.getCoerced();
  // Example: a position of 25 with a length of 1000 gives 250 pretrigger samples and 750
  // posttrigger samples.
  const uint64_t pre = checkedCount64(position.getCoerced() / 100.0 * static_cast<double>(length));
  pretrigger.setCoerced(pre);
  posttrigger.setCoerced(static_cast<uint64_t>(length) - pre);
}

void reciprocal(midt::CoercedReaderAccessor<double>& value, midt::CoercedWriterAccessor<double>& result) {
  // Example: a rate of 250e6 gives a period of 4e-9.
  result.setCoerced(1.0 / value.getCoerced());
}

void recordDuration(midt::CoercedReaderAccessor<bool>& highResolution,
                    midt::CoercedReaderAccessor<double>& fpgaRate,
                    midt::CoercedReaderAccessor<uint32_t>& rearmCycles,
                    midt::CoercedReaderAccessor<uint32_t>& holdoffCycles,
                    midt::CoercedWriterAccessor<double>& seconds) {
  uint32_t cycles = holdoffCycles.getCoerced();
  // In high resolution the longer of the holdoff and rearm cycle counts is used: holdoff 100,
  // rearm 250 and an FPGA rate of 250e6 give 1e-6 seconds.
  if (highResolution.getCoerced()) cycles = std::max(cycles, rearmCycles.getCoerced());
  seconds.setCoerced(static_cast<double>(cycles) / fpgaRate.getCoerced());
}

void resolveHorizontalTiming(midt::AttributeDesiredReaderAccessor<double>& minSampleRate,
                             midt::AttributeDesiredReaderAccessor<int64_t>& minPoints,
                             midt::AttributeCoercedWriterAccessor<double>& timePerRecord,
                             midt::CoercedWriterAccessor<double>& requestedRate) {
  // The comparison is false for NaN, so zero, negative values, NaN and infinity are all refused.
  const auto requirePositive = [](const auto& accessor, double value, int32_t line) {
    if (value > 0.0 && std::isfinite(value)) return;
    refuse(line, [&](qverr_JsonCursor& cursor) {
      cursor.addAccessorAttributeUsage(accessor);
      cursor.addFloatUsage("kUsageTypeInvalidValue", value);
      cursor.addFloatUsage("kUsageTypeValMustBeGreaterThan", 0.0);
    });
  };
  const double rate = minSampleRate.getDesired();
  requirePositive(minSampleRate, rate, 149);
  const double duration = timePerRecord.getDesired();
  requirePositive(timePerRecord, duration, 156);
  const int64_t points = minPoints.getDesired();
  if (points <= 0) {
    refuse(163, [&](qverr_JsonCursor& cursor) {
      cursor.addAccessorAttributeUsage(minPoints);
      cursor.addInt64Usage("kUsageTypeInvalidValue", points);
      cursor.addInt32Usage("kUsageTypeValMustBeGreaterThan", 0);
    });
  }

  const iattr::AttributeInterface<double>* rateAttribute = minSampleRate.attribute();
  // A rate set by the user wins: 1000 points at 1e6 gives a time of 1e-3. Otherwise the rate is
  // derived from the duration, and the added 1e-12 leaves it slightly below points divided by
  // duration.
  if (rateAttribute != nullptr && rateAttribute->isSetByUser()) {
    timePerRecord.setCoerced(static_cast<double>(points) / rate);
    requestedRate.setCoerced(rate);
  } else {
    requestedRate.setCoerced(static_cast<double>(points) / (duration + 1e-12));
    timePerRecord.setCoerced(duration);
  }
}

void decimationForMinSampleRate(midt::CoercedReaderAccessor<double>& requestedRate,
                                midt::CoercedReaderAccessor<int32_t>& maximumDecimation,
                                midt::CoercedReaderAccessor<bool>& externalInUse,
                                midt::CoercedReaderAccessor<double>& onboardRate,
                                midt::CoercedWriterAccessor<int32_t>& decimation) {
  // With an external clock the function returns without writing a decimation.
  if (externalInUse.getCoerced()) return;
  const double requested = requestedRate.getCoerced();
  const double onboard = onboardRate.getCoerced();
  if (requested - onboard > 1e-12 || !(requested > 0.0) || !std::isfinite(requested)) {
    refuse(221, [&](qverr_JsonCursor& cursor) {
      cursor.addInt32Usage("kUsageTypeAttributeIdentifier", static_cast<int32_t>(kMinSampleRateId));
      cursor.addFloatUsage("kUsageTypeInvalidValue", requested);
      cursor.addFloatUsage("kUsageTypeMaxValue", onboard);
    });
  }
  const int32_t maximum = maximumDecimation.getCoerced();
  // Example: onboard 250e6 and requested 100e6 give a ratio of 2.5 and whole 2; 250e6/3 is below
  // the request, so the decimation stays 2, giving 125e6. If whole exceeds the maximum, the
  // maximum is used.
  const double whole = std::floor(onboard / requested + 1e-12);
  int32_t result = maximum;
  if (!(whole > maximum)) {
    double chosen = whole;
    if (!(whole + 1 > maximum) && atat::compareWithTolerance(onboard / (whole + 1), requested) != -1)
      chosen += 1;
    result = checkedInt32(chosen);
  }
  decimation.setCoerced(result);
}

void scaleRecordLengthToRate(midt::CoercedReaderAccessor<bool>& externalInUse,
                             midt::CoercedReaderAccessor<double>& requestedRate,
                             midt::CoercedReaderAccessor<double>& actualRate,
                             midt::AttributeCoercedReaderAccessor<int64_t>& minPoints,
                             midt::AttributeCoercedWriterAccessor<int64_t>& recordLength) {
  const int64_t points = minPoints.getCoerced();
  if (externalInUse.getCoerced()) {
    // With an external clock the minimum point count is used unscaled.
    recordLength.setCoerced(points);
    return;
  }
  const double seconds = static_cast<double>(points) / requestedRate.getCoerced();
  // Example: 1000 points at a requested 1e6 is 1e-3 seconds, which at an actual 1.25e6 gives 1250.
  // The small subtractions make a product that is whole, or a hair above whole, round to itself
  // rather than to the next integer.
  const double length = std::ceil(actualRate.getCoerced() * (seconds - 1e-12) - 1e-12);
  // 2^63 itself does not fit either, and a NaN must not pass as a length.
  if (!(length < 9223372036854775808.0)) {
    refuse(297, [&](qverr_JsonCursor& cursor) {
      cursor.addAccessorAttributeUsage(minPoints);
      cursor.addFloatUsage("kUsageTypeValue", length);
      cursor.addInt64Usage("kUsageTypeMaxValue", std::numeric_limits<int64_t>::max());
    });
  }
  recordLength.setCoerced(checkedInt64(length));
}

}  // namespace qvsdo
