// The trigger rules of the verify pass: which sources and settings the trigger type allows, the
// trigger levels as converter codes, the trigger-type flags of the other triggers, and the trigger
// delay and auto-trigger waits in FPGA clocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "midt/Accessors.h"
#include "midt/BuilderBase.h"
#include "qvsdo/ScopeValueTypes.h"

namespace qvsdo {

class TriggerAttributeGroup;

// Writes the channel names "0", "1", ... for the analog and video types, else an empty list.
class AllowedTriggerSourcesBuilder : public midt::BuilderBase {
 public:
  AllowedTriggerSourcesBuilder(midt::internal::DependencyInterface* parent, uint32_t channelCount,
                               midt::CoercedReaderRecruiterInterface<TriggerType>& triggerType,
                               midt::CoercedWriterRecruiterInterface<midt::types::StringVector>& allowed);
  ~AllowedTriggerSourcesBuilder() override;
  void execute() override;

 private:
  std::vector<std::string> channelNames_;
  midt::CoercedReaderAccessor<TriggerType> triggerType_;
  midt::CoercedWriterAccessor<midt::types::StringVector> allowed_;
};

// The trigger levels as codes of the trigger channel's converter (level in the top bits) and the
// coerced levels as the voltages those codes stand for.
class AnalogTriggerLevelBuilder : public midt::BuilderBase {
 public:
  AnalogTriggerLevelBuilder(midt::internal::DependencyInterface* parent, TriggerAttributeGroup& trigger,
                            midt::CoercedReaderRecruiterInterface<double>& hysteresisInode,
                            midt::CoercedReaderRecruiterInterface<Interval>& actualRange,
                            midt::CoercedReaderRecruiterInterface<uint32_t>& resolutionBits,
                            midt::CoercedWriterRecruiterInterface<int32_t>& lowLevelInode,
                            midt::CoercedWriterRecruiterInterface<int32_t>& highLevelInode);
  ~AnalogTriggerLevelBuilder() override;
  void execute() override;

 private:
  midt::CoercedReaderAccessor<TriggerType> triggerType_;
  midt::CoercedReaderAccessor<TriggerSlope> slope_;
  midt::CoercedReaderAccessor<double> hysteresisInode_;
  midt::CoercedReaderAccessor<Interval> actualRange_;
  midt::CoercedReaderAccessor<uint32_t> resolutionBits_;
  midt::AttributeCoercedWriterAccessor<double> level_;
  midt::AttributeCoercedWriterAccessor<double> hysteresis_;
  midt::AttributeCoercedWriterAccessor<double> windowLowLevel_;
  midt::AttributeCoercedWriterAccessor<double> windowHighLevel_;
  midt::CoercedWriterAccessor<int32_t> lowLevelInode_;
  midt::CoercedWriterAccessor<int32_t> highLevelInode_;
};

namespace internal {

// A setting that only some trigger types use: checked against its allowed list and passed on
// for those types, absent for the others.
template <class T>
class TriggerTypeGatedSettingBuilder : public midt::BuilderBase {
 public:
  TriggerTypeGatedSettingBuilder(midt::internal::DependencyInterface* parent, std::string name,
                                 midt::DesiredReaderAttributeRecruiterInterface<T>& setting,
                                 std::vector<T> allowed,
                                 midt::CoercedReaderRecruiterInterface<TriggerType>& triggerType,
                                 midt::CoercedWriterRecruiterInterface<boost::optional<T>>& output,
                                 std::vector<TriggerType> usedBy);
  ~TriggerTypeGatedSettingBuilder() override;
  void execute() override;

 private:
  midt::AttributeDesiredReaderAccessor<T> setting_;
  std::vector<T> allowed_;
  midt::CoercedReaderAccessor<TriggerType> triggerType_;
  midt::CoercedWriterAccessor<boost::optional<T>> output_;
  std::vector<TriggerType> usedBy_;
};

extern template class TriggerTypeGatedSettingBuilder<TriggerSlope>;
extern template class TriggerTypeGatedSettingBuilder<TriggerWindowMode>;

}  // namespace internal

// The slope of the edge, hysteresis and digital triggers.
class TriggerSlopeBuilder : public internal::TriggerTypeGatedSettingBuilder<TriggerSlope> {
 public:
  TriggerSlopeBuilder(midt::internal::DependencyInterface* parent,
                      midt::DesiredReaderAttributeRecruiterInterface<TriggerSlope>& slope,
                      midt::CoercedReaderRecruiterInterface<TriggerType>& triggerType,
                      midt::CoercedWriterRecruiterInterface<midt::types::OptionalTriggerSlope>& output);
};

// The window mode of the window trigger.
class TriggerWindowModeBuilder : public internal::TriggerTypeGatedSettingBuilder<TriggerWindowMode> {
 public:
  TriggerWindowModeBuilder(
      midt::internal::DependencyInterface* parent,
      midt::DesiredReaderAttributeRecruiterInterface<TriggerWindowMode>& windowMode,
      midt::CoercedReaderRecruiterInterface<TriggerType>& triggerType,
      midt::CoercedWriterRecruiterInterface<midt::types::OptionalTriggerWindowMode>& output);
};

// A window whose low level lies above its high level is refused; equal levels pass.
void checkWindowTriggerLevels(midt::CoercedReaderAccessor<TriggerType>& triggerType,
                              midt::AttributeDesiredReaderAccessor<double>& windowLowLevel,
                              midt::AttributeDesiredReaderAccessor<double>& windowHighLevel);

// The hysteresis of a hysteresis trigger must keep the level's far side inside the nominal range.
void hysteresisTriggerLevelRange(midt::CoercedReaderAccessor<TriggerType>& triggerType,
                                 midt::CoercedReaderAccessor<TriggerSlope>& slope,
                                 midt::CoercedReaderAccessor<Interval>& nominalRange,
                                 midt::AttributeDesiredReaderAccessor<double>& level,
                                 midt::AttributeDesiredReaderAccessor<double>& hysteresis);

// An edge trigger gets a quarter of a percent of the nominal span, a hysteresis trigger the
// desired hysteresis; other types leave the inode alone.
void coerceTriggerHysteresis(midt::CoercedReaderAccessor<TriggerType>& triggerType,
                             midt::CoercedReaderAccessor<Interval>& nominalRange,
                             midt::AttributeDesiredReaderAccessor<double>& hysteresis,
                             midt::CoercedWriterAccessor<double>& hysteresisInode);

// A decimal source such as "1" names the analog trigger channel; any other text gives 0.
void parseChannelNumber(midt::CoercedReaderAccessor<std::string>& source,
                        midt::CoercedWriterAccessor<uint32_t>& channel);

// Immediate for "", "VAL_IMMEDIATE" and "VAL_NO_SOURCE", software for "VAL_SW_TRIG_FUNC", digital
// for everything else (exact, case-sensitive).
void triggerTypeFromSourceName(midt::AttributeDesiredReaderAccessor<std::string>& source,
                               midt::CoercedWriterAccessor<TriggerType>& type);

// High-resolution triggering needs an analog trigger type and the time-to-digital converter.
void isAnalogTriggerType(midt::AttributeCoercedWriterAccessor<bool>& enableTdc,
                         midt::CoercedReaderAccessor<TriggerType>& triggerType,
                         midt::CoercedWriterAccessor<bool>& highResolution);

// The auto-trigger waits in whole FPGA clocks, rounded up; a count that does not fit 32 bits
// throws the numeric conversion error.
void secondsToClockCounts(midt::CoercedReaderAccessor<double>& fpgaClockRate,
                          midt::CoercedReaderAccessor<double>& longWaitSeconds,
                          midt::CoercedReaderAccessor<double>& shortWaitSeconds,
                          midt::CoercedWriterAccessor<uint32_t>& longWaitClocks,
                          midt::CoercedWriterAccessor<uint32_t>& shortWaitClocks);

// A trigger modifier other than None works on single-record acquisitions only.
void checkRecordCountForTriggerModifier(midt::AttributeCoercedReaderAccessor<TriggerModifier>& modifier,
                                        midt::AttributeDesiredReaderAccessor<int64_t>& numberOfRecords);

// The trigger delay as whole FPGA clocks and the residual below one clock.
void splitTriggerDelay(midt::AttributeDesiredReaderAccessor<double>& delay,
                       midt::CoercedWriterAccessor<uint64_t>& delayClocks,
                       midt::CoercedReaderAccessor<double>& fpgaClockRate,
                       midt::CoercedWriterAccessor<double>& residualSeconds);

// The delay the board is given, whole clocks and residual together, in seconds.
void appliedTriggerDelay(midt::CoercedReaderAccessor<uint64_t>& delayClocks,
                         midt::CoercedReaderAccessor<double>& fpgaClockRate,
                         midt::CoercedReaderAccessor<double>& residualSeconds,
                         midt::CoercedWriterAccessor<double>& delaySeconds);

// The residual delay is taken up by extra posttrigger samples; the count is never 0.
void posttriggerSamplesWithResidualDelay(midt::CoercedReaderAccessor<uint64_t>& posttriggerInode,
                                         midt::CoercedReaderAccessor<double>& actualSampleRate,
                                         midt::CoercedReaderAccessor<double>& residualSeconds,
                                         midt::CoercedWriterAccessor<uint64_t>& posttriggerSamples);

// A level in volts as a signed converter code of `bits` bits (1 to 31) over `range`, the level in
// the top bits of the 32-bit word, and the voltage the code stands for. Levels beyond the range
// saturate; a NaN level, a resolution outside 1 to 31 bits or a zero-width range throws a
// standard exception.
struct QuantizedTriggerLevel {
  int32_t code = 0;
  double value = 0.0;
};
QuantizedTriggerLevel quantizeTriggerLevel(double level, const Interval& range, uint32_t bits);

}  // namespace qvsdo
