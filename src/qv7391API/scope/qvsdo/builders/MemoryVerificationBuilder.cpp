/*
 * Validates the number of records and checks that the records fit in onboard memory. The desired
 * record count must be at least 1; it is copied unchanged into both the attribute's coerced value
 * and an internal unsigned count. It is then passed to the hardware together with the coerced
 * pretrigger samples, actual record length, interleave factor and record padding. If the
 * hardware's limits allow the request, the engine's own pretrigger and posttrigger split is
 * written out for the Mtick rules. Otherwise a single error reports both the record length and the
 * record count, each with its limit.
 */
#include "qvsdo/builders/MemoryVerificationBuilder.h"

#include <boost/numeric/conversion/cast.hpp>

#include "errors/Exception.h"
#include "expert/HorizontalAttributeGroups.h"
#include "hardware/HardwareInterface.h"
#include "qvsdo/builders/Utilities.h"

namespace qvsdo {

// Each accessor is bound to this builder through its recruiter. Actual record length and the
// public number-of-records attribute come from the horizontal group; the other values are passed
// in.
MemoryVerificationBuilder::MemoryVerificationBuilder(
    midt::internal::DependencyInterface* parent, HardwareInterface& hardware,
    HorizontalAttributeGroup& horizontal, midt::CoercedWriterRecruiterInterface<uint64_t>& numberOfRecords,
    midt::CoercedReaderRecruiterInterface<uint64_t>& pretriggerSamples,
    midt::CoercedReaderRecruiterInterface<uint32_t>& interleaveFactor,
    midt::CoercedReaderRecruiterInterface<bool>& enableRecordsBeyondMemory,
    midt::CoercedReaderRecruiterInterface<uint64_t>& recordPadding,
    midt::CoercedWriterRecruiterInterface<uint64_t>& mtickPretriggerSamples,
    midt::CoercedWriterRecruiterInterface<uint64_t>& mtickPosttriggerSamples)
    : BuilderBase(parent, "MemoryVerificationBuilder"),
      hardware_(&hardware),
      actualRecordLength_(*this, horizontal.actualRecordLength),
      pretriggerSamples_(*this, pretriggerSamples),
      enableRecordsBeyondMemory_(*this, enableRecordsBeyondMemory),
      recordPadding_(*this, recordPadding),
      interleaveFactor_(*this, interleaveFactor),
      numberOfRecordsAttribute_(*this, horizontal.numberOfRecords),
      numberOfRecords_(*this, numberOfRecords),
      mtickPretriggerSamples_(*this, mtickPretriggerSamples),
      mtickPosttriggerSamples_(*this, mtickPosttriggerSamples) {}

MemoryVerificationBuilder::~MemoryVerificationBuilder() = default;

void MemoryVerificationBuilder::execute() {
  // A record count of 0 or less is refused, and the report names the desired value and the bound
  // of 0. For example, a desired value of 0 is reported with "greater than 0".
  const int64_t desired = numberOfRecordsAttribute_.getDesired();
  if (desired < 1) {
    raiseInvalidValue("qvsdo/builders/HorizontalBuilders", 83, [&](qverr_JsonCursor& cursor) {
      cursor.addAccessorAttributeUsage(numberOfRecordsAttribute_);
      cursor.addInt64Usage("kUsageTypeInvalidValue", desired);
      cursor.addInt32Usage("kUsageTypeValMustBeGreaterThan", 0);
    });
  }
  // The coerced value is read back before conversion, so the unsigned count matches what the
  // attribute stores. boost::numeric_cast throws if the value is out of range for uint64_t.
  numberOfRecordsAttribute_.setCoerced(desired);
  const int64_t coerced = numberOfRecordsAttribute_.getCoerced();
  const uint64_t records = boost::numeric_cast<uint64_t>(coerced);
  numberOfRecords_.setCoerced(records);

  const int64_t recordLength = actualRecordLength_.getCoerced();
  uint64_t maxSamplesPerChannel = 0;
  uint64_t maxRecords = 0;
  uint64_t engineRecordLength = 0;
  uint64_t enginePretriggerSamples = 0;
  // The last four arguments are outputs filled by reference: the maximum samples per channel for
  // this many records, the maximum records for this record length, and the engine's record length
  // and pretrigger count. The engine values, not the requested ones, set the Mtick split below.
  hardware_->computeMemoryLimits(
      records, pretriggerSamples_.getCoerced(), boost::numeric_cast<uint64_t>(recordLength),
      boost::numeric_cast<int32_t>(interleaveFactor_.getCoerced()), recordPadding_.getCoerced(),
      maxSamplesPerChannel, maxRecords, engineRecordLength, enginePretriggerSamples);

  // With records beyond memory enabled, it is enough that at least one record fits. Otherwise the
  // record length must fit per channel and all records must fit. For example, with record length
  // 1000, 4 records, a per-channel maximum of 2000 and a record maximum of 3, the request is
  // refused when disabled and accepted when enabled.
  const bool accepted =
      enableRecordsBeyondMemory_.getCoerced()
          ? maxRecords != 0
          : maxSamplesPerChannel >= static_cast<uint64_t>(recordLength) && maxRecords >= records;
  if (accepted) {
    mtickPretriggerSamples_.setCoerced(enginePretriggerSamples);
    // Posttrigger is the engine's record length minus its pretrigger; for example, 1024 and 256
    // give 768.
    mtickPosttriggerSamples_.setCoerced(engineRecordLength - enginePretriggerSamples);
    return;
  }
  // The report has two groups separated by empty entries. The first is the record length with its
  // coerced value and per-channel maximum. The second is the number of records with its desired
  // and coerced values and the maximum record count.
  qverr_raise(static_cast<int32_t>(0xBFFA4003), "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0x003L)",
              "qvsdo/builders/HorizontalBuilders", 116, [&](qverr_JsonCursor& cursor) {
                cursor.addEmpty();
                cursor.addAccessorAttributeUsage(actualRecordLength_);
                cursor.addInt64Usage("kUsageTypeCoercedValue", recordLength);
                cursor.addUInt64Usage("kUsageTypeMaxSampsPerChanGivenNumRecs", maxSamplesPerChannel);
                cursor.addEmpty();
                cursor.addAccessorAttributeUsage(numberOfRecordsAttribute_);
                cursor.addInt64Usage("kUsageTypeInvalidValue", desired);
                cursor.addInt64Usage("kUsageTypeCoercedValue", coerced);
                cursor.addUInt64Usage("kUsageTypeMaxNumRecsGivenRecSize", maxRecords);
              });
}

}  // namespace qvsdo
