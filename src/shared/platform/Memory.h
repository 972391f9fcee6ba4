// Allocation wrappers that report into a platform status, bounded copy and formatting.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nQVAPALS100 {
struct tStatus;
}

void* qvapal_malloc(size_t size, nQVAPALS100::tStatus& status);
void qvapal_free(void* memory);
void* qvapal_newArray(size_t size, nQVAPALS100::tStatus& status);
void qvapal_deleteArray(void* array);
void qvhtl_reportGrowthFailure(nQVAPALS100::tStatus& status);

// Copies until the source's terminator or n bytes; zero-fills the rest (no terminator when full).
char* qvapal_copyBounded(char* destination, const char* source, size_t n);

// printf-style into a sized buffer; always terminated; -1 when truncated.
int32_t qvapal_formatString(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
