// The user's clock choices and the terminals to which the device's signals are exported.
#pragma once

#include <string>

#include "expert/AttributeKinds.h"
#include "qvsdo/session/AttributeDefaults.h"

namespace qvsdo {

// Device-wide clock settings; the constructor reads AttributeDefaults only for
// sampleClockTimebaseRate.
class ClockingAttributeGroup {
 public:
  // Registry and accessors are kept by address in context, so both must outlive the group.
  ClockingAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors,
                         const AttributeDefaults& defaults);
  // The group can be neither copied nor assigned, so share it by reference or pointer.
  ClockingAttributeGroup(const ClockingAttributeGroup&) = delete;
  ClockingAttributeGroup& operator=(const ClockingAttributeGroup&) = delete;

  // Declared first because every attribute below is constructed from it, and members are built in
  // declaration order.
  AttributeContext context;
  // Defaults to "VAL_NO_SOURCE", as do the other four string members of this group.
  StandardAttribute<std::string> sampleClockTimebaseSource;    // 1150087
  StandardAttribute<double> sampleClockTimebaseRate;           // 1150088
  // Divisor and multiplier both default to 1.
  StandardAttribute<int32_t> sampleClockTimebaseDivisor;       // 1150089
  StandardAttribute<int32_t> sampleClockTimebaseMultiplier;    // 1150367
  StandardAttribute<std::string> referenceClockSource;         // 1150002
  // Defaults to 1e7, the same literal that InternalTimingAttributeGroup::referenceClockRateCopy
  // starts at.
  StandardAttribute<double> referenceClockRate;                // 1150090
  StandardAttribute<std::string> exportedSampleClockTerminal;  // 1150091
  StandardAttribute<std::string> outputClockSource;            // 1150003
  StandardAttribute<std::string> clockSyncPulseSource;         // 1150007
};

// Each member feeds the expert's terminal vertex of the same signal.
class ExportedTerminalAttributeGroup {
 public:
  // Takes no AttributeDefaults: every member defaults to kNoSource or the empty string.
  ExportedTerminalAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors);
  ExportedTerminalAttributeGroup(const ExportedTerminalAttributeGroup&) = delete;
  ExportedTerminalAttributeGroup& operator=(const ExportedTerminalAttributeGroup&) = delete;

  // Must stay ahead of the attributes, which are built from it in declaration order.
  AttributeContext context;
  StandardAttribute<std::string> startTrigger;                 // 1150097
  StandardAttribute<std::string> advanceTrigger;               // 1150109
  StandardAttribute<std::string> referenceTrigger;             // 1150098
  StandardAttribute<std::string> asyncAnalogReferenceEvent;    // 1150114
  StandardAttribute<std::string> startedEvent;                 // 1150115
  StandardAttribute<std::string> endOfAcquisitionEvent;        // 1150101
  StandardAttribute<std::string> endOfRecordEvent;             // 1150099
  StandardAttribute<std::string> readyForStartEvent;           // 1150110
  StandardAttribute<std::string> readyForAdvanceEvent;         // 1150112
  StandardAttribute<std::string> readyForReferenceEvent;       // 1150111
  StandardAttribute<std::string> readyForReferenceArmEvent;    // 1150113
  StandardAttribute<std::string> readyForStartOrAdvanceEvent;  // 1150116
  StandardAttribute<std::string> acquisitionActiveEvent;       // 1150381
  StandardAttribute<std::string> endOfWaveformEvent;           // 1150417
  StandardAttribute<std::string> timerEvent;                   // 1150353
  // syncPulse and mtick are the only two members here with short IDs, and both default to the
  // empty string.
  StandardAttribute<std::string> syncPulse;                    // 8549
  StandardAttribute<std::string> mtick;                        // 8628
};

}  // namespace qvsdo
