/*
 * Handles are a malloc'd pointer cell to a calloc'd block, listed with their sizes in one table
 * behind a mutex. Only handles in that table are resized, disposed or sized. Test hooks make the
 * next creation or resize fail once, report the live count, or free everything.
 */
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "YqrtTestControl.h"

#ifndef QVYQRT_VERSION
// A build may define its own version; the default is 1.
#define QVYQRT_VERSION 1
#endif

const uint32_t gYQRTVersion = QVYQRT_VERSION;

namespace {

struct State {
  std::mutex mutex;
  std::unordered_map<YqrtHandle, size_t> sizes;
  bool failNew = false;
  bool failResize = false;
};

State& state() {
  static State instance;
  return instance;
}

}  // namespace

YqrtHandle DSNewHandle(size_t size) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.failNew) {
    s.failNew = false;
    return nullptr;
  }
  auto* handle = static_cast<YqrtHandle>(std::malloc(sizeof(void*)));
  // A size of zero still gets a one-byte block, so the pointer is non-null while 0 is recorded.
  void* block = std::calloc(size != 0 ? size : 1, 1);
  if (handle == nullptr || block == nullptr) {
    std::free(handle);
    std::free(block);
    return nullptr;
  }
  *handle = block;
  s.sizes[handle] = size;
  return handle;
}

int32_t DSSetHandleSize(YqrtHandle handle, size_t size) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  const auto found = s.sizes.find(handle);
  if (found == s.sizes.end()) return 1;
  // An injected failure applies only to a known handle and is used up by this one call.
  if (s.failResize) {
    s.failResize = false;
    return 2;
  }
  void* block = std::realloc(*handle, size != 0 ? size : 1);
  // realloc keeps the old block on failure, so the handle still holds it; bytes added by growing
  // are not zeroed.
  if (block == nullptr) return 2;
  *handle = block;
  found->second = size;
  return 0;
}

int32_t DSDisposeHandle(YqrtHandle handle) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  // An unknown or already disposed handle returns 1 and frees nothing.
  if (s.sizes.erase(handle) == 0) return 1;
  std::free(*handle);
  std::free(handle);
  return 0;
}

size_t DSGetHandleSize(YqrtHandle handle) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  const auto found = s.sizes.find(handle);
  return found != s.sizes.end() ? found->second : 0;
}

int32_t yqrt_test_liveHandles(void) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return static_cast<int32_t>(s.sizes.size());
}

// Zero arms the creation failure; any other value arms the resize failure.
void yqrt_test_failNext(int32_t which) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  (which == 0 ? s.failNew : s.failResize) = true;
}

void yqrt_test_reset(void) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Frees every live handle; a caller still holding one must not use it afterwards.
  for (auto& [handle, size] : s.sizes) {
    std::free(*handle);
    std::free(handle);
  }
  s.sizes.clear();
  s.failNew = s.failResize = false;
}
