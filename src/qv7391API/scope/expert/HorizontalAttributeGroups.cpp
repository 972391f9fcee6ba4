/*
 * Constructs the fetch, horizontal, acquisition, onboard-memory and RIS groups, each with a
 * device-wide context whose channel name is null. Defaults are literals, except for sample rate,
 * binary sample width, resolution and RIS rate. Those four come from AttributeDefaults and must be
 * set.
 */
#include "expert/HorizontalAttributeGroups.h"

namespace qvsdo {

// numberOfRecords and numberOfSamples start at -1, while offset, recordNumber and
// numberOfWaveforms start at 0.
FetchAttributeGroup::FetchAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors)
    : context{&registry, &accessors, nullptr},
      relativeTo(context, 1150077, kFetchRelativeToPretrigger),
      offset(context, 1150078, 0),
      recordNumber(context, 1150079, 0),
      numberOfRecords(context, 1150080, -1),
      numberOfSamples(context, 1150500, -1),
      dataType(context, 1150502, kFetchDataTypeInt16),
      numberOfWaveforms(context, 1150503, 0),
      recordMode(context, 1150272, kFetchRecordModeDefault),
      interleavedData(context, 1150072, false),
      interleavedIqData(context, 1150311, false),
      onboardMemoryCheck(context, 1100122, 1) {}

// The literal defaults agree: timePerRecord 0.001 times minSampleRate 1e6 gives 1000, the default
// minNumberOfPoints. actualSampleRate and maxRealTimeSampleRate both start at defaults.sampleRate.
HorizontalAttributeGroup::HorizontalAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors,
                                                   const AttributeDefaults& defaults)
    : context{&registry, &accessors, nullptr},
      minNumberOfPoints(context, 1250009, 1000),
      flag1150120(context, 1150120, true),
      numberOfRecords(context, 1150001, 1),
      flag1150119(context, 1150119, true),
      timePerRecord(context, 1250007, 0.001),
      referencePosition(context, 1250011, 0.0),
      minSampleRate(context, 1150009, 1e6),
      actualRecordLength(context, 1250008, 0),
      actualSampleRate(context, 1250010, defaults.sampleRate.value()),
      maxRealTimeSampleRate(1150073, registry, defaults.sampleRate.value()),
      enableRecordsBeyondMemory(context, 1150068, false),
      enableTdc(context, 1150096, true),
      sampleClockPeriod(context, 1150512, 0.0) {}

// dataTransferBlockSize defaults to 8388608, which is 2^23.
AcquisitionAttributeGroup::AcquisitionAttributeGroup(atat::AttributeRegistry& registry,
                                                     AccessorSet& accessors,
                                                     const AttributeDefaults& defaults)
    : context{&registry, &accessors, nullptr},
      acquisitionType(context, 1250101, kAcquisitionTypeNormal),
      binarySampleWidth(context, 1150005, defaults.binarySampleWidth.value()),
      resolution(context, 1150102, defaults.resolution.value()),
      sampleMode(context, 1250106, kSampleModeRealTime),
      dataTransferBlockSize(context, 1150316, 8388608) {}

// Needs no defaults: the endpoint count starts at 0 and onboard memory starts disabled.
OnboardMemoryAttributeGroup::OnboardMemoryAttributeGroup(atat::AttributeRegistry& registry,
                                                         AccessorSet& accessors)
    : context{&registry, &accessors, nullptr},
      fifoEndpointCount(context, 1150345, 0),
      onboardMemoryEnabled(context, 1150354, false) {}

// risNumAverages starts at 4 with the exact-number-of-averages method. Only the read-only maximum
// RIS rate comes from AttributeDefaults.
RisAttributeGroup::RisAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors,
                                     const AttributeDefaults& defaults)
    : context{&registry, &accessors, nullptr},
      maxRisRate(context, 1150074, defaults.risRate.value()),
      enforceRealtime(context, 1150004, true),
      risNumAverages(context, 1150070, 4),
      risMethod(context, 1150071, kRisMethodExactNumAverages) {}

}  // namespace qvsdo
