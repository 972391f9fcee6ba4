// The rules that settle the clock sources, the exported clocks, the reference and sample rates,
// the combinations that are refused, and the source terminal of each imported trigger route.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "midt/Accessors.h"
#include "qvsdo/ScopeValueTypes.h"

namespace qvsdo {

// The terminal named by the desired text, when the allowed list holds it.
void resolveClockingTerminal(midt::CoercedReaderAccessor<std::vector<ClockingTerminal>>& allowed,
                             midt::AttributeDesiredReaderAccessor<std::string>& desired,
                             midt::CoercedWriterAccessor<ClockingTerminal>& terminal);

// 100 MHz without a source; 10 MHz from the backplane, and from an input only when asked for.
void referenceClockRateForSource(midt::CoercedReaderAccessor<ClockingTerminal>& source,
                                 midt::AttributeCoercedWriterAccessor<double>& rateAttribute,
                                 midt::CoercedWriterAccessor<double>& rate);

// A divisor below 1 is refused before dividing.
void divideRateByDivisor(midt::CoercedReaderAccessor<double>& rate,
                         midt::CoercedReaderAccessor<int32_t>& divisor,
                         midt::CoercedWriterAccessor<double>& result);

// With an external sample clock, its desired rate must lie in the range the source allows.
void externalClockRateRange(midt::CoercedReaderAccessor<bool>& externalInUse,
                            midt::CoercedReaderAccessor<ClockingTerminal>& sampleSource,
                            midt::CoercedReaderAccessor<double>& onboardRate,
                            midt::CoercedReaderAccessor<Interval>& externalRange,
                            midt::AttributeCoercedWriterAccessor<double>& timebaseRate);

// With an external sample clock, the multiplier must be 1.
void requireUnitValue(midt::CoercedReaderAccessor<bool>& externalInUse,
                      midt::AttributeDesiredReaderAccessor<int32_t>& multiplier);

// With an external sample clock, the divisor must lie in [1, maximum].
void checkDivisorRange(midt::CoercedReaderAccessor<bool>& externalInUse,
                       midt::CoercedReaderAccessor<int32_t>& maximum,
                       midt::AttributeDesiredReaderAccessor<int32_t>& divisor);

// At most one of the two terminals may be other than "VAL_NO_SOURCE".
void checkRefClockSourceGivenSampleClockSource(midt::CoercedReaderAccessor<ClockingTerminal>& first,
                                               midt::CoercedReaderAccessor<ClockingTerminal>& second);

// The source name for a digital trigger, else "" (nothing imported).
void digitalTriggerSourceName(midt::CoercedReaderAccessor<std::string>& source,
                              midt::CoercedReaderAccessor<TriggerType>& type,
                              midt::CoercedWriterAccessor<std::string>& routeSource);

}  // namespace qvsdo
