// The device-wide groups that time and size a record and say how its data is fetched.
#pragma once

#include <cstdint>

#include "expert/AttributeKinds.h"
#include "qvsdo/session/AttributeDefaults.h"

namespace qvsdo {

// Holds one device-wide set of fetch settings. Most members are FetchAttribute; two are
// FetchVerifyAttribute.
class FetchAttributeGroup {
 public:
  // Registry and accessors are kept by address in context and must outlive the group.
  FetchAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors);
  FetchAttributeGroup(const FetchAttributeGroup&) = delete;
  FetchAttributeGroup& operator=(const FetchAttributeGroup&) = delete;

  // Declared before every attribute, which is built from it in member order.
  AttributeContext context;
  FetchAttribute<FetchRelativeTo> relativeTo;        // 1150077
  FetchAttribute<int64_t> offset;                    // 1150078
  FetchAttribute<int64_t> recordNumber;              // 1150079
  // This is not the same attribute as HorizontalAttributeGroup::numberOfRecords. This one is ID
  // 1150080 with default -1; that one is 1150001 with default 1.
  FetchAttribute<int64_t> numberOfRecords;           // 1150080
  FetchAttribute<int64_t> numberOfSamples;           // 1150500
  FetchAttribute<FetchDataType> dataType;            // 1150502
  // One of the two verify-kind members; the other is onboardMemoryCheck.
  FetchVerifyAttribute<int64_t> numberOfWaveforms;   // 1150503
  FetchAttribute<FetchRecordMode> recordMode;        // 1150272
  FetchAttribute<bool> interleavedData;              // 1150072
  FetchAttribute<bool> interleavedIqData;            // 1150311
  // The only int32_t member of the group, defaulting to 1.
  FetchVerifyAttribute<int32_t> onboardMemoryCheck;  // 1100122
};

// Device-wide record timing and length; AttributeDefaults supplies the sample rate for two
// members.
class HorizontalAttributeGroup {
 public:
  HorizontalAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors,
                           const AttributeDefaults& defaults);
  HorizontalAttributeGroup(const HorizontalAttributeGroup&) = delete;
  HorizontalAttributeGroup& operator=(const HorizontalAttributeGroup&) = delete;

  // Must precede the attributes, which are constructed from it.
  AttributeContext context;
  StandardAttribute<int64_t> minNumberOfPoints;       // 1250009
  StandardAttribute<bool> flag1150120;                // 1150120, stored and reported
  StandardAttribute<int64_t> numberOfRecords;         // 1150001
  StandardAttribute<bool> flag1150119;                // 1150119
  StandardAttribute<double> timePerRecord;            // 1250007
  StandardAttribute<double> referencePosition;        // 1250011
  StandardAttribute<double> minSampleRate;            // 1150009
  ReadOnlyAttribute<int64_t> actualRecordLength;      // 1250008
  ReadOnlyAttribute<double> actualSampleRate;         // 1250010
  // Registered with the registry directly, not through context. It starts at the same
  // defaults.sampleRate as actualSampleRate.
  ConstantAttribute<double> maxRealTimeSampleRate;    // 1150073
  StandardAttribute<bool> enableRecordsBeyondMemory;  // 1150068
  StandardAttribute<bool> enableTdc;                  // 1150096
  // A different attribute from InternalTimingAttributeGroup::sampleClockPeriod (ID 12380); both
  // start at 0.0.
  ReadOnlyAttribute<double> sampleClockPeriod;        // 1150512
};

// Acquisition type and sample format; resolution and binarySampleWidth take their defaults from
// AttributeDefaults.
class AcquisitionAttributeGroup {
 public:
  AcquisitionAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors,
                            const AttributeDefaults& defaults);
  AcquisitionAttributeGroup(const AcquisitionAttributeGroup&) = delete;
  AcquisitionAttributeGroup& operator=(const AcquisitionAttributeGroup&) = delete;

  AttributeContext context;
  StandardAttribute<AcquisitionType> acquisitionType;  // 1250101
  StandardAttribute<int32_t> binarySampleWidth;        // 1150005
  // Read-only, unlike binarySampleWidth above it.
  ReadOnlyAttribute<int32_t> resolution;               // 1150102
  ReadOnlyAttribute<SampleMode> sampleMode;            // 1250106
  StandardAttribute<int64_t> dataTransferBlockSize;    // 1150316
};

// Onboard memory state; built without AttributeDefaults.
class OnboardMemoryAttributeGroup {
 public:
  OnboardMemoryAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors);
  OnboardMemoryAttributeGroup(const OnboardMemoryAttributeGroup&) = delete;
  OnboardMemoryAttributeGroup& operator=(const OnboardMemoryAttributeGroup&) = delete;

  AttributeContext context;
  ReadOnlyAttribute<int32_t> fifoEndpointCount;  // 1150345
  StandardAttribute<bool> onboardMemoryEnabled;  // 1150354
};

// RIS settings; only maxRisRate reads AttributeDefaults.
class RisAttributeGroup {
 public:
  RisAttributeGroup(atat::AttributeRegistry& registry, AccessorSet& accessors,
                    const AttributeDefaults& defaults);
  RisAttributeGroup(const RisAttributeGroup&) = delete;
  RisAttributeGroup& operator=(const RisAttributeGroup&) = delete;

  AttributeContext context;
  ReadOnlyAttribute<double> maxRisRate;       // 1150074
  StandardAttribute<bool> enforceRealtime;    // 1150004
  StandardAttribute<int32_t> risNumAverages;  // 1150070
  StandardAttribute<RisMethod> risMethod;     // 1150071
};

}  // namespace qvsdo
