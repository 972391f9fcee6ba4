/*
 * Checks acquisition parameters, aligns sample counts to the block's granularity and divides board
 * memory into record areas, filling the derived parameters and the engine settings. compute is the
 * entry point. It computes the aligned pretrigger and sample counts, runs the three validators
 * when validate is set, and asks layoutMemory for the slot count, area size and memory limits. It
 * then copies everything into the two outputs. With validate false none of the shown checks raise,
 * and layoutMemory picks a fallback layout instead. Counts go through the saturating helpers, so
 * out-of-range inputs clamp at 0 or at the largest value instead of wrapping.
 */
#include "qvmrecacq/SettingsCalculator.h"

#include <cmath>
#include <limits>

#include "errors/Exception.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "qvmrecacq/EngineErrors.h"
#include "qvmrecacq/SaturatingMath.h"

namespace qvmrecacq {

namespace {

using saturating::minus;
using saturating::plus;
using saturating::times;

constexpr const char* kFile = "qvmrecacq/SettingsCalculator";
// Upper limit for numberOfSamples and pretriggerSamples in every mode: the largest 32-bit unsigned
// value.
constexpr uint64_t kMaxSamples = 0xFFFFFFFF;
// Upper limit, in clocks, for the grant and eviction times checked by validateArbitration; it is
// also reported in that error's usage data.
constexpr uint32_t kMaxClocks = 65535;
constexpr uint64_t kAreaOverhead = 3;  // memory words of a record area beyond its samples

// Up to the next multiple of g (g > 0), saturating.
uint64_t alignUp(uint64_t n, uint64_t g) { return times(n / g + (n % g != 0 ? 1 : 0), g); }

// A non-negative double as an unsigned 64-bit count, saturating instead of overflowing.
uint64_t toCount(double value) {
  // Written as a negated comparison so NaN, zero and negatives all give 0.
  if (!(value > 0.0)) return 0;
  // 2^64 and above cannot be converted to uint64_t without undefined behaviour, so such values
  // clamp to the largest value.
  if (value >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
  // The fraction is dropped, so 12.7 gives 12; layoutMemory applies std::ceil first where it must
  // round up.
  return static_cast<uint64_t>(value);
}

// Raises the invalid-attribute error with the offending parameter's name and the 65535-clock
// limit; the line is passed in so each call site reports its own location.
[[noreturn]] void arbitrationFailure(int32_t line, const char* parameter) {
  qverr_raise(qvmxl::kErrorInvalidAttributeValue, "qvmxl::kErrorInvalidAttributeValue", kFile, line,
              [parameter](qverr_JsonCursor& cursor) {
                cursor.addStringUsage("kUsageTypeParameterName", parameter);
                cursor.addUInt32Usage("kUsageTypeValMustBeLessThanOrEqualTo", kMaxClocks);
              });
}

}  // namespace

// Finite records need at least one record. With finite samples as well, samples must be above 0
// and above pretrigger. With infinite samples, there must be exactly one record and no pretrigger.
// Infinite records need exactly one record and finite, non-zero samples above pretrigger, so
// making both unbounded is rejected.
void SettingsCalculator::validateParameters(const AcquisitionParameters& p) const {
  if (p.numberOfSamples > kMaxSamples) {
    QVMRECACQ_RAISE(kErrorTooManyRecordSamples, kFile, 128, "configured # of samples too large");
  }
  if (p.pretriggerSamples > kMaxSamples) {
    QVMRECACQ_RAISE(kErrorTooManyPretriggerSamples, kFile, 136,
                    "pretriggerSamples must be less than numberOfSamples");
  }
  if (p.finiteRecords != 0) {
    if (p.numberOfRecords == 0) {
      QVMRECACQ_RAISE(kErrorTooFewRecords, kFile, 143, "numberOfRecords must be >0 for finite acqisition");
    }
    if (p.finiteSamples != 0) {
      if (p.numberOfSamples == 0) {
        QVMRECACQ_RAISE(kErrorInvalidSamplesInFiniteAcquisition, kFile, 150,
                        "numberOfSamples must be >0 for finite acquisition");
      }
      if (p.pretriggerSamples >= p.numberOfSamples) {
        QVMRECACQ_RAISE(kErrorTooManyPretriggerSamples, kFile, 155,
                        "numberOfSamples must be >= pretriggerSamples");
      }
    } else if (p.numberOfRecords != 1) {
      QVMRECACQ_RAISE(kErrorRecordsInInfiniteRecordAcquisition, kFile, 162,
                      "numberOfRecords must be set to 1 for infinite acquisition");
    } else if (p.pretriggerSamples != 0) {
      QVMRECACQ_RAISE(kErrorPretriggerSamplesInContinuousAcquisition, kFile, 167,
                      "pretriggerSamples must be set to 0 for infinite samples");
    }
    // Finite-record cases end here; the checks below cover only infinite records.
    return;
  }
  if (p.numberOfRecords != 1) {
    QVMRECACQ_RAISE(kErrorRecordsInInfiniteRecordAcquisition, kFile, 175,
                    "numberOfRecords must be set to 1 for infinite acquisition");
  }
  if (p.finiteSamples == 0) {
    QVMRECACQ_RAISE(kErrorBothSamplesAndRecordsAreUnbounded, kFile, 180,
                    "one of numberOfSamples or numberOfRecords must be finite");
  }
  if (p.numberOfSamples == 0) {
    QVMRECACQ_RAISE(kErrorTooFewSamplesInInfiniteRecordAcquisition, kFile, 185,
                    "numberOfSamples must be >0 when acquiring infinite records");
  }
  if (p.pretriggerSamples >= p.numberOfSamples) {
    QVMRECACQ_RAISE(kErrorTooManyPretriggerSamples, kFile, 190,
                    "pretriggerSamples must be < numberOfSamples");
  }
}

// post is the unaligned count of samples after the trigger. An immediate reference trigger forbids
// pretrigger samples. An immediate advance trigger needs post of at least traits_.memoryTrait24;
// for example, post 3 fails when that trait is 4.
void SettingsCalculator::checkImmediateTriggers(const AcquisitionParameters& p, uint64_t post) const {
  if (p.immediateReferenceTrigger != 0 && p.pretriggerSamples != 0) {
    QVMRECACQ_RAISE(kErrorNoPretriggerSamplesAllowed, kFile, 204,
                    "pretrigger samples not allowed for immediate reference triggering");
  }
  if (p.immediateAdvanceTrigger != 0 && post < traits_.memoryTrait24) {
    QVMRECACQ_RAISE(
        kErrorTooFewPosttriggerSamples, kFile, 213,
        "posttrigger samples must be greater or equal to input samples per clock for immediate advance "
        "triggering");
  }
}

void SettingsCalculator::validateArbitration(const AcquisitionParameters& p) const {
  // In eviction mode only the eviction times are checked and the grant times are ignored;
  // otherwise only the grant times are checked.
  if (p.evictionMode != 0) {
    if (p.readEvictionTime > kMaxClocks) arbitrationFailure(228, "Memory Read Eviction Time (Clocks)");
    if (p.writeEvictionTime > kMaxClocks) arbitrationFailure(234, "Memory Write Eviction Time (Clocks)");
    return;
  }
  if (p.readGrantTime > kMaxClocks) arbitrationFailure(244, "Memory Read Grant Time (Clocks)");
  if (p.writeGrantTime > kMaxClocks) arbitrationFailure(250, "Memory Write Grant Time (Clocks)");
}

// Works in memory words: k is samples per word, and area is the words one record needs,
// ceil((length + padding + g) / k) plus kAreaOverhead, with g added only when it is above 1.
// Example: length 1000, padding 0, g 4, word size 64 and 16 units per time give k 4 and area 251 +
// 3 = 254. With 1024 words, maxRecords is 4.
MemoryLayout SettingsCalculator::layoutMemory(const AcquisitionParameters& p, uint64_t records,
                                              uint64_t length, bool validate) const {
  const uint64_t g = traits_.memoryTrait24;
  const uint64_t wordSize = traits_.memoryWordSize;
  // A zero word size gives 0 words instead of dividing by zero.
  const uint64_t words = wordSize != 0 ? times(traits_.memorySize, 8) / wordSize : 0;
  const double k = traits_.memoryUnitsPerTime != 0
                       ? static_cast<double>(wordSize) / static_cast<double>(traits_.memoryUnitsPerTime)
                       : 0.0;
  const double need = static_cast<double>(plus(plus(length, p.recordPadding), g > 1 ? g : 0));
  // A zero k makes the area the largest value, so maxRecords comes out 0.
  const uint64_t area =
      plus(k > 0.0 ? toCount(std::ceil(need / k)) : std::numeric_limits<uint64_t>::max(), kAreaOverhead);

  MemoryLayout layout;
  layout.maxRecords = words / area;
  // Without validation the records may be 0 or exceed the memory: the limit is then 0, never a wrap.
  const uint64_t divisor = p.finiteRecords != 0 ? records : 1;
  // Words per record minus overhead, times k, minus 2g when g is above 1, minus padding, gives the
  // longest record. Example: 1024 words, 2 records, k 4, g 4 and no padding give 509 * 4 - 8 =
  // 2028 samples. Infinite records divide by 1.
  const uint64_t per = divisor != 0 ? minus(words / divisor, kAreaOverhead) : 0;
  layout.maxSamplesPerRecord =
      minus(minus(toCount(static_cast<double>(per) * k), g > 1 ? 2 * g : 0), p.recordPadding);
  layout.numberOfRecords = records;

  // Infinite records: as many slots as fit, each an equal share of memory. If none fits,
  // validation raises; otherwise one slot gets all memory.
  if (p.finiteRecords == 0) {
    if (layout.maxRecords > 0) {
      layout.recordSlotCount = layout.maxRecords;
      layout.recordAreaWords = words / layout.maxRecords;
    } else if (validate) {
      QVMRECACQ_RAISE(kErrorRequestedAllocationTooLarge, kFile, 345,
                      "amount of mem available not enough to store single record");
    } else {
      layout.recordSlotCount = 1;
      layout.recordAreaWords = words;
    }
  } else if (p.finiteSamples == 0) {
    layout.recordSlotCount = records;
    layout.recordAreaWords = words;
  } else if (words < area) {
    if ((p.recordsMustFit == 0 && records == 1) || !validate) {
      layout.recordSlotCount = records;
      layout.recordAreaWords = words;
    } else {
      QVMRECACQ_RAISE(kErrorRequestedAllocationTooLarge, kFile, 384,
                      "amount of mem available not enough to store single record");
    }
  } else if (words >= times(area, records)) {
    layout.recordSlotCount = records;
    layout.recordAreaWords = records != 0 ? words / records : words;
  } else if (p.recordsMustFit == 0) {
    layout.recordSlotCount = layout.maxRecords;
    layout.recordAreaWords = words / layout.maxRecords;
  } else if (validate) {
    QVMRECACQ_RAISE(kErrorRequestedSamplesAndRecordsTooLarge, kFile, 409,
                    "requested number of samples/records don't fit in memory");
  } else {
    layout.recordSlotCount = records;
    layout.recordAreaWords = area;
  }
  return layout;
}

void SettingsCalculator::compute(const AcquisitionParameters& p, bool validate, DerivedParameters& derived,
                                 AcquisitionSettings& settings) const {
  const uint64_t g = traits_.memoryTrait24;
  // Computed from the raw, unvalidated input; minus keeps post at 0 when pretrigger exceeds the
  // sample count.
  const uint64_t post = minus(p.numberOfSamples, p.pretriggerSamples);
  uint64_t pretrigger = p.pretriggerSamples;
  uint64_t samples = p.numberOfSamples;
  // Example with g 4: pretrigger 5 and 15 samples give post 10, an aligned pretrigger of 8 and
  // samples 8 + 12 = 20.
  if (g > 1) {
    pretrigger = alignUp(p.pretriggerSamples, g);
    samples = plus(pretrigger, alignUp(post, g));
  }
  // Validation runs before layoutMemory, so parameter errors are reported before memory errors.
  if (validate) {
    validateParameters(p);
    checkImmediateTriggers(p, post);
    validateArbitration(p);
  }
  // 0 stands for an unbounded count, both in the layout and in the outputs.
  const uint64_t records = p.finiteRecords != 0 ? p.numberOfRecords : 0;
  const uint64_t length = p.finiteSamples != 0 ? samples : 0;
  const MemoryLayout layout = layoutMemory(p, records, length, validate);

  // Copies every AcquisitionParameters field of p into derived, then overwrites the counts with
  // those used for the layout and with the aligned pretrigger.
  static_cast<AcquisitionParameters&>(derived) = p;
  derived.numberOfRecords = records;
  derived.numberOfSamples = length;
  derived.pretriggerSamples = pretrigger;
  derived.maxRecords = layout.maxRecords;
  derived.maxSamplesPerRecord = layout.maxSamplesPerRecord;

  // Clears the settings so fields not set below start from their defaults.
  settings = AcquisitionSettings{};
  settings.recordSlotCount = layout.recordSlotCount;
  settings.recordAreaWords = layout.recordAreaWords;
  settings.numberOfRecords = records;
  settings.finiteSamples = p.finiteSamples;
  settings.finiteRecords = p.finiteRecords;
  settings.auxiliaryModeFlag = p.auxiliaryModeFlag;
  settings.timestampsPerRecord = p.timestampsPerRecord;
  // The settings get the unaligned pretrigger and post counts; only derived holds the aligned
  // pretrigger.
  settings.pretriggerSamples = p.pretriggerSamples;
  settings.posttriggerSamples = post;
  // Remainder of post over g, scaled by memoryUnitsPerTime: post 10 and g 4 give 2 times that
  // value. g 0 gives 0 rather than dividing by zero.
  settings.posttriggerResidue = g != 0 ? static_cast<uint32_t>(post % g) * traits_.memoryUnitsPerTime : 0;
  settings.immediateTrigger0 = p.immediateTrigger0;
  settings.immediateReferenceTrigger = p.immediateReferenceTrigger;
  settings.immediateAdvanceTrigger = p.immediateAdvanceTrigger;
  settings.readGrantTime = p.readGrantTime;
  settings.writeGrantTime = p.writeGrantTime;
}

// Fills the AcquisitionSettings part through compute, then copies the eviction fields from p
// unchanged.
void SettingsCalculator::computeEngineSettings(const AcquisitionParameters& p, bool validate,
                                               DerivedParameters& derived, EngineSettings& settings) const {
  compute(p, validate, derived, settings);
  settings.evictionMode = p.evictionMode;
  settings.readEvictionTime = p.readEvictionTime;
  settings.writeEvictionTime = p.writeEvictionTime;
}

}  // namespace qvmrecacq
