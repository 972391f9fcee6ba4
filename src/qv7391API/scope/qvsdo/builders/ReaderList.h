// An owned list of coerced readers, one per source vertex, built in the order given.
#pragma once

#include <boost/ptr_container/exception.hpp>
#include <cstddef>
#include <memory>
#include <vector>

#include "midt/Accessors.h"

namespace qvsdo {

template <class T>
class ReaderList {
 public:
  using Recruiter = midt::CoercedReaderRecruiterInterface<T>;

  ReaderList(midt::DependencyEnabledInterface& owner, const std::vector<Recruiter*>& sources) {
    readers_.reserve(sources.size());
    for (Recruiter* source : sources) {
      if (source == nullptr) throw boost::bad_pointer("Null pointer in 'push_back()'");
      readers_.push_back(std::make_unique<midt::CoercedReaderAccessor<T>>(owner, *source));
    }
  }
  ReaderList(const ReaderList&) = delete;
  ReaderList& operator=(const ReaderList&) = delete;
  // The last reader made drops its edge first.
  ~ReaderList() {
    while (!readers_.empty()) readers_.pop_back();
  }

  size_t size() const { return readers_.size(); }
  T read(size_t i) const { return readers_[i]->getCoerced(); }

 private:
  std::vector<std::unique_ptr<midt::CoercedReaderAccessor<T>>> readers_;
};

}  // namespace qvsdo
