// Growable list of context pointers handed out by child lookups.
#pragma once

#include <cstdint>

namespace nQVAPALS100 {
struct tStatus;
}

namespace qvifw {

class ContextInterface;

class ContextList {
 public:
  ContextList() = default;
  ~ContextList();
  ContextList(const ContextList&) = delete;
  ContextList& operator=(const ContextList&) = delete;

  void clear() { count_ = 0; }
  // A failed growth stores -52000 and leaves the list as it was.
  void append(ContextInterface* context, nQVAPALS100::tStatus& status);

  uint64_t size() const { return count_; }
  uint64_t capacity() const { return capacity_; }
  ContextInterface* operator[](uint64_t index) const { return elements_[index]; }

 private:
  uint64_t capacity_ = 0;
  uint64_t count_ = 0;
  ContextInterface** elements_ = nullptr;
};

}  // namespace qvifw
