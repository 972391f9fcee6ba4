// The rules that turn the user's horizontal request into the requested sample rate, the internal
// decimation, the actual record length and its split around the reference position.
#pragma once

#include <cstdint>

#include "midt/Accessors.h"

namespace qvsdo {

// The reference position must lie in [0, 100] percent.
void referencePositionRange(midt::AttributeDesiredReaderAccessor<double>& position);

// Pretrigger samples (the position's share of the record, truncated), then posttrigger samples.
void splitRecordByReferencePercent(midt::CoercedReaderAccessor<double>& position,
                                   midt::CoercedReaderAccessor<int64_t>& recordLength,
                                   midt::CoercedWriterAccessor<uint64_t>& pretrigger,
                                   midt::CoercedWriterAccessor<uint64_t>& posttrigger);

void reciprocal(midt::CoercedReaderAccessor<double>& value, midt::CoercedWriterAccessor<double>& result);

// The minimum reference-to-reference holdoff in seconds; the high-resolution trigger also needs
// its interpolator rearmed.
void recordDuration(midt::CoercedReaderAccessor<bool>& highResolution,
                    midt::CoercedReaderAccessor<double>& fpgaRate,
                    midt::CoercedReaderAccessor<uint32_t>& rearmCycles,
                    midt::CoercedReaderAccessor<uint32_t>& holdoffCycles,
                    midt::CoercedWriterAccessor<double>& seconds);

// A minimum sample rate set by the user decides the time per record; otherwise the time per
// record decides the rate.
void resolveHorizontalTiming(midt::AttributeDesiredReaderAccessor<double>& minSampleRate,
                             midt::AttributeDesiredReaderAccessor<int64_t>& minPoints,
                             midt::AttributeCoercedWriterAccessor<double>& timePerRecord,
                             midt::CoercedWriterAccessor<double>& requestedRate);

// The largest decimation not above the maximum that keeps the onboard rate at or above the request.
void decimationForMinSampleRate(midt::CoercedReaderAccessor<double>& requestedRate,
                                midt::CoercedReaderAccessor<int32_t>& maximumDecimation,
                                midt::CoercedReaderAccessor<bool>& externalInUse,
                                midt::CoercedReaderAccessor<double>& onboardRate,
                                midt::CoercedWriterAccessor<int32_t>& decimation);

// The record length that spans the requested duration at the actual rate.
void scaleRecordLengthToRate(midt::CoercedReaderAccessor<bool>& externalInUse,
                             midt::CoercedReaderAccessor<double>& requestedRate,
                             midt::CoercedReaderAccessor<double>& actualRate,
                             midt::AttributeCoercedReaderAccessor<int64_t>& minPoints,
                             midt::AttributeCoercedWriterAccessor<int64_t>& recordLength);

}  // namespace qvsdo
