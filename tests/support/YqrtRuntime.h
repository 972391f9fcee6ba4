// The graphical run-time stand-in loaded into a test program and named to the plug-in's hooks,
// with its C test control reached through dlsym in that copy.
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>

#include "yqrthooks/YqrtHooks.h"

namespace qvtest {

class YqrtRuntime {
 public:
  explicit YqrtRuntime(const char* path) : module_(::dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (module_ == nullptr) std::abort();
    SetYQRTModule(module_);
  }
  YqrtRuntime(const YqrtRuntime&) = delete;
  YqrtRuntime& operator=(const YqrtRuntime&) = delete;

  int32_t live() const { return function<int32_t()>("yqrt_test_liveHandles")(); }
  // The next DSNewHandle (0) or DSSetHandleSize (1) fails.
  void failNext(int32_t which) const { function<void(int32_t)>("yqrt_test_failNext")(which); }
  void reset() const { function<void()>("yqrt_test_reset")(); }

 private:
  template <class F>
  F* function(const char* name) const {
    return reinterpret_cast<F*>(::dlsym(module_, name));
  }

  void* module_;
};

}  // namespace qvtest
