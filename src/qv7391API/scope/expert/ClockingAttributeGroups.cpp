/*
 * Constructs the user clocking group and the exported-terminal group. Both use a device-wide
 * context, whose channel name is null. Most of their string attributes start at the shared
 * "VAL_NO_SOURCE" value.
 */
#include "expert/ClockingAttributeGroups.h"

namespace qvsdo {
namespace {

// It sits in an unnamed namespace, so the name is private to this file; every attribute built from
// it starts with the same text.
const char* const kNoSource = "VAL_NO_SOURCE";

}  // namespace

// Only the timebase rate depends on AttributeDefaults, and that value must be set. Divisor and
// multiplier start at 1, and the reference clock rate starts at 1e7.
ClockingAttributeGroup::ClockingAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors,
                                               const AttributeDefaults& defaults)
    : context{&registry, &accessors, nullptr},
      sampleClockTimebaseSource(context, 1150087, kNoSource),
      sampleClockTimebaseRate(context, 1150088, defaults.timebaseRate.value()),
      sampleClockTimebaseDivisor(context, 1150089, 1),
      sampleClockTimebaseMultiplier(context, 1150367, 1),
      referenceClockSource(context, 1150002, kNoSource),
      referenceClockRate(context, 1150090, 1e7),
      exportedSampleClockTerminal(context, 1150091, kNoSource),
      outputClockSource(context, 1150003, kNoSource),
      clockSyncPulseSource(context, 1150007, kNoSource) {}

// Needs no defaults object. syncPulse and mtick are the only members that start at the empty
// string instead of kNoSource.
ExportedTerminalAttributeGroup::ExportedTerminalAttributeGroup(atat::AttributeRegistry& registry,
                                                               AccessorSet& accessors)
    : context{&registry, &accessors, nullptr},
      startTrigger(context, 1150097, kNoSource),
      advanceTrigger(context, 1150109, kNoSource),
      referenceTrigger(context, 1150098, kNoSource),
      asyncAnalogReferenceEvent(context, 1150114, kNoSource),
      startedEvent(context, 1150115, kNoSource),
      endOfAcquisitionEvent(context, 1150101, kNoSource),
      endOfRecordEvent(context, 1150099, kNoSource),
      readyForStartEvent(context, 1150110, kNoSource),
      readyForAdvanceEvent(context, 1150112, kNoSource),
      readyForReferenceEvent(context, 1150111, kNoSource),
      readyForReferenceArmEvent(context, 1150113, kNoSource),
      readyForStartOrAdvanceEvent(context, 1150116, kNoSource),
      acquisitionActiveEvent(context, 1150381, kNoSource),
      endOfWaveformEvent(context, 1150417, kNoSource),
      timerEvent(context, 1150353, kNoSource),
      syncPulse(context, 8549, ""),
      mtick(context, 8628, "") {}

}  // namespace qvsdo
