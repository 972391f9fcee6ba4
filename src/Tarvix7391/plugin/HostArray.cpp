/*
 * Reads and resizes host arrays kept in memory handles, where a block starts with int32 dimension
 * words and the elements follow at a header offset the caller gives. Each function checks the
 * handle's block size, so dimensions are read only when the block holds them. grow sizes the block
 * first and leaves the dimensions at 0, for the caller to set with setDimensions once it knows the
 * filled length.
 */
#include "plugin/HostArray.h"

#include <algorithm>
#include <limits>

#include "yqrthooks/YqrtHooks.h"

namespace tarvixcommon::hostarray {

int32_t* dimensions(void** handle, int count) {
  if (handle == nullptr || *handle == nullptr) return nullptr;
  if (DSGetHandleSize(handle) < static_cast<size_t>(count) * sizeof(int32_t)) return nullptr;
  return static_cast<int32_t*>(*handle);
}

size_t described(void** handle, int count) {
  const int32_t* dims = dimensions(handle, count);
  if (dims == nullptr) return 0;
  size_t product = 1;
  for (int i = 0; i < count; ++i) {
    if (dims[i] <= 0) return 0;
    // An overflowing product returns SIZE_MAX instead of a wrapped value, so a comparison with a
    // wanted count treats it as enough.
    if (__builtin_mul_overflow(product, static_cast<size_t>(dims[i]), &product)) {
      return std::numeric_limits<size_t>::max();
    }
  }
  return product;
}

size_t capacity(void** handle, size_t header, size_t element) {
  if (handle == nullptr || *handle == nullptr || element == 0) return 0;
  const size_t size = DSGetHandleSize(handle);
  return size > header ? (size - header) / element : 0;
}

unsigned char* elements(void** handle, size_t header) {
  return static_cast<unsigned char*>(*handle) + header;
}

bool grow(void** handle, int count, size_t header, size_t n, size_t element) {
  if (handle == nullptr) return false;
  const size_t size = DSGetHandleSize(handle);
  // A resize is considered only when the dimensions describe too few elements, the block cannot
  // hold the header, or there is no block; e.g. header 8, n 100, element 8 needs 808 bytes.
  if (described(handle, count) < n || size < header || *handle == nullptr) {
    size_t needed = 0;
    if (__builtin_mul_overflow(n, element, &needed) || __builtin_add_overflow(needed, header, &needed))
      return false;
    if (size < needed || *handle == nullptr) {
      // The block is never shrunk: a block already larger keeps its size.
      if (DSSetHandleSize(handle, std::max(needed, size)) != 0) return false;
    }
  }
  if (*handle == nullptr) return false;
  int32_t* dims = dimensions(handle, count);
  if (dims == nullptr) return false;
  // The dimensions are zeroed even when no resize happened.
  std::fill(dims, dims + count, 0);
  return true;
}

void setDimensions(void** handle, std::initializer_list<int32_t> values) {
  int32_t* dims = dimensions(handle, static_cast<int>(values.size()));
  if (dims != nullptr) std::copy(values.begin(), values.end(), dims);
}

int32_t boundedDimension(int64_t value, size_t limit) {
  // E.g. value 5000 with limit 4096 gives 4096; any value of 0 or less gives 0.
  if (value <= 0) return 0;
  const uint64_t bound = std::min<uint64_t>(limit, std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(value), bound));
}

}  // namespace tarvixcommon::hostarray
