// Conversions of computed doubles to counts that refuse what does not fit instead of converting
// it: a NaN, or a value outside the integer type (for unsigned counts -1 or less, or 2^N or more)
// throws the standard numeric conversion exceptions (boost::numeric::bad_numeric_cast and its
// overflow kinds).
#pragma once

#include <cstdint>

namespace qvsdo {

// Truncates toward zero.
uint32_t checkedCount32(double value);
uint64_t checkedCount64(double value);
int32_t checkedInt32(double value);
int64_t checkedInt64(double value);

// floor(value + 0.5), then as checkedCount64.
uint64_t roundedCount64(double value);

}  // namespace qvsdo
