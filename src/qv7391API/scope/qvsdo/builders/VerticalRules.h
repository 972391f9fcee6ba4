// The rules that turn a channel's voltage windows into scaling values and its resolution choice
// into a bit count.
#pragma once

#include <cstdint>

#include "midt/Accessors.h"
#include "qvsdo/ScopeValueTypes.h"

namespace qvsdo {

// Centre of the window, then volts per code of an n-bit sample (a negative n multiplies).
void offsetAndLsbFromRange(midt::CoercedReaderAccessor<Interval>& range,
                           midt::CoercedReaderAccessor<int32_t>& bits,
                           midt::CoercedWriterAccessor<double>& step,
                           midt::CoercedWriterAccessor<double>& centre);

// Gain of the actual window against the nominal one, then the shift of its centre in codes.
void gainAndOffsetFromRanges(midt::CoercedReaderAccessor<Interval>& actual,
                             midt::CoercedReaderAccessor<Interval>& nominal,
                             midt::CoercedReaderAccessor<int32_t>& bits,
                             midt::CoercedWriterAccessor<double>& gain,
                             midt::CoercedWriterAccessor<double>& offset);

// 18 bits for the high-resolution datapath, else 14.
void selectResolutionBits(midt::CoercedReaderAccessor<bool>& highResolution,
                          midt::CoercedWriterAccessor<uint32_t>& bits);

}  // namespace qvsdo
