/*
 * Implements the sample-array descriptor. It owns a new[] buffer, which reserve sizes lazily,
 * release frees and zero clears. assign and swapArrays move the buffer pointer between descriptors
 * without touching the samples.
 */
#include "measurements/measArray.h"

#include <algorithm>
#include <utility>

#include "measurements/measAlloc.h"
#include "measurements/measStatus.h"

namespace qvmeas {

measArray::~measArray() { delete[] data; }

bool measArray::equals(const measArray& other) const {
  // Two arrays match on their x axis and sample count alone; the samples and the capacity are not
  // compared.
  return xIncrement == other.xIncrement && count == other.count && initialX == other.initialX;
}

void measArray::assign(const measArray& other) {
  data = other.data;
  capacity = other.capacity;
  count = other.count;
  xIncrement = other.xIncrement;
  initialX = other.initialX;
}

double* measArray::at(uint32_t i) { return data + i; }

void measArray::release() {
  delete[] data;
  data = nullptr;
  capacity = 0;
}

void measArray::zero() {
  if (data == nullptr) {
    count = 0;
    return;
  }
  // Only min(count, capacity) samples are cleared, so a count larger than the buffer never writes
  // past it.
  std::fill(data, data + std::min(count, capacity), 0.0);
}

uint32_t measArray::reserve(uint64_t n) {
  // A buffer that is too small, or oversized beyond 100000 elements, is dropped first: with
  // capacity 200000 and n 15000, 150000 < 200000, so it is released and 15000 are allocated.
  if (data != nullptr && (capacity < n || (n * 10 < capacity && capacity > 100000))) release();
  if (data != nullptr || n == 0) return kMeasSuccess;
  if (n > UINT32_MAX) return kMeasOutOfMemory;
  data = tryNewDoubles(n);
  if (data == nullptr) return kMeasOutOfMemory;
  capacity = static_cast<uint32_t>(n);
  return kMeasSuccess;
}

void swapArrays(measArray& a, measArray& b) {
  std::swap(a.data, b.data);
  std::swap(a.xIncrement, b.xIncrement);
  std::swap(a.initialX, b.initialX);
  std::swap(a.count, b.count);
  std::swap(a.capacity, b.capacity);
}

}  // namespace qvmeas
