// Releases an owning pointer member and leaves it null, so a second release does nothing.
#pragma once

namespace qvifw {

template <class T>
void deleteAndClear(T*& member) {
  T* object = member;
  member = nullptr;
  delete object;
}

}  // namespace qvifw
