// Value types of the scope model that the attribute engine stores. The enumerations are opaque
// here: the engine only copies and compares them; their enumerators belong to the scope model.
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

enum AcquisitionStatus : int32_t;
enum AcquisitionType : int32_t;
enum CalSignal : int32_t;
enum ChannelTerminalConfiguration : int32_t;
enum ClockingTerminal : int32_t;
enum FetchDataType : int32_t;
enum FetchRecordMode : int32_t;
enum FetchRelativeTo : int32_t;
enum RisMethod : int32_t;
enum SampleMode : int32_t;
enum TriggerCoupling : int32_t;
enum TriggerModifier : int32_t;
enum TriggerSlope : int32_t;
enum TriggerType : int32_t;
enum TriggerWindowMode : int32_t;
enum TvTriggerEvent : int32_t;
enum TvTriggerPolarity : int32_t;
enum TvTriggerSignalFormat : int32_t;
enum VerticalCoupling : int32_t;

}  // namespace qvsdo

// Enumerations of the synchronization library's interface.
enum qvajel_Edge : int32_t;
enum qvajel_TriggerType : int32_t;
