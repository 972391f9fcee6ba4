// Conversions of computed doubles to unsigned counts that refuse what does not fit instead of
// converting it: a NaN, a value of -1 or less, or one of 2^N or more throws the standard numeric
// conversion exceptions (boost::numeric::bad_numeric_cast and its overflow kinds).
#pragma once

#include <cstdint>

namespace qvsdo {

// Truncates toward zero.
uint32_t checkedCount32(double value);
uint64_t checkedCount64(double value);

// floor(value + 0.5), then as checkedCount64.
uint64_t roundedCount64(double value);

}  // namespace qvsdo
