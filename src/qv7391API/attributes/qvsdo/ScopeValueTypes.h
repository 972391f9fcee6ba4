// Value types of the scope model that the attribute engine stores, and the scope enumerations.
// Every enumeration keeps int32_t underneath: attributes of these types are published as 32-bit
// signed integers, so callers set and read the numeric values below.
#pragma once

#include <cstdint>

namespace qvsdo {

struct Interval {
  double low = 0.0;
  double high = 0.0;
  bool operator==(const Interval&) const = default;
};

// The fetch channel mask: one bit per channel.
struct ChannelSet {
  uint32_t mask = 0;
  bool operator==(const ChannelSet&) const = default;
};

// Its values belong to the session's acquisition-status attribute, not to the scope model.
enum AcquisitionStatus : int32_t;

enum AcquisitionType : int32_t {
  kAcquisitionTypeNormal = 0,
  kAcquisitionTypeFlexRes = 1001,
  kAcquisitionTypeDdc = 1002,
};

// The device allows only these two; 5 is the default.
enum CalSignal : int32_t {
  kCalSignalAlternate = 2,
  kCalSignalDefault = 5,
};

enum ChannelTerminalConfiguration : int32_t {
  kChannelTerminalConfigurationSingleEnded = 0,
  kChannelTerminalConfigurationUnbalancedDifferential = 1,
  kChannelTerminalConfigurationDifferential = 2,
};

enum ClockingTerminal : int32_t {
  kClockingTerminalInvalid = 0,
  kClockingTerminalNoSource = 1,
  kClockingTerminalInternalTimebase = 2,
  kClockingTerminalPxiClk = 3,
  kClockingTerminalClkIn = 4,
  kClockingTerminalClkOut = 5,
  kClockingTerminalPxieDstarA = 6,
  kClockingTerminalAux0ClkIn = 7,
  kClockingTerminalAux0ClkOut = 8,
};

// The value is the destination sample width in bytes; 8 holds scaled doubles.
enum FetchDataType : int32_t {
  kFetchDataTypeInt8 = 1,
  kFetchDataTypeInt16 = 2,
  kFetchDataTypeInt32 = 4,
  kFetchDataTypeDouble = 8,
};

enum FetchRecordMode : int32_t {
  kFetchRecordModeDefault = 0,
};

enum FetchRelativeTo : int32_t {
  kFetchRelativeToReadPointer = 388,
  kFetchRelativeToPretrigger = 477,
  kFetchRelativeToNow = 481,
  kFetchRelativeToStart = 482,
  kFetchRelativeToTrigger = 483,
};

enum RisMethod : int32_t {
  kRisMethodExactNumAverages = 1,
  kRisMethodMinNumAverages = 2,
  kRisMethodIncomplete = 3,
  kRisMethodLimitBinWidth = 5,
};

enum SampleMode : int32_t {
  kSampleModeRealTime = 0,
};

enum TriggerCoupling : int32_t {
  kTriggerCouplingAc = 0,
  kTriggerCouplingDc = 1,
  kTriggerCouplingHfReject = 3,
  kTriggerCouplingLfReject = 4,
  kTriggerCouplingAcPlusHfReject = 1001,
};

enum TriggerModifier : int32_t {
  kTriggerModifierNone = 1,
  kTriggerModifierAutoTrigger = 2,
};

enum TriggerSlope : int32_t {
  kTriggerSlopeNegative = 0,
  kTriggerSlopePositive = 1,
};

enum TriggerType : int32_t {
  kTriggerTypeEdge = 1,
  kTriggerTypeVideo = 5,
  kTriggerTypeImmediate = 6,
  kTriggerTypeHysteresis = 1001,
  kTriggerTypeDigital = 1002,
  kTriggerTypeWindow = 1003,
  kTriggerTypeSoftware = 1004,
};

enum TriggerWindowMode : int32_t {
  kTriggerWindowModeEntering = 0,
  kTriggerWindowModeLeaving = 1,
};

enum TvTriggerEvent : int32_t {
  kTvTriggerEventField1 = 1,
  kTvTriggerEventField2 = 2,
  kTvTriggerEventAnyField = 3,
  kTvTriggerEventAnyLine = 4,
  kTvTriggerEventLineNumber = 5,
};

enum TvTriggerPolarity : int32_t {
  kTvTriggerPolarityPositive = 1,
  kTvTriggerPolarityNegative = 2,
};

enum TvTriggerSignalFormat : int32_t {
  kTvTriggerSignalFormatMNtsc = 1,
  kTvTriggerSignalFormatBgPal = 2,
  kTvTriggerSignalFormatSecam = 3,
  kTvTriggerSignalFormatMPal = 4,
  kTvTriggerSignalFormat480i5994 = 5,
  kTvTriggerSignalFormat480i60 = 6,
  kTvTriggerSignalFormat480p5994 = 7,
  kTvTriggerSignalFormat480p60 = 8,
  kTvTriggerSignalFormat576i60 = 9,
  kTvTriggerSignalFormat576p50 = 10,
  kTvTriggerSignalFormat720p30 = 11,
  kTvTriggerSignalFormat720p50 = 12,
  kTvTriggerSignalFormat720p5994 = 13,
  kTvTriggerSignalFormat720p60 = 14,
  kTvTriggerSignalFormat1080i50 = 15,
  kTvTriggerSignalFormat1080i5994 = 16,
  kTvTriggerSignalFormat1080i60 = 17,
  kTvTriggerSignalFormat1080p24 = 18,
};

// The real board accepts only AC and DC.
enum VerticalCoupling : int32_t {
  kVerticalCouplingAc = 0,
  kVerticalCouplingDc = 1,
  kVerticalCouplingGround = 2,
};

}  // namespace qvsdo

// Enumerations of the synchronization library's interface: stored and passed through unchanged.
enum qvajel_Edge : int32_t;
enum qvajel_TriggerType : int32_t;
