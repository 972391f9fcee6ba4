// Checks that the requested records fit in onboard memory, as the board computes it, and passes
// the engine's pretrigger and posttrigger sample counts on to the Mtick rules.
#pragma once

#include <cstdint>

#include "midt/Accessors.h"
#include "midt/BuilderBase.h"

namespace qvsdo {

class HardwareInterface;
class HorizontalAttributeGroup;

class MemoryVerificationBuilder : public midt::BuilderBase {
 public:
  // Takes "Actual Record Length" and "Number of Records" from the horizontal group.
  MemoryVerificationBuilder(midt::internal::DependencyInterface* parent, HardwareInterface& hardware,
                            HorizontalAttributeGroup& horizontal,
                            midt::CoercedWriterRecruiterInterface<uint64_t>& numberOfRecords,
                            midt::CoercedReaderRecruiterInterface<uint64_t>& pretriggerSamples,
                            midt::CoercedReaderRecruiterInterface<uint32_t>& interleaveFactor,
                            midt::CoercedReaderRecruiterInterface<bool>& enableRecordsBeyondMemory,
                            midt::CoercedReaderRecruiterInterface<uint64_t>& recordPadding,
                            midt::CoercedWriterRecruiterInterface<uint64_t>& mtickPretriggerSamples,
                            midt::CoercedWriterRecruiterInterface<uint64_t>& mtickPosttriggerSamples);
  ~MemoryVerificationBuilder() override;

  void execute() override;

 private:
  HardwareInterface* hardware_;
  midt::AttributeCoercedReaderAccessor<int64_t> actualRecordLength_;
  midt::CoercedReaderAccessor<uint64_t> pretriggerSamples_;
  midt::CoercedReaderAccessor<bool> enableRecordsBeyondMemory_;
  midt::CoercedReaderAccessor<uint64_t> recordPadding_;
  midt::CoercedReaderAccessor<uint32_t> interleaveFactor_;
  midt::AttributeCoercedWriterAccessor<int64_t> numberOfRecordsAttribute_;
  midt::CoercedWriterAccessor<uint64_t> numberOfRecords_;
  midt::CoercedWriterAccessor<uint64_t> mtickPretriggerSamples_;
  midt::CoercedWriterAccessor<uint64_t> mtickPosttriggerSamples_;
};

}  // namespace qvsdo
