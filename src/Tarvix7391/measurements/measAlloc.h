#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace qvmeas {

// The library reports a failed allocation as a status, never as an exception.
template <typename T, typename... Args>
T* tryNew(Args&&... args) noexcept {
  try {
    return new T(std::forward<Args>(args)...);
  } catch (...) {
    return nullptr;
  }
}

inline double* tryNewDoubles(size_t n) noexcept {
  try {
    return new double[n];
  } catch (...) {
    return nullptr;
  }
}

}  // namespace qvmeas
