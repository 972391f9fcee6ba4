// The rules that tie the synchronization library's internal attributes into the verify pass:
// whether the triggers are Mtick-synchronized and mastered here, the Mtick duty-cycle counts,
// delays, holdoffs and record padding, the clock rates as the integer counts the library reads,
// and the combinations synchronization forbids.
#pragma once

#include <cstdint>
#include <string>

#include "midt/Accessors.h"
#include "midt/BuilderBase.h"

namespace qvsdo {

// A master-session value of 0 means the trigger is not synchronized; this session's own number
// means it is synchronized and mastered here.
class MtickTriggerBuilder : public midt::BuilderBase {
 public:
  MtickTriggerBuilder(midt::internal::DependencyInterface* parent,
                      midt::CoercedReaderRecruiterInterface<uint32_t>& masterSession, uint32_t sessionNumber,
                      midt::CoercedWriterRecruiterInterface<bool>& synchronized,
                      midt::CoercedWriterRecruiterInterface<bool>& master);
  ~MtickTriggerBuilder() override;
  void execute() override;

 private:
  midt::CoercedReaderAccessor<uint32_t> masterSession_;
  uint32_t sessionNumber_;
  midt::CoercedWriterAccessor<bool> synchronized_;
  midt::CoercedWriterAccessor<bool> master_;
};

// The shortest reference-to-reference holdoff a synchronized record sequence allows, or the
// trigger holdoff when that is longer.
class MtickRefToRefHoldoffBuilder : public midt::BuilderBase {
 public:
  MtickRefToRefHoldoffBuilder(midt::internal::DependencyInterface* parent,
                              midt::CoercedReaderRecruiterInterface<double>& actualSampleRate,
                              midt::CoercedReaderRecruiterInterface<double>& fpgaClockRate,
                              midt::CoercedReaderRecruiterInterface<double>& triggerHoldoff,
                              midt::CoercedReaderRecruiterInterface<uint64_t>& mtickPretriggerSamples,
                              midt::CoercedReaderRecruiterInterface<uint64_t>& mtickPosttriggerSamples,
                              midt::CoercedReaderRecruiterInterface<uint32_t>& pretriggerToReadyCycles,
                              midt::CoercedReaderRecruiterInterface<uint32_t>& deadTimeCycles,
                              midt::CoercedWriterAttributeRecruiterInterface<double>& minRefToRefHoldoff,
                              uint32_t channelCount,
                              midt::CoercedReaderRecruiterInterface<int32_t>& sampleToFpgaClockRatio,
                              midt::CoercedReaderRecruiterInterface<uint32_t>& interleaveFactor);
  ~MtickRefToRefHoldoffBuilder() override;
  void execute() override;

 private:
  midt::CoercedReaderAccessor<double> actualSampleRate_;
  midt::CoercedReaderAccessor<double> fpgaClockRate_;
  midt::CoercedReaderAccessor<double> triggerHoldoff_;
  midt::CoercedReaderAccessor<uint64_t> mtickPretriggerSamples_;
  midt::CoercedReaderAccessor<uint64_t> mtickPosttriggerSamples_;
  midt::CoercedReaderAccessor<uint32_t> pretriggerToReadyCycles_;
  midt::CoercedReaderAccessor<uint32_t> deadTimeCycles_;
  midt::AttributeCoercedWriterAccessor<double> minRefToRefHoldoff_;
  uint32_t channelCount_;
  midt::CoercedReaderAccessor<int32_t> sampleToFpgaClockRatio_;
  midt::CoercedReaderAccessor<uint32_t> interleaveFactor_;
};

// One sample clock period when the user set the absolute sample clock offset, else the
// attribute's own default.
class minMtickTimebaseAdjustmentBuilder : public midt::BuilderBase {
 public:
  minMtickTimebaseAdjustmentBuilder(midt::internal::DependencyInterface* parent,
                                    midt::CoercedReaderAttributeRecruiterInterface<double>& sampleClockOffset,
                                    midt::CoercedReaderRecruiterInterface<double>& sampleClockPeriod,
                                    midt::CoercedWriterAttributeRecruiterInterface<double>& minAdjustment);
  ~minMtickTimebaseAdjustmentBuilder() override;
  void execute() override;

 private:
  midt::AttributeCoercedReaderAccessor<double> sampleClockOffset_;
  midt::CoercedReaderAccessor<double> sampleClockPeriod_;
  midt::AttributeCoercedWriterAccessor<double> minAdjustment_;
};

// The high and low parts of the Mtick period for a duty cycle of 0 to 0.99.
void mtickDutyCycleCounts(midt::AttributeCoercedReaderAccessor<uint32_t>& period,
                          midt::AttributeDesiredReaderAccessor<double>& dutyCycle,
                          midt::CoercedWriterAccessor<uint32_t>& positive,
                          midt::CoercedWriterAccessor<uint32_t>& negative);

// The timebase rate and the reference clock rate times the decimation, as rounded counts.
void roundToCounts(midt::CoercedReaderAccessor<double>& timebaseRate,
                   midt::CoercedReaderAccessor<int32_t>& decimation,
                   midt::CoercedReaderAccessor<double>& referenceClockRate,
                   midt::AttributeCoercedWriterAccessor<uint64_t>& timebaseCount,
                   midt::AttributeCoercedWriterAccessor<uint64_t>& referenceCount);

// The FPGA clock rate copy times the decimation, then the timebase rate, as rounded counts.
void roundToCountsReversed(midt::CoercedReaderAccessor<double>& timebaseRate,
                           midt::CoercedReaderAccessor<int32_t>& decimation,
                           midt::CoercedReaderAccessor<double>& fpgaClockRate,
                           midt::AttributeCoercedWriterAccessor<uint64_t>& fpgaCount,
                           midt::AttributeCoercedWriterAccessor<uint64_t>& timebaseCount);

// The Mtick pipeline-delay count: the pipeline delay with half again as margin, in whole
// granules above it, never below the result's default and never above the maximum.
void mtickPretriggerSamples(midt::CoercedReaderAccessor<double>& fpgaClockRate,
                            midt::CoercedReaderAccessor<double>& pipelineDelay,
                            midt::AttributeCoercedReaderAccessor<uint32_t>& granularity,
                            midt::AttributeCoercedReaderAccessor<uint32_t>& maximum,
                            midt::AttributeCoercedWriterAccessor<uint32_t>& result);

// The I/O connector and bandwidth delays plus the pipelined stages in seconds.
void mtickTotalDelay(midt::CoercedReaderAccessor<double>& connectorDelay,
                     midt::CoercedReaderAccessor<uint32_t>& pipelinedStages,
                     midt::CoercedReaderAccessor<double>& fpgaClockRate,
                     midt::CoercedReaderAccessor<double>& bandwidthDelay,
                     midt::AttributeCoercedWriterAccessor<double>& totalDelay);

// The sample clock period; a rate of 0 is refused.
void mtickPeriodFromRate(midt::CoercedReaderAccessor<double>& sampleClockRate,
                         midt::AttributeCoercedWriterAccessor<double>& period);

// The start-to-reference holdoff that the Mtick pretrigger samples need, or the user's when longer.
void mtickStartToRefHoldoff(midt::CoercedReaderAccessor<double>& actualSampleRate,
                            midt::CoercedReaderAccessor<double>& fpgaClockRate,
                            midt::CoercedReaderAccessor<double>& startToRefHoldoff,
                            midt::CoercedReaderAccessor<uint64_t>& mtickPretriggerSamples,
                            midt::CoercedReaderAccessor<uint32_t>& pretriggerToReadyCycles,
                            midt::AttributeCoercedWriterAccessor<double>& effectiveHoldoff);

// Two Mtick periods of samples pad each record of a synchronized reference trigger.
void mtickRecordPadding(midt::CoercedReaderAccessor<bool>& referenceIsMticky,
                        midt::CoercedReaderAccessor<uint32_t>& mtickPeriod,
                        midt::CoercedReaderAccessor<int32_t>& decimation,
                        midt::CoercedReaderAccessor<int32_t>& sampleToFpgaClockRatio,
                        midt::CoercedWriterAccessor<uint64_t>& padding);

// Synchronized triggers cannot run on an external sample clock.
void checkMtickTriggerSource(midt::CoercedReaderAccessor<bool>& referenceIsMticky,
                             midt::CoercedReaderAccessor<bool>& startIsMticky,
                             midt::CoercedReaderAccessor<bool>& externalSampleClock,
                             midt::AttributeDesiredReaderAccessor<std::string>& timebaseSource);

// The absolute sample clock offset may move the clock by half a sample period either way.
void sampleClockOffsetRange(midt::CoercedReaderAccessor<double>& onboardSampleClockRate,
                            midt::AttributeDesiredReaderAccessor<double>& offset,
                            midt::CoercedWriterAccessor<double>& offsetSeconds);

}  // namespace qvsdo
