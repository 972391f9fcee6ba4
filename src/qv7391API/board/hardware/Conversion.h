// The attribute model's values turned into the board's hardware codes.
#pragma once

#include <cstdint>

#include "qvsdo/ScopeValueTypes.h"

namespace qv7391API::conversion {

// A filter selection with the settling count to start when the selection changes.
struct FilterChoice {
  uint8_t selection = 0;
  uint32_t settling = 0;
};

struct BandwidthChoice {
  FilterChoice filter;
  double analogBandwidth = 0.0;
};

// 1 for 50 ohm, else 2.
int32_t impedanceCode(double ohms);
// AC 2, DC 1; any other coupling throws 0xBFFA9126.
int32_t couplingCode(qvsdo::VerticalCoupling coupling);
// 20 MHz and 30 MHz pick the hardware filters and keep the full bandwidth for the front end.
BandwidthChoice bandwidthFilter(double bandwidth, double fullBandwidth);
FilterChoice highPassFilter(double frequency);
FilterChoice triggerFilter(qvsdo::TriggerCoupling coupling);
uint32_t referenceTriggerKind(qvsdo::TriggerType type);
uint8_t secondaryTriggerSource(qvsdo::TriggerType type);
int32_t referenceClockSource(qvsdo::ClockingTerminal terminal);
// The acquisition engine's read modes of a fetch and of an available-samples query.
uint32_t fetchReadMode(qvsdo::FetchRelativeTo relativeTo);
uint32_t availableSamplesReadMode(qvsdo::FetchRelativeTo relativeTo);
// A trigger level as the 64-bit word the trigger comparators take: the value's integer part, in
// two's complement when negative; 0 for a value that no 64-bit word holds.
uint64_t levelWord(double level);

}  // namespace qv7391API::conversion
