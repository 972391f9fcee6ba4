/*
 * Replaces the global allocation and deallocation operators, so every allocation is counted and
 * can be made to fail once, including the array and nothrow forms. Each form allocates through
 * malloc and releases through free, so every pair matches.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// GCC pairs the replaced operators with the library's and warns about it.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<long> g_failAfter{-1};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const long left = g_failAfter.load(std::memory_order_relaxed);
  // Example: after failAllocationAfter(2), the next two calls succeed and count the value down to
  // 0, and the third throws and disarms.
  if (left == 0) {
    g_failAfter.store(-1, std::memory_order_relaxed);
    throw std::bad_alloc();
  }
  if (left > 0) g_failAfter.store(left - 1, std::memory_order_relaxed);
  // A zero-byte request asks malloc for one byte, so the result is a distinct pointer.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The nothrow forms too: the library's would pair with the free() below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    // Goes through the counting form, so a forced failure comes back here as nullptr instead of an
    // exception.
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace qvtest {

long allocationCount() { return g_allocations.load(std::memory_order_relaxed); }

void failAllocationAfter(long count) { g_failAfter.store(count, std::memory_order_relaxed); }

}  // namespace qvtest
