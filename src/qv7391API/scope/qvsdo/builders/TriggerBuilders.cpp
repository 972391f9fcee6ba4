/*
 * Verify-pass rules for the trigger attributes. They are written as builder classes whose execute
 * reads coerced or desired values through accessors and writes coerced results, plus free
 * functions that take the accessors directly. The coerced trigger type drives most of them: it
 * decides whether sources are offered, which levels are quantized, and whether slope or window
 * mode is passed on or set to none. Analog levels go through quantizeTriggerLevel, which turns
 * volts into converter codes and back. splitTriggerDelay splits a delay into whole clocks and a
 * residual; appliedTriggerDelay and the posttrigger count both read those two parts.
 */
#include "qvsdo/builders/TriggerBuilders.h"

#include <algorithm>
#include <boost/numeric/conversion/converter_policies.hpp>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "atat/CompareWithTolerance.h"
#include "errors/Exception.h"
#include "expert/TriggerAttributeGroups.h"
#include "qvsdo/builders/CheckedCount.h"
#include "qvsdo/builders/Utilities.h"

namespace qvsdo {

namespace {

// File tag passed with a number to raiseInvalidValue, so both refusals raised here report this
// file.
constexpr const char* kFile = "qvsdo/builders/TriggerBuilders";

// Linear scan over a short braced list. It is true when type equals any member and false for an
// empty list.
bool isOneOf(TriggerType type, std::initializer_list<TriggerType> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// Names are decimal indices from 0: a count of 3 gives "0", "1", "2". A count of 0 gives an empty
// list, so even analog types are then offered no source.
std::vector<std::string> channelNames(uint32_t channelCount) {
  std::vector<std::string> names;
  names.reserve(channelCount);
  for (uint32_t i = 0; i < channelCount; ++i) names.push_back(std::to_string(i));
  return names;
}

}  // namespace

// The range is split into 2^bits - 1 steps around its midpoint, and the level's offset from the
// midpoint is divided by the step and truncated toward zero. For example, 8 bits over -1 to 1
// gives mid 0 and a step of 2/255, about 0.00784. A level of 0.5 is 63.75 steps, truncated to 63,
// so the code is 63 shifted left by 24 and the value is about 0.494.
QuantizedTriggerLevel quantizeTriggerLevel(double level, const Interval& range, uint32_t bits) {
  // Outside 1 to 31 bits the step or the shift has no meaning.
  if (bits < 1 || bits > 31) throw std::domain_error("trigger level resolution must be 1 to 31 bits");
  const double span = range.high - range.low;
  // Without this check the step would be zero and every level would divide to an infinity or a
  // NaN.
  if (span == 0.0) throw std::domain_error("trigger channel range has zero width");
  const double mid = (range.low + range.high) * 0.5;
  const double step = span / (std::ldexp(1.0, static_cast<int>(bits)) - 1.0);
  // An infinite level survives to the clamp below and saturates; only NaN, from a NaN level, is
  // refused next.
  const double scaled = std::trunc((level - mid) / step);
  if (std::isnan(scaled)) throw boost::numeric::bad_numeric_cast();
  // Saturated to the signed b-bit codes, so the shift below never loses the sign.
  const double lowest = -std::ldexp(1.0, static_cast<int>(bits) - 1);
  const double highest = std::ldexp(1.0, static_cast<int>(bits) - 1) - 1.0;
  // At 8 bits, a scaled -191 is clamped to -128 and a scaled 300 to 127.
  const int32_t d = static_cast<int32_t>(std::clamp(scaled, lowest, highest));
  // Going through uint32_t makes the shift well defined for negative codes. At 8 bits, -128 sets
  // only the top bit, which gives the most negative int32_t when cast back.
  const uint32_t code = static_cast<uint32_t>(d) << (32 - bits);
  // The value is recomputed from the clamped code, so a saturated level reports the voltage of the
  // edge code, not the level asked for.
  return {static_cast<int32_t>(code), d * step + mid};
}

AllowedTriggerSourcesBuilder::AllowedTriggerSourcesBuilder(
    midt::internal::DependencyInterface* parent, uint32_t channelCount,
    midt::CoercedReaderRecruiterInterface<TriggerType>& triggerType,
    midt::CoercedWriterRecruiterInterface<midt::types::StringVector>& allowed)
    : BuilderBase(parent, "AllowedTriggerSourcesBuilder"),
      channelNames_(channelNames(channelCount)),
      triggerType_(*this, triggerType),
      allowed_(*this, allowed) {}

AllowedTriggerSourcesBuilder::~AllowedTriggerSourcesBuilder() = default;

// Copies the names built once in the constructor. The video type is accepted here, although
// isAnalogTriggerType further down leaves it out.
void AllowedTriggerSourcesBuilder::execute() {
  const TriggerType type = triggerType_.getCoerced();
  const bool analog =
      isOneOf(type, {kTriggerTypeEdge, kTriggerTypeVideo, kTriggerTypeHysteresis, kTriggerTypeWindow});
  allowed_.setCoerced(analog ? channelNames_ : std::vector<std::string>{});
}

AnalogTriggerLevelBuilder::AnalogTriggerLevelBuilder(
    midt::internal::DependencyInterface* parent, TriggerAttributeGroup& trigger,
    midt::CoercedReaderRecruiterInterface<double>& hysteresisInode,
    midt::CoercedReaderRecruiterInterface<Interval>& actualRange,
    midt::CoercedReaderRecruiterInterface<uint32_t>& resolutionBits,
    midt::CoercedWriterRecruiterInterface<int32_t>& lowLevelInode,
    midt::CoercedWriterRecruiterInterface<int32_t>& highLevelInode)
    : BuilderBase(parent, "Analog Trigger Level Builder"),
      triggerType_(*this, trigger.triggerType),
      slope_(*this, trigger.triggerSlope),
      hysteresisInode_(*this, hysteresisInode),
      actualRange_(*this, actualRange),
      resolutionBits_(*this, resolutionBits),
      level_(*this, trigger.triggerLevel),
      hysteresis_(*this, trigger.triggerHysteresis),
      windowLowLevel_(*this, trigger.triggerWindowLowLevel),
      windowHighLevel_(*this, trigger.triggerWindowHighLevel),
      lowLevelInode_(*this, lowLevelInode),
      highLevelInode_(*this, highLevelInode) {}

AnalogTriggerLevelBuilder::~AnalogTriggerLevelBuilder() = default;

// Edge and hysteresis types share one path and window has its own. Every other type writes zero
// codes and leaves the level attributes untouched.
void AnalogTriggerLevelBuilder::execute() {
  const TriggerType type = triggerType_.getCoerced();
  if (type == kTriggerTypeEdge || type == kTriggerTypeHysteresis) {
    // The level is the user's desired value, but the hysteresis comes from the inode that
    // coerceTriggerHysteresis fills. For an edge trigger that is the quarter percent of span, not
    // the attribute.
    const double level = level_.getDesired();
    const double hysteresis = hysteresisInode_.getCoerced();
    const Interval range = actualRange_.getCoerced();
    const uint32_t bits = resolutionBits_.getCoerced();
    // With a positive slope the level is the high threshold and the low one sits hysteresis below
    // it; with a negative slope the level is the low threshold and the high one sits above. For
    // example, level 0.5, hysteresis 0.1 and a positive slope give high 0.5 and low 0.4.
    const bool positive = slope_.getCoerced() == kTriggerSlopePositive;
    // Both quantized before anything is written, so a refused level leaves every value as it was.
    const QuantizedTriggerLevel high =
        quantizeTriggerLevel(positive ? level : level + hysteresis, range, bits);
    const QuantizedTriggerLevel low =
        quantizeTriggerLevel(positive ? level - hysteresis : level, range, bits);
    lowLevelInode_.setCoerced(low.code);
    highLevelInode_.setCoerced(high.code);
    // The coerced level is the quantized voltage of whichever threshold the desired level became.
    level_.setCoerced(positive ? high.value : low.value);
    // A hysteresis trigger reports the gap between the two quantized values, which can differ
    // slightly from the desired hysteresis. An edge trigger reports 0, although its codes are
    // still apart by the inode hysteresis.
    hysteresis_.setCoerced(type == kTriggerTypeHysteresis ? high.value - low.value : 0.0);
    return;
  }
  if (type == kTriggerTypeWindow) {
    const Interval range = actualRange_.getCoerced();
    const uint32_t bits = resolutionBits_.getCoerced();
    // Both window levels are quantized before the first write, so a refused level leaves all four
    // outputs unchanged.
    const QuantizedTriggerLevel low = quantizeTriggerLevel(windowLowLevel_.getDesired(), range, bits);
    const QuantizedTriggerLevel high = quantizeTriggerLevel(windowHighLevel_.getDesired(), range, bits);
    lowLevelInode_.setCoerced(low.code);
    windowLowLevel_.setCoerced(low.value);
    highLevelInode_.setCoerced(high.code);
    windowHighLevel_.setCoerced(high.value);
    return;
  }
  lowLevelInode_.setCoerced(0);
  highLevelInode_.setCoerced(0);
}

namespace internal {

template <class T>
TriggerTypeGatedSettingBuilder<T>::TriggerTypeGatedSettingBuilder(
    midt::internal::DependencyInterface* parent, std::string name,
    midt::DesiredReaderAttributeRecruiterInterface<T>& setting, std::vector<T> allowed,
    midt::CoercedReaderRecruiterInterface<TriggerType>& triggerType,
    midt::CoercedWriterRecruiterInterface<boost::optional<T>>& output, std::vector<TriggerType> usedBy)
    : BuilderBase(parent, std::move(name)),
      setting_(*this, setting),
      allowed_(std::move(allowed)),
      triggerType_(*this, triggerType),
      output_(*this, output),
      usedBy_(std::move(usedBy)) {}

template <class T>
TriggerTypeGatedSettingBuilder<T>::~TriggerTypeGatedSettingBuilder() = default;

template <class T>
void TriggerTypeGatedSettingBuilder<T>::execute() {
  // Types outside usedBy_ return before the setting is checked, so a value outside allowed_ is not
  // refused while its trigger type ignores it.
  const TriggerType type = triggerType_.getCoerced();
  if (std::find(usedBy_.begin(), usedBy_.end(), type) == usedBy_.end()) {
    output_.setCoerced(boost::none);
    return;
  }
  requireAllowedEnumValue(setting_, allowed_);
  // For a used type, the desired value is passed on exactly as given once the check above returns.
  output_.setCoerced(setting_.getDesired());
}

template class TriggerTypeGatedSettingBuilder<TriggerSlope>;
template class TriggerTypeGatedSettingBuilder<TriggerWindowMode>;

}  // namespace internal

// Positive and negative are the allowed slopes. The slope is passed on for edge, hysteresis and
// digital types and set to none for all others, window included.
TriggerSlopeBuilder::TriggerSlopeBuilder(
    midt::internal::DependencyInterface* parent,
    midt::DesiredReaderAttributeRecruiterInterface<TriggerSlope>& slope,
    midt::CoercedReaderRecruiterInterface<TriggerType>& triggerType,
    midt::CoercedWriterRecruiterInterface<midt::types::OptionalTriggerSlope>& output)
    : TriggerTypeGatedSettingBuilder(parent, "Trigger Slope Builder", slope,
                                     {kTriggerSlopePositive, kTriggerSlopeNegative}, triggerType, output,
                                     {kTriggerTypeEdge, kTriggerTypeHysteresis, kTriggerTypeDigital}) {}

// Entering and leaving are the allowed window modes, passed on for the window type only.
TriggerWindowModeBuilder::TriggerWindowModeBuilder(
    midt::internal::DependencyInterface* parent,
    midt::DesiredReaderAttributeRecruiterInterface<TriggerWindowMode>& windowMode,
    midt::CoercedReaderRecruiterInterface<TriggerType>& triggerType,
    midt::CoercedWriterRecruiterInterface<midt::types::OptionalTriggerWindowMode>& output)
    : TriggerTypeGatedSettingBuilder(parent, "Trigger Window Mode", windowMode,
                                     {kTriggerWindowModeEntering, kTriggerWindowModeLeaving}, triggerType,
                                     output, {kTriggerTypeWindow}) {}

void checkWindowTriggerLevels(midt::CoercedReaderAccessor<TriggerType>& triggerType,
                              midt::AttributeDesiredReaderAccessor<double>& windowLowLevel,
                              midt::AttributeDesiredReaderAccessor<double>& windowHighLevel) {
  if (triggerType.getCoerced() != kTriggerTypeWindow) return;
  const double low = windowLowLevel.getDesired();
  const double high = windowHighLevel.getDesired();
  // A NaN level returns here without raising, and any compareWithTolerance result other than 1
  // passes as well.
  if (std::isnan(low) || std::isnan(high) || atat::compareWithTolerance(low, high) != 1) return;
  raiseInvalidValue(kFile, 87);
}

void hysteresisTriggerLevelRange(midt::CoercedReaderAccessor<TriggerType>& triggerType,
                                 midt::CoercedReaderAccessor<TriggerSlope>& slope,
                                 midt::CoercedReaderAccessor<Interval>& nominalRange,
                                 midt::AttributeDesiredReaderAccessor<double>& level,
                                 midt::AttributeDesiredReaderAccessor<double>& hysteresis) {
  if (triggerType.getCoerced() != kTriggerTypeHysteresis) return;
  const Interval range = nominalRange.getCoerced();
  const double desiredLevel = level.getDesired();
  // The allowed hysteresis is the room between the level and the range edge the second threshold
  // moves toward. With a range of -5 to 5 and a level of 2, the maximum is 7 for a positive slope
  // and 3 for a negative one.
  const double max =
      slope.getCoerced() == kTriggerSlopePositive ? desiredLevel - range.low : range.high - desiredLevel;
  requireInRange(hysteresis, 0.0, max);
}

void coerceTriggerHysteresis(midt::CoercedReaderAccessor<TriggerType>& triggerType,
                             midt::CoercedReaderAccessor<Interval>& nominalRange,
                             midt::AttributeDesiredReaderAccessor<double>& hysteresis,
                             midt::CoercedWriterAccessor<double>& hysteresisInode) {
  const TriggerType type = triggerType.getCoerced();
  if (type == kTriggerTypeEdge) {
    const Interval range = nominalRange.getCoerced();
    // A nominal range of -5 to 5 gives 10 * 0.0025 = 0.025.
    hysteresisInode.setCoerced((range.high - range.low) * 0.0025);
  } else if (type == kTriggerTypeHysteresis) {
    hysteresisInode.setCoerced(hysteresis.getDesired());
  }
}

void parseChannelNumber(midt::CoercedReaderAccessor<std::string>& source,
                        midt::CoercedWriterAccessor<uint32_t>& channel) {
  const std::string text = source.getCoerced();
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars takes a '-' but no '+'.
  if (first != last && *first == '+') ++first;
  int32_t number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  // The whole text must be digits after at most one sign. "+3" gives 3, while "3x", " 3", "+" and
  // "" give 0, as does a number too large for int32_t. A '-' only counts as the first character,
  // so "+-3" also gives 0.
  const bool parsed =
      error == std::errc() && end == last && first != last && (*first != '-' || first == text.data());
  channel.setCoerced(parsed ? static_cast<uint32_t>(number) : 0u);
}

void triggerTypeFromSourceName(midt::AttributeDesiredReaderAccessor<std::string>& source,
                               midt::CoercedWriterAccessor<TriggerType>& type) {
  // Reads the desired source name, not the coerced one.
  const std::string name = source.getDesired();
  if (name.empty() || name == "VAL_IMMEDIATE" || name == "VAL_NO_SOURCE") {
    type.setCoerced(kTriggerTypeImmediate);
  } else if (name == "VAL_SW_TRIG_FUNC") {
    type.setCoerced(kTriggerTypeSoftware);
  } else {
    type.setCoerced(kTriggerTypeDigital);
  }
}

void isAnalogTriggerType(midt::AttributeCoercedWriterAccessor<bool>& enableTdc,
                         midt::CoercedReaderAccessor<TriggerType>& triggerType,
                         midt::CoercedWriterAccessor<bool>& highResolution) {
  const bool analog =
      isOneOf(triggerType.getCoerced(), {kTriggerTypeEdge, kTriggerTypeHysteresis, kTriggerTypeWindow});
  // A desired true is coerced to false for a non-analog type, so enableTdc's coerced value and
  // highResolution always match.
  const bool flag = analog && enableTdc.getDesired();
  enableTdc.setCoerced(flag);
  highResolution.setCoerced(flag);
}

void secondsToClockCounts(midt::CoercedReaderAccessor<double>& fpgaClockRate,
                          midt::CoercedReaderAccessor<double>& longWaitSeconds,
                          midt::CoercedReaderAccessor<double>& shortWaitSeconds,
                          midt::CoercedWriterAccessor<uint32_t>& longWaitClocks,
                          midt::CoercedWriterAccessor<uint32_t>& shortWaitClocks) {
  const double rate = fpgaClockRate.getCoerced();
  // At a 100 MHz clock, 15 ns is 1.5 clocks, rounded up to 2, and zero seconds gives 0.
  longWaitClocks.setCoerced(checkedCount32(std::ceil(longWaitSeconds.getCoerced() * rate)));
  shortWaitClocks.setCoerced(checkedCount32(std::ceil(shortWaitSeconds.getCoerced() * rate)));
}

void checkRecordCountForTriggerModifier(midt::AttributeCoercedReaderAccessor<TriggerModifier>& modifier,
                                        midt::AttributeDesiredReaderAccessor<int64_t>& numberOfRecords) {
  const TriggerModifier value = modifier.getCoerced();
  const int64_t records = numberOfRecords.getDesired();
  // None passes for any record count, and any modifier passes with exactly one record.
  if (value == kTriggerModifierNone || records == 1) return;
  const iattr::AttributeInterface<TriggerModifier>* attribute = modifier.attribute();
  // Without an attribute the reported enum id is 0, but the modifier value is still reported.
  const int32_t enumId = attribute != nullptr ? static_cast<int32_t>(attribute->getId()) : 0;
  // The report names both attributes, their values and the maximum record count of 1.
  raiseInvalidValue(kFile, 382, [&](qverr_JsonCursor& cursor) {
    cursor.addAccessorAttributeUsage(modifier);
    cursor.addEnumUsage("kUsageTypeInvalidValue", enumId, static_cast<int32_t>(value));
    cursor.addAccessorAttributeUsage(numberOfRecords);
    cursor.addInt64Usage("kUsageTypeInvalidValue", records);
    cursor.addInt32Usage("kUsageTypeMaxValue", 1);
  });
}

void splitTriggerDelay(midt::AttributeDesiredReaderAccessor<double>& delay,
                       midt::CoercedWriterAccessor<uint64_t>& delayClocks,
                       midt::CoercedReaderAccessor<double>& fpgaClockRate,
                       midt::CoercedWriterAccessor<double>& residualSeconds) {
  const double rate = fpgaClockRate.getCoerced();
  // Checked before the delay is read and split. The upper bound is a fixed clock count turned into
  // seconds at the current rate, so a faster clock lowers the longest delay allowed.
  requireInRange(delay, 0.0, 2251799813685247.0 / rate);
  const double seconds = delay.getDesired();
  const uint64_t clocks = checkedCount64(seconds * rate);
  // The residual is whatever the clock count leaves of the delay, so clocks / rate + residual
  // gives back the desired delay up to floating rounding.
  residualSeconds.setCoerced(seconds - static_cast<double>(clocks) / rate);
  delayClocks.setCoerced(clocks);
}

void appliedTriggerDelay(midt::CoercedReaderAccessor<uint64_t>& delayClocks,
                         midt::CoercedReaderAccessor<double>& fpgaClockRate,
                         midt::CoercedReaderAccessor<double>& residualSeconds,
                         midt::CoercedWriterAccessor<double>& delaySeconds) {
  // Adds back together the two parts that splitTriggerDelay wrote.
  delaySeconds.setCoerced(static_cast<double>(delayClocks.getCoerced()) / fpgaClockRate.getCoerced() +
                          residualSeconds.getCoerced());
}

void posttriggerSamplesWithResidualDelay(midt::CoercedReaderAccessor<uint64_t>& posttriggerInode,
                                         midt::CoercedReaderAccessor<double>& actualSampleRate,
                                         midt::CoercedReaderAccessor<double>& residualSeconds,
                                         midt::CoercedWriterAccessor<uint64_t>& posttriggerSamples) {
  // The residual delay times the sample rate, plus 0.5, is what checkedCount64 converts. For
  // example, 1e9 samples per second and 3.2 ns give 3.7 before the conversion.
  const uint64_t extra = checkedCount64(actualSampleRate.getCoerced() * residualSeconds.getCoerced() + 0.5);
  const uint64_t samples = posttriggerInode.getCoerced() + extra;
  // Only an inode count of 0 with no extra samples gives 0, which is raised to 1.
  posttriggerSamples.setCoerced(samples == 0 ? 1 : samples);
}

}  // namespace qvsdo
