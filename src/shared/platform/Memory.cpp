/*
 * Allocation and text helpers that report failure into an nQVAPALS100::tStatus instead of
 * throwing, the allocators doing nothing once the status holds an error.
 */
#include "platform/Memory.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "errors/ApalStatus.h"

void* qvapal_malloc(size_t size, nQVAPALS100::tStatus& status) {
  if (status.isError()) return nullptr;
  // A zero size is raised to 1 so that a null result always means failure.
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) status.setCode(qvapalerr_memoryFull, "qv7391API", "qvapal/quarks/memory", 416);
  return memory;
}

void qvapal_free(void* memory) { std::free(memory); }

void* qvapal_newArray(size_t size, nQVAPALS100::tStatus& status) {
  if (status.isError()) return nullptr;
  char* array = new (std::nothrow) char[size == 0 ? 1 : size];
  if (array == nullptr) {
    status.setCode(qvapalerr_memoryFull, "qv7391API", "qvapal/protons/cppNewDelete/memoryAllocation", 346);
  }
  return array;
}

void qvapal_deleteArray(void* array) { delete[] static_cast<char*>(array); }

void qvhtl_reportGrowthFailure(nQVAPALS100::tStatus& status) {
  status.setCode(qvapalerr_memoryFull, "qv7391API", "qvhtl/apal/Allocator", 32);
}

char* qvapal_copyBounded(char* destination, const char* source, size_t n) {
  size_t i = 0;
  // Like strncpy: "ab" into n = 4 gives a, b, 0, 0; a source of n or more bytes leaves no
  // terminator.
  for (; i < n && source[i] != '\0'; ++i) destination[i] = source[i];
  for (; i < n; ++i) destination[i] = '\0';
  return destination;
}

int32_t qvapal_formatString(char* buffer, size_t size, const char* format, ...) {
  if (buffer == nullptr || size == 0) return -1;
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  if (n < 0) {
    buffer[0] = '\0';
    return -1;
  }
  // vsnprintf terminates within size even when it cuts; a result of size or more means it was cut,
  // e.g. 12345 into 4 bytes leaves "123" and returns -1.
  return static_cast<size_t>(n) >= size ? -1 : n;
}
