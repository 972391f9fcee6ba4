/*
 * Rules for the clocking settings, written as free functions. Each reads its inputs through
 * accessors, then either writes a coerced result or raises an invalid-value error through refuse,
 * whose optional callback fills in the error's usage details. Three of the checks return at once
 * unless an external sample clock is in use. The reference/sample source check raises its own
 * qvmxl error instead of going through refuse. digitalTriggerSourceName never refuses anything.
 */
#include "qvsdo/builders/ClockingBuilders.h"

#include <algorithm>
#include <utility>

#include "atat/CompareWithTolerance.h"
#include "errors/Exception.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "qvsdo/ClockingTerminal.h"
#include "qvsdo/builders/Utilities.h"

namespace qvsdo {
namespace {

// Every error raised in this file uses this as its file name, through refuse and through
// qverr_raise.
constexpr const char* kFile = "qvsdo/builders/ClockingBuilders";
// These rates are in hertz. 10e6 is the only rate accepted from the backplane and from the clock
// inputs, and 100e6 is used when there is no reference source.
constexpr double kBackplaneClockRate = 10000000.0;
constexpr double kNoReferenceClockRate = 100000000.0;

// detail is a callable taking a qverr_JsonCursor& that adds usage entries to the error. Because
// refuse is [[noreturn]], a call to it ends the caller's path, so no return or break is needed
// after it.
template <class Detail>
[[noreturn]] void refuse(int32_t line, Detail&& detail) {
  raiseInvalidValue(kFile, line, std::forward<Detail>(detail));
}
// Raises the invalid-value error with no usage details.
[[noreturn]] void refuse(int32_t line) { raiseInvalidValue(kFile, line); }

}  // namespace

void resolveClockingTerminal(midt::CoercedReaderAccessor<std::vector<ClockingTerminal>>& allowed,
                             midt::AttributeDesiredReaderAccessor<std::string>& desired,
                             midt::CoercedWriterAccessor<ClockingTerminal>& terminal) {
  const std::vector<ClockingTerminal> terminals = allowed.getCoerced();
  const std::string name = desired.getDesired();
  // The desired text is converted to a terminal first, so membership is tested on terminals rather
  // than on names.
  const ClockingTerminal chosen = clockingTerminalFromName(name);
  if (std::find(terminals.begin(), terminals.end(), chosen) != terminals.end()) {
    terminal.setCoerced(chosen);
    return;
  }
  // When the terminal is refused, the error lists the desired attribute, the rejected text and the
  // names of all allowed terminals, in list order.
  std::vector<std::string> names;
  for (ClockingTerminal t : terminals) names.push_back(clockingTerminalName(t));
  refuse(36, [&](qverr_JsonCursor& cursor) {
    cursor.addAccessorAttributeUsage(desired);
    cursor.addStringUsage("kUsageTypeInvalidValue", name);
    cursor.addStringListUsage(qverr_makeValidStringValuesUsage(names));
  });
}

void referenceClockRateForSource(midt::CoercedReaderAccessor<ClockingTerminal>& source,
                                 midt::AttributeCoercedWriterAccessor<double>& rateAttribute,
                                 midt::CoercedWriterAccessor<double>& rate) {
  // Only the backplane case writes the rate attribute; the no-source case leaves it untouched.
  // Example: with ClkIn as source and a desired rate of 10000000.0, the rate becomes 10e6; a
  // desired rate of 20e6 is refused, with 10e6 given as the valid value.
  switch (source.getCoerced()) {
    case kClockingTerminalNoSource:
      rate.setCoerced(kNoReferenceClockRate);
      return;
    case kClockingTerminalPxiClk:
      rateAttribute.setCoerced(kBackplaneClockRate);
      rate.setCoerced(kBackplaneClockRate);
      return;
    case kClockingTerminalClkIn:
    case kClockingTerminalAux0ClkIn: {
      const double desired = rateAttribute.getDesired();
      if (atat::compareWithTolerance(desired, kBackplaneClockRate) == 0) {
        rate.setCoerced(kBackplaneClockRate);
        return;
      }
      refuse(69, [&](qverr_JsonCursor& cursor) {
        cursor.addAccessorAttributeUsage(rateAttribute);
        cursor.addFloatUsage("kUsageTypeInvalidValue", desired);
        cursor.addFloatUsage("kUsageTypeValidValues", kBackplaneClockRate);
      });
    }
    // Any other terminal, including the internal timebase, is refused without details.
    default:
      refuse(74);
  }
}

void divideRateByDivisor(midt::CoercedReaderAccessor<double>& rate,
                         midt::CoercedReaderAccessor<int32_t>& divisor,
                         midt::CoercedWriterAccessor<double>& result) {
  const int32_t by = divisor.getCoerced();
  // A divisor of 0 (an external clock's divisor is checked only later) would make the rate
  // infinite and reach the integer conversions of the record rules.
  if (by < 1) refuse(96);
  // Example: a rate of 100e6 with a divisor of 4 gives 25e6.
  result.setCoerced(rate.getCoerced() / static_cast<double>(by));
}

void externalClockRateRange(midt::CoercedReaderAccessor<bool>& externalInUse,
                            midt::CoercedReaderAccessor<ClockingTerminal>& sampleSource,
                            midt::CoercedReaderAccessor<double>& onboardRate,
                            midt::CoercedReaderAccessor<Interval>& externalRange,
                            midt::AttributeCoercedWriterAccessor<double>& timebaseRate) {
  if (!externalInUse.getCoerced()) return;
  // With the internal timebase as the sample source, the allowed range shrinks to the single
  // onboard rate, so only that rate passes. Otherwise the external source's interval sets the
  // bounds.
  if (sampleSource.getCoerced() == kClockingTerminalInternalTimebase) {
    const double onboard = onboardRate.getCoerced();
    requireInRange(timebaseRate, onboard, onboard);
  } else {
    const Interval range = externalRange.getCoerced();
    requireInRange(timebaseRate, range.low, range.high);
  }
}

void requireUnitValue(midt::CoercedReaderAccessor<bool>& externalInUse,
                      midt::AttributeDesiredReaderAccessor<int32_t>& multiplier) {
  if (!externalInUse.getCoerced()) return;
  const int32_t desired = multiplier.getDesired();
  // Only exactly 1 passes. The error reports the desired value, with 1 as the only valid value.
  if (desired == 1) return;
  refuse(120, [&](qverr_JsonCursor& cursor) {
    cursor.addAccessorAttributeUsage(multiplier);
    cursor.addInt32Usage("kUsageTypeInvalidValue", desired);
    cursor.addInt32Usage("kUsageTypeValidValues", 1);
  });
}

void checkDivisorRange(midt::CoercedReaderAccessor<bool>& externalInUse,
                       midt::CoercedReaderAccessor<int32_t>& maximum,
                       midt::AttributeDesiredReaderAccessor<int32_t>& divisor) {
  if (!externalInUse.getCoerced()) return;
  const int32_t largest = maximum.getCoerced();
  const int32_t desired = divisor.getDesired();
  // Example: with a maximum of 8, desired values 1 through 8 pass, while 0 or 9 are refused with
  // the bounds 1 and 8 in the error. A maximum below 1 refuses every value.
  if (desired >= 1 && desired <= largest) return;
  refuse(143, [&](qverr_JsonCursor& cursor) {
    cursor.addAccessorAttributeUsage(divisor);
    cursor.addInt32Usage("kUsageTypeInvalidValue", desired);
    cursor.addInt32Usage("kUsageTypeMinValue", 1);
    cursor.addInt32Usage("kUsageTypeMaxValue", largest);
  });
}

void checkRefClockSourceGivenSampleClockSource(midt::CoercedReaderAccessor<ClockingTerminal>& first,
                                               midt::CoercedReaderAccessor<ClockingTerminal>& second) {
  // The check passes when either terminal is NoSource. Two real sources together raise the
  // specific qvmxl error rather than the generic invalid-value one.
  if (first.getCoerced() == kClockingTerminalNoSource || second.getCoerced() == kClockingTerminalNoSource)
    return;
  qverr_raise(qvmxl::kErrorInvalidRefClkSrcGivenSampClkSrc, "qvmxl::kErrorInvalidRefClkSrcGivenSampClkSrc",
              kFile, 156);
}

void digitalTriggerSourceName(midt::CoercedReaderAccessor<std::string>& source,
                              midt::CoercedReaderAccessor<TriggerType>& type,
                              midt::CoercedWriterAccessor<std::string>& routeSource) {
  // Any trigger type other than digital writes the empty string, even when a source name is set.
  routeSource.setCoerced(type.getCoerced() == kTriggerTypeDigital ? source.getCoerced() : std::string());
}

}  // namespace qvsdo
