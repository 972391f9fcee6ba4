/*
 * Sizes a fetch from coerced and desired graph values. Two builders turn a list of per-channel
 * enable flags into a count and into a 32-bit ChannelSet mask. Free functions, each reading
 * accessors and writing one or two coerced results, derive the power-of-two rounding, the sample
 * width, the record range, the samples per record, the DMA block bytes, the record-channel product
 * and the DMA timeout. A bad desired value goes to raiseInvalidValue together with kFile and a
 * fixed number. Products that could overflow are formed in 128 bits and range-checked before they
 * are narrowed.
 */
#include "qvsdo/builders/FetchBuilders.h"

#include <boost/numeric/conversion/cast.hpp>
#include <limits>
#include <stdexcept>
#include <utility>

#include "errors/Exception.h"
#include "qvsdo/builders/Utilities.h"

namespace qvsdo {

namespace {

constexpr const char* kFile = "qvsdo/builders/FetchBuilders";
// Bounds of a DMA block in bytes; the upper bound still fits the uint32_t that
// dataTransferBlockSizeInBytes writes.
constexpr int64_t kMinBlockBytes = 4096;
constexpr int64_t kMaxBlockBytes = 0xFFFF0000;

}  // namespace

NumberOfEnabledChannels::NumberOfEnabledChannels(
    midt::internal::DependencyInterface* parent,
    std::vector<midt::CoercedReaderRecruiterInterface<bool>*> channels,
    midt::CoercedWriterRecruiterInterface<uint32_t>& output)
    : BuilderBase(parent, "Number of enabled channels"),
      channels_(*this, std::exchange(channels, {})),
      output_(*this, output) {}

NumberOfEnabledChannels::~NumberOfEnabledChannels() = default;

void NumberOfEnabledChannels::execute() {
  uint32_t count = 0;
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (channels_.read(i)) ++count;
  }
  output_.setCoerced(count);
}

EnabledChannelMask::EnabledChannelMask(midt::internal::DependencyInterface* parent,
                                       std::vector<midt::CoercedReaderRecruiterInterface<bool>*> channels,
                                       midt::CoercedWriterRecruiterInterface<ChannelSet>& output)
    : BuilderBase(parent, "mask builder"),
      channels_(*this, std::exchange(channels, {})),
      output_(*this, output) {}

EnabledChannelMask::~EnabledChannelMask() = default;

void EnabledChannelMask::execute() {
  ChannelSet set;
  for (size_t i = 0; i < channels_.size(); ++i) {
    // Positions whose flag is false are skipped before the range check, so a list of 40 flags with
    // only positions 0 and 5 set still yields mask 0x21.
    if (!channels_.read(i)) continue;
    if (i >= 32) throw std::out_of_range("a channel set holds positions 0 to 31 only");
    // The shift is on an unsigned 32-bit one and is reached only for i below 32, so it never
    // shifts past the width.
    set.mask |= uint32_t{1} << i;
  }
  output_.setCoerced(set);
}

void roundUpToPowerOfTwo(midt::CoercedReaderAccessor<uint32_t>& n,
                         midt::CoercedWriterAccessor<uint32_t>& output) {
  // Subtracting 1 and smearing the top bit down finds the next power: n=5 gives d=4, smeared to 7,
  // written as 8; n=8 gives 7, written as 8; n=0 wraps to all ones and back to 0.
  uint32_t d = n.getCoerced() - 1;
  d |= d >> 1;
  d |= d >> 2;
  d |= d >> 4;
  d |= d >> 8;
  d |= d >> 16;
  output.setCoerced(d + 1);
}

void fetchDataTypeBits(midt::CoercedReaderAccessor<FetchDataType>& type,
                       midt::CoercedWriterAccessor<int32_t>& bits) {
  switch (type.getCoerced()) {
    case kFetchDataTypeInt8:
      bits.setCoerced(8);
      break;
    case kFetchDataTypeInt16:
    case kFetchDataTypeDouble:
      bits.setCoerced(16);
      break;
    case kFetchDataTypeInt32:
      bits.setCoerced(32);
      break;
  }
}

void resolveFetchRecordRange(midt::AttributeDesiredReaderAccessor<int64_t>& recordNumber,
                             midt::AttributeDesiredReaderAccessor<int64_t>& numberOfRecords,
                             midt::CoercedReaderAccessor<uint64_t>& recordsAcquired,
                             midt::CoercedWriterAccessor<uint64_t>& firstRecord,
                             midt::CoercedWriterAccessor<uint64_t>& recordCount) {
  const int64_t r = recordNumber.getDesired();
  const int64_t c = numberOfRecords.getDesired();
  const uint64_t n = recordsAcquired.getCoerced();
  // Checks that r lies in 0 to n-1; because of short-circuit evaluation, r is cast to unsigned
  // only after it has been shown not to be negative.
  if (r < 0 || static_cast<uint64_t>(r) > n - 1) {
    raiseInvalidValue(kFile, 26, [&](qverr_JsonCursor& cursor) {
      cursor.addAccessorAttributeUsage(recordNumber);
      cursor.addInt64Usage("kUsageTypeInvalidValue", r);
      cursor.addInt32Usage("kUsageTypeMinValue", 0);
      cursor.addUInt64Usage("kUsageTypeMaxValue", n - 1);
    });
  }
  const uint64_t first = static_cast<uint64_t>(r);
  uint64_t count = 0;
  // With n=10 records acquired and r=3, a count of -1 gives 7, which is every record from 3 on.
  if (c == -1) {
    count = n - first;
  } else if (c < 1) {
    raiseInvalidValue(kFile, 38, [&](qverr_JsonCursor& cursor) {
      cursor.addAccessorAttributeUsage(numberOfRecords);
      cursor.addInt64Usage("kUsageTypeInvalidValue", c);
    });
  } else {
    count = static_cast<uint64_t>(c);
  }
  // Both terms are below 2^63 here, so the unsigned sum cannot wrap.
  if (first + count > n) {
    raiseInvalidValue(kFile, 48, [&](qverr_JsonCursor& cursor) {
      cursor.addAccessorAttributeUsage(recordNumber);
      cursor.addInt64Usage("kUsageTypeInvalidValue", r);
      cursor.addAccessorAttributeUsage(numberOfRecords);
      cursor.addInt64Usage("kUsageTypeInvalidValue", c);
    });
  }
  firstRecord.setCoerced(first);
  recordCount.setCoerced(count);
}

void resolveFetchNumberOfSamples(midt::AttributeDesiredReaderAccessor<int64_t>& samples,
                                 midt::CoercedReaderAccessor<int64_t>& recordLength,
                                 midt::CoercedWriterAccessor<uint64_t>& output) {
  const int64_t s = samples.getDesired();
  if (s == -1) {
    // boost::numeric_cast throws instead of wrapping if the record length is negative.
    output.setCoerced(boost::numeric_cast<uint64_t>(recordLength.getCoerced()));
    return;
  }
  // Zero samples are accepted; only negative values other than -1 reach the error.
  if (s >= 0) {
    output.setCoerced(static_cast<uint64_t>(s));
    return;
  }
  raiseInvalidValue(kFile, 67, [&](qverr_JsonCursor& cursor) {
    cursor.addAccessorAttributeUsage(samples);
    cursor.addInt64Usage("kUsageTypeInvalidValue", s);
    cursor.addInt32Usage("kUsageTypeMinValue", 0);
  });
}

void dataTransferBlockSizeInBytes(midt::AttributeDesiredReaderAccessor<int64_t>& samples,
                                  midt::CoercedReaderAccessor<int32_t>& sampleWidth,
                                  midt::CoercedWriterAccessor<uint32_t>& bytes) {
  const int64_t s = samples.getDesired();
  // Converts bits to whole bytes: a width of 16 gives 2, and a width below 8 gives 0, which is
  // refused below.
  const int64_t b = sampleWidth.getCoerced() >> 3;
  // In 128 bits: a huge desired size is refused like any other, not wrapped into range.
  const __int128 total = static_cast<__int128>(s) * b;
  // Example: 2048 samples at 16 bits is 4096 bytes, exactly the minimum, and is accepted; 2047
  // samples gives 4094 bytes and is refused. A negative size gives a negative total and falls
  // below the minimum.
  if (b > 0 && total >= kMinBlockBytes && total <= kMaxBlockBytes) {
    bytes.setCoerced(static_cast<uint32_t>(total));
    return;
  }
  raiseInvalidValue(kFile, 101, [&](qverr_JsonCursor& cursor) {
    cursor.addAccessorAttributeUsage(samples);
    cursor.addInt64Usage("kUsageTypeInvalidValue", s);
    // Without a whole byte per sample the limits have no size in samples.
    if (b <= 0) return;
    cursor.addInt64Usage("kUsageTypeMinValue", kMinBlockBytes / b);
    cursor.addInt64Usage("kUsageTypeMaxValue", kMaxBlockBytes / b);
  });
}

void multiplyCounts(midt::CoercedReaderAccessor<uint64_t>& records,
                    midt::CoercedReaderAccessor<uint32_t>& channels,
                    midt::CoercedWriterAccessor<int64_t>& product) {
  // A 64-bit value times a 32-bit value always fits in 128 bits, so the product is exact before
  // the limit check.
  const unsigned __int128 total =
      static_cast<unsigned __int128>(records.getCoerced()) * channels.getCoerced();
  if (total > static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max())) {
    throw boost::numeric::positive_overflow();
  }
  product.setCoerced(static_cast<int64_t>(total));
}

int32_t dmaTimeoutForFifoDepth(uint32_t depthInBytes) {
  // Example: a depth of 50,000,000 bytes gives 50000; any depth up to 10,000,999 bytes truncates
  // to 10000 or less and returns the floor of 10000.
  double t = depthInBytes / 1000.0;
  if (t > 2147483647.0) t = 2147483647.0;
  const int32_t m = static_cast<int32_t>(t);
  return m > 10000 ? m : 10000;
}

}  // namespace qvsdo
