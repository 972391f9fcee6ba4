// The rules that count the enabled channels and size a fetch: which records and how many samples
// it reads, its sample width, the DMA block size and the DMA timeout.
#pragma once

#include <cstdint>
#include <vector>

#include "midt/Accessors.h"
#include "midt/BuilderBase.h"
#include "qvsdo/ScopeValueTypes.h"
#include "qvsdo/builders/ReaderList.h"

namespace qvsdo {

// Writes how many of its per-channel flags are true.
class NumberOfEnabledChannels : public midt::BuilderBase {
 public:
  NumberOfEnabledChannels(midt::internal::DependencyInterface* parent,
                          std::vector<midt::CoercedReaderRecruiterInterface<bool>*> channels,
                          midt::CoercedWriterRecruiterInterface<uint32_t>& output);
  ~NumberOfEnabledChannels() override;

  void execute() override;

 private:
  ReaderList<bool> channels_;
  midt::CoercedWriterAccessor<uint32_t> output_;
};

// Writes the set of the positions whose flag is true; a true flag beyond position 31 is an
// out-of-range error.
class EnabledChannelMask : public midt::BuilderBase {
 public:
  EnabledChannelMask(midt::internal::DependencyInterface* parent,
                     std::vector<midt::CoercedReaderRecruiterInterface<bool>*> channels,
                     midt::CoercedWriterRecruiterInterface<ChannelSet>& output);
  ~EnabledChannelMask() override;

  void execute() override;

 private:
  ReaderList<bool> channels_;
  midt::CoercedWriterAccessor<ChannelSet> output_;
};

// The next power of two at or above n; 0 stays 0.
void roundUpToPowerOfTwo(midt::CoercedReaderAccessor<uint32_t>& n,
                         midt::CoercedWriterAccessor<uint32_t>& output);

// Bits per sample of a fetch data type; an unknown type writes nothing.
void fetchDataTypeBits(midt::CoercedReaderAccessor<FetchDataType>& type,
                       midt::CoercedWriterAccessor<int32_t>& bits);

// First record and record count of a fetch; a count of -1 takes every record from the first on.
void resolveFetchRecordRange(midt::AttributeDesiredReaderAccessor<int64_t>& recordNumber,
                             midt::AttributeDesiredReaderAccessor<int64_t>& numberOfRecords,
                             midt::CoercedReaderAccessor<uint64_t>& recordsAcquired,
                             midt::CoercedWriterAccessor<uint64_t>& firstRecord,
                             midt::CoercedWriterAccessor<uint64_t>& recordCount);

// Samples per record of a fetch; -1 takes the whole record.
void resolveFetchNumberOfSamples(midt::AttributeDesiredReaderAccessor<int64_t>& samples,
                                 midt::CoercedReaderAccessor<int64_t>& recordLength,
                                 midt::CoercedWriterAccessor<uint64_t>& output);

// The DMA block size in bytes, from a size in samples and the sample width in bits.
void dataTransferBlockSizeInBytes(midt::AttributeDesiredReaderAccessor<int64_t>& samples,
                                  midt::CoercedReaderAccessor<int32_t>& sampleWidth,
                                  midt::CoercedWriterAccessor<uint32_t>& bytes);

// records x channels; a product beyond the signed 64-bit range is a range error.
void multiplyCounts(midt::CoercedReaderAccessor<uint64_t>& records,
                    midt::CoercedReaderAccessor<uint32_t>& channels,
                    midt::CoercedWriterAccessor<int64_t>& product);

// One millisecond per 1000 bytes of FIFO depth, at least ten seconds.
int32_t dmaTimeoutForFifoDepth(uint32_t depthInBytes);

}  // namespace qvsdo
