/*
 * Implements the verify-pass rules for Mtick synchronization. Three builder classes hold their
 * accessors as members and compute in execute(); the free functions receive accessors directly and
 * read coerced or desired values, then write coerced results. The trigger builder turns a
 * master-session number into synchronized and master flags. The Mtick pretrigger and posttrigger
 * counts feed the reference-to-reference and start-to-reference holdoffs, and clock rates become
 * the integer counts and padding that synchronization uses. Invalid inputs are reported through
 * raiseInvalidValue or qverr_raise, with kFile as the location.
 */
#include "qvsdo/builders/MtickBuilder.h"

#include <algorithm>
#include <cmath>

#include "atat/CompareWithTolerance.h"
#include "errors/Exception.h"
#include "qvsdo/builders/CheckedCount.h"
#include "qvsdo/builders/Utilities.h"

namespace qvsdo {

namespace {

// Location name passed with every error raised in this file.
constexpr const char* kFile = "qvsdo/builders/MtickBuilder";

// The value the attribute was declared with.
template <class T>
T declaredDefault(const midt::AttributeErrorInfoAccessor<T>& accessor) {
  // Without an attribute the result is a value-initialised T, which is 0 for the numeric types
  // used here. It serves as the floor in mtickPretriggerSamples and as the fallback minimum
  // adjustment.
  const iattr::AttributeInterface<T>* attribute = accessor.attribute();
  return attribute != nullptr ? attribute->getDefaultValue() : T{};
}

}  // namespace

// The session number is fixed at construction and compared with the master session on every
// execute.
MtickTriggerBuilder::MtickTriggerBuilder(midt::internal::DependencyInterface* parent,
                                         midt::CoercedReaderRecruiterInterface<uint32_t>& masterSession,
                                         uint32_t sessionNumber,
                                         midt::CoercedWriterRecruiterInterface<bool>& synchronized,
                                         midt::CoercedWriterRecruiterInterface<bool>& master)
    : BuilderBase(parent, "Mtick Trigger Builder"),
      masterSession_(*this, masterSession),
      sessionNumber_(sessionNumber),
      synchronized_(*this, synchronized),
      master_(*this, master) {}

MtickTriggerBuilder::~MtickTriggerBuilder() = default;

void MtickTriggerBuilder::execute() {
  // For example, a master session of 3 in session 3 gives synchronized and master. A master
  // session of 5 gives synchronized but not master. A value of 0 clears both flags.
  if (masterSession_.getCoerced() == 0) {
    synchronized_.setCoerced(false);
    master_.setCoerced(false);
    return;
  }
  synchronized_.setCoerced(true);
  master_.setCoerced(masterSession_.getCoerced() == sessionNumber_);
}

MtickRefToRefHoldoffBuilder::MtickRefToRefHoldoffBuilder(
    midt::internal::DependencyInterface* parent,
    midt::CoercedReaderRecruiterInterface<double>& actualSampleRate,
    midt::CoercedReaderRecruiterInterface<double>& fpgaClockRate,
    midt::CoercedReaderRecruiterInterface<double>& triggerHoldoff,
    midt::CoercedReaderRecruiterInterface<uint64_t>& mtickPretriggerSamples,
    midt::CoercedReaderRecruiterInterface<uint64_t>& mtickPosttriggerSamples,
    midt::CoercedReaderRecruiterInterface<uint32_t>& pretriggerToReadyCycles,
    midt::CoercedReaderRecruiterInterface<uint32_t>& deadTimeCycles,
    midt::CoercedWriterAttributeRecruiterInterface<double>& minRefToRefHoldoff, uint32_t channelCount,
    midt::CoercedReaderRecruiterInterface<int32_t>& sampleToFpgaClockRatio,
    midt::CoercedReaderRecruiterInterface<uint32_t>& interleaveFactor)
    : BuilderBase(parent, "Mtick Start Trigger To Reference Trigger Holdoff Builder"),
      actualSampleRate_(*this, actualSampleRate),
      fpgaClockRate_(*this, fpgaClockRate),
      triggerHoldoff_(*this, triggerHoldoff),
      mtickPretriggerSamples_(*this, mtickPretriggerSamples),
      mtickPosttriggerSamples_(*this, mtickPosttriggerSamples),
      pretriggerToReadyCycles_(*this, pretriggerToReadyCycles),
      deadTimeCycles_(*this, deadTimeCycles),
      minRefToRefHoldoff_(*this, minRefToRefHoldoff),
      channelCount_(channelCount),
      sampleToFpgaClockRatio_(*this, sampleToFpgaClockRatio),
      interleaveFactor_(*this, interleaveFactor) {}

MtickRefToRefHoldoffBuilder::~MtickRefToRefHoldoffBuilder() = default;

// Extra samples are the sample-to-FPGA ratio times the channel count divided by the interleave
// factor, in integer arithmetic. For example, ratio 4, 2 channels and interleave 2 give 4. An
// interleave of 0 adds nothing instead of dividing.
void MtickRefToRefHoldoffBuilder::execute() {
  const double holdoff = triggerHoldoff_.getCoerced();
  const uint32_t interleave = interleaveFactor_.getCoerced();
  const uint32_t extra =
      interleave == 0 ? 0u
                      : static_cast<uint32_t>(static_cast<uint32_t>(sampleToFpgaClockRatio_.getCoerced()) *
                                              channelCount_) /
                            interleave;
  const uint64_t pretrigger = mtickPretriggerSamples_.getCoerced();
  const uint64_t posttrigger = mtickPosttriggerSamples_.getCoerced();
  // A part the synchronization does not use stays empty rather than growing by the extra samples.
  const uint64_t a = pretrigger == 0 ? 0 : pretrigger + extra;
  const uint64_t b = posttrigger == 0 ? 0 : posttrigger + extra;
  const double fpgaRate = fpgaClockRate_.getCoerced();
  // Sequence time is the padded samples at the actual rate plus the dead-time and
  // pretrigger-to-ready cycles at the FPGA rate. For example, 1008 samples at 1 GS/s is 1.008 µs,
  // and 150 cycles at 250 MHz is 0.6 µs, for 1.608 µs in total.
  const double sequence = static_cast<double>(a + b) / actualSampleRate_.getCoerced() +
                          deadTimeCycles_.getCoerced() / fpgaRate +
                          pretriggerToReadyCycles_.getCoerced() / fpgaRate;
  // The trigger holdoff is kept whenever it is longer than the sequence needs.
  minRefToRefHoldoff_.setCoerced(std::max(holdoff, sequence));
}

minMtickTimebaseAdjustmentBuilder::minMtickTimebaseAdjustmentBuilder(
    midt::internal::DependencyInterface* parent,
    midt::CoercedReaderAttributeRecruiterInterface<double>& sampleClockOffset,
    midt::CoercedReaderRecruiterInterface<double>& sampleClockPeriod,
    midt::CoercedWriterAttributeRecruiterInterface<double>& minAdjustment)
    : BuilderBase(parent, "Min Mtick Timebase Adjustment Builder"),
      sampleClockOffset_(*this, sampleClockOffset),
      sampleClockPeriod_(*this, sampleClockPeriod),
      minAdjustment_(*this, minAdjustment) {}

minMtickTimebaseAdjustmentBuilder::~minMtickTimebaseAdjustmentBuilder() = default;

void minMtickTimebaseAdjustmentBuilder::execute() {
  // A missing attribute counts as not set by the user, so the declared default of the minimum
  // adjustment is used.
  const iattr::AttributeInterface<double>* offset = sampleClockOffset_.attribute();
  const bool setByUser = offset != nullptr && offset->isSetByUser();
  minAdjustment_.setCoerced(setByUser ? sampleClockPeriod_.getCoerced() : declaredDefault(minAdjustment_));
}

void mtickDutyCycleCounts(midt::AttributeCoercedReaderAccessor<uint32_t>& period,
                          midt::AttributeDesiredReaderAccessor<double>& dutyCycle,
                          midt::CoercedWriterAccessor<uint32_t>& positive,
                          midt::CoercedWriterAccessor<uint32_t>& negative) {
  // The range is checked before the desired value is read. For example, period 100 and duty 0.255
  // give floor(25.5) = 25 high counts and 75 low. Clamping to the period keeps the subtraction
  // below from going negative.
  requireInRange(dutyCycle, 0.0, 0.99);
  const uint32_t cycles = period.getCoerced();
  // The range check's tolerance lets a duty a hair below 0 through; it counts as 0.
  const double high =
      std::clamp(std::floor(dutyCycle.getDesired() * cycles), 0.0, static_cast<double>(cycles));
  const uint32_t counts = static_cast<uint32_t>(high);
  positive.setCoerced(counts);
  negative.setCoerced(cycles - counts);
}

void roundToCounts(midt::CoercedReaderAccessor<double>& timebaseRate,
                   midt::CoercedReaderAccessor<int32_t>& decimation,
                   midt::CoercedReaderAccessor<double>& referenceClockRate,
                   midt::AttributeCoercedWriterAccessor<uint64_t>& timebaseCount,
                   midt::AttributeCoercedWriterAccessor<uint64_t>& referenceCount) {
  // The reference clock rate is scaled by the decimation before rounding; for example, 10 MHz with
  // decimation 4 gives 40 000 000. The timebase count is written first.
  const uint64_t timebase = roundedCount64(timebaseRate.getCoerced());
  const uint64_t reference = roundedCount64(referenceClockRate.getCoerced() * decimation.getCoerced());
  timebaseCount.setCoerced(timebase);
  referenceCount.setCoerced(reference);
}

void roundToCountsReversed(midt::CoercedReaderAccessor<double>& timebaseRate,
                           midt::CoercedReaderAccessor<int32_t>& decimation,
                           midt::CoercedReaderAccessor<double>& fpgaClockRate,
                           midt::AttributeCoercedWriterAccessor<uint64_t>& fpgaCount,
                           midt::AttributeCoercedWriterAccessor<uint64_t>& timebaseCount) {
  // The computation matches roundToCounts with the clock rate in the same position, but here the
  // scaled FPGA count is written before the timebase count.
  const uint64_t fpga = roundedCount64(fpgaClockRate.getCoerced() * decimation.getCoerced());
  const uint64_t timebase = roundedCount64(timebaseRate.getCoerced());
  fpgaCount.setCoerced(fpga);
  timebaseCount.setCoerced(timebase);
}

void mtickPretriggerSamples(midt::CoercedReaderAccessor<double>& fpgaClockRate,
                            midt::CoercedReaderAccessor<double>& pipelineDelay,
                            midt::AttributeCoercedReaderAccessor<uint32_t>& granularity,
                            midt::AttributeCoercedReaderAccessor<uint32_t>& maximum,
                            midt::AttributeCoercedWriterAccessor<uint32_t>& result) {
  const uint32_t max = maximum.getCoerced();
  uint32_t q = 0;
  const double delay = pipelineDelay.getCoerced();
  // Without a positive pipeline delay, q stays 0 and the result falls to its declared default. The
  // delay is taken in FPGA cycles with 1.5 times margin and rounded up. For example, 250 MHz and
  // 40 ns give 10 cycles, which becomes 15.
  if (delay > 0) {
    q = checkedCount32(std::ceil(fpgaClockRate.getCoerced() * delay * 1.5));
    // The granule is the attribute's declared default, not its coerced value. A granule of 0 is
    // refused before it is used as a divisor.
    const uint32_t granule = declaredDefault(granularity);
    if (granule == 0) {
      raiseInvalidValue(kFile, 95, [&](qverr_JsonCursor& cursor) {
        cursor.addAccessorAttributeUsage(granularity);
        cursor.addUInt32Usage("kUsageTypeInvalidValue", granule);
      });
    }
    // An exact multiple still gains one granule.
    q = (q / granule + 1) * granule;
  }
  // The stored result is at least the declared default. If it exceeds the maximum, the report
  // shows q before that floor was applied.
  const uint32_t lowest = declaredDefault(result);
  result.setCoerced(q > lowest ? q : lowest);
  if (result.getCoerced() <= max) return;
  raiseInvalidValue(kFile, 100, [&](qverr_JsonCursor& cursor) {
    cursor.addAccessorAttributeUsage(result);
    cursor.addUInt32Usage("kUsageTypeInvalidValue", q);
    cursor.addUInt32Usage("kUsageTypeMaxValue", max);
  });
}

void mtickTotalDelay(midt::CoercedReaderAccessor<double>& connectorDelay,
                     midt::CoercedReaderAccessor<uint32_t>& pipelinedStages,
                     midt::CoercedReaderAccessor<double>& fpgaClockRate,
                     midt::CoercedReaderAccessor<double>& bandwidthDelay,
                     midt::AttributeCoercedWriterAccessor<double>& totalDelay) {
  // For example, 12 pipelined stages at 250 MHz add 48 ns to the connector and bandwidth delays.
  totalDelay.setCoerced(connectorDelay.getCoerced() + bandwidthDelay.getCoerced() +
                        pipelinedStages.getCoerced() / fpgaClockRate.getCoerced());
}

void mtickPeriodFromRate(midt::CoercedReaderAccessor<double>& sampleClockRate,
                         midt::AttributeCoercedWriterAccessor<double>& period) {
  const double rate = sampleClockRate.getCoerced();
  // A rate within the comparison tolerance of 0 is refused before the reciprocal is taken.
  if (atat::compareWithTolerance(rate, 0.0) == 0) raiseInvalidValue(kFile, 186);
  period.setCoerced(1.0 / rate);
}

void mtickStartToRefHoldoff(midt::CoercedReaderAccessor<double>& actualSampleRate,
                            midt::CoercedReaderAccessor<double>& fpgaClockRate,
                            midt::CoercedReaderAccessor<double>& startToRefHoldoff,
                            midt::CoercedReaderAccessor<uint64_t>& mtickPretriggerSamples,
                            midt::CoercedReaderAccessor<uint32_t>& pretriggerToReadyCycles,
                            midt::AttributeCoercedWriterAccessor<double>& effectiveHoldoff) {
  // For example, 256 pretrigger samples at 1 GS/s (256 ns) plus 50 ready cycles at 250 MHz (200
  // ns) need 456 ns. The user's holdoff is used only when it is longer.
  const double needed =
      static_cast<double>(mtickPretriggerSamples.getCoerced()) / actualSampleRate.getCoerced() +
      pretriggerToReadyCycles.getCoerced() / fpgaClockRate.getCoerced();
  effectiveHoldoff.setCoerced(std::max(needed, startToRefHoldoff.getCoerced()));
}

void mtickRecordPadding(midt::CoercedReaderAccessor<bool>& referenceIsMticky,
                        midt::CoercedReaderAccessor<uint32_t>& mtickPeriod,
                        midt::CoercedReaderAccessor<int32_t>& decimation,
                        midt::CoercedReaderAccessor<int32_t>& sampleToFpgaClockRatio,
                        midt::CoercedWriterAccessor<uint64_t>& padding) {
  // Without a synchronized reference trigger there is no padding, and the decimation is not
  // checked.
  if (!referenceIsMticky.getCoerced()) {
    padding.setCoerced(0);
    return;
  }
  const int32_t factor = decimation.getCoerced();
  if (factor == 0) {
    raiseInvalidValue(kFile, 317, [&](qverr_JsonCursor& cursor) {
      cursor.addInt32Usage("kUsageTypeInvalidValue", factor);
    });
  }
  // The Mtick period in FPGA cycles is converted to samples in integer arithmetic. For example,
  // period 100, ratio 4 and decimation 8 give 50 samples, so the padding is 100.
  const uint32_t periodSamples =
      static_cast<uint32_t>(mtickPeriod.getCoerced() *
                            static_cast<uint32_t>(sampleToFpgaClockRatio.getCoerced())) /
      static_cast<uint32_t>(factor);
  padding.setCoerced(2 * static_cast<uint64_t>(periodSamples));
}

void checkMtickTriggerSource(midt::CoercedReaderAccessor<bool>& referenceIsMticky,
                             midt::CoercedReaderAccessor<bool>& startIsMticky,
                             midt::CoercedReaderAccessor<bool>& externalSampleClock,
                             midt::AttributeDesiredReaderAccessor<std::string>& timebaseSource) {
  // Only a synchronized start or reference trigger combined with an external sample clock is
  // refused. The report carries the desired timebase source string.
  const bool synchronized = referenceIsMticky.getCoerced() || startIsMticky.getCoerced();
  if (!synchronized || !externalSampleClock.getCoerced()) return;
  const std::string source = timebaseSource.getDesired();
  qverr_raise(static_cast<int32_t>(0xBFFA40B8), "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0x0B8L)", kFile,
              354, [&](qverr_JsonCursor& cursor) {
                cursor.addAccessorAttributeUsage(timebaseSource);
                cursor.addStringUsage("kUsageTypeInvalidValue", source);
              });
}

void sampleClockOffsetRange(midt::CoercedReaderAccessor<double>& onboardSampleClockRate,
                            midt::AttributeDesiredReaderAccessor<double>& offset,
                            midt::CoercedWriterAccessor<double>& offsetSeconds) {
  // The offset may be at most half an onboard sample period either way; for example, at 1 GHz that
  // is ±0.5 ns. The desired value is then copied unchanged into the seconds output.
  const double halfPeriod = 0.5 / onboardSampleClockRate.getCoerced();
  requireInRange(offset, -halfPeriod, halfPeriod);
  offsetSeconds.setCoerced(offset.getDesired());
}

}  // namespace qvsdo
