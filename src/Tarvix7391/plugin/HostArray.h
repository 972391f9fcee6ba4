// Host arrays in memory handles: int32 dimensions, outermost first, then the elements at a fixed
// header. The block size bounds every read and write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace tarvixcommon::hostarray {

// The dimension words; null when the handle or its block is missing or too short for them.
int32_t* dimensions(void** handle, int count);
// Elements the dimensions describe (0 when unreadable or negative).
size_t described(void** handle, int count);
// Whole elements of `element` bytes that the block holds after `header` (0 without a block).
size_t capacity(void** handle, size_t header, size_t element);
unsigned char* elements(void** handle, size_t header);
// Makes the handle hold `n` elements after `header`: resized only when its dimensions describe
// fewer and the block is smaller than needed, never shrunk. The dimensions then read 0. False
// when the handle cannot grow.
bool grow(void** handle, int count, size_t header, size_t n, size_t element);
// Writes the dimensions when the block holds them.
void setDimensions(void** handle, std::initializer_list<int32_t> values);
// `value` lowered into 0..limit and into int32.
int32_t boundedDimension(int64_t value, size_t limit);

}  // namespace tarvixcommon::hostarray
