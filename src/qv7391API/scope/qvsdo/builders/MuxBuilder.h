// Builders that pass one of several source values on: by an index, or by a flag.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "midt/Accessors.h"
#include "midt/BuilderBase.h"
#include "qvsdo/builders/ReaderList.h"

namespace qvsdo {

// Writes the value of source `selector`; an index past the sources fails with the standard
// exception "'at()' out of bounds" and leaves the output as it was.
template <class T>
class MuxBuilder : public midt::BuilderBase {
 public:
  MuxBuilder(midt::internal::DependencyInterface* parent,
             midt::CoercedReaderRecruiterInterface<uint32_t>& selector,
             std::vector<midt::CoercedReaderRecruiterInterface<T>*> sources,
             midt::CoercedWriterRecruiterInterface<T>& output);
  ~MuxBuilder() override;

  void execute() override;

 private:
  midt::CoercedReaderAccessor<uint32_t> selector_;
  ReaderList<T> sources_;
  midt::CoercedWriterAccessor<T> output_;
};

// Writes the value of the source that the flag chooses; the other source is not read.
template <class T>
class BooleanMuxBuilder : public midt::BuilderBase {
 public:
  BooleanMuxBuilder(midt::internal::DependencyInterface* parent,
                    midt::CoercedReaderRecruiterInterface<bool>& selector,
                    midt::CoercedReaderRecruiterInterface<T>& whenFalse,
                    midt::CoercedReaderRecruiterInterface<T>& whenTrue,
                    midt::CoercedWriterRecruiterInterface<T>& output);
  ~BooleanMuxBuilder() override;

  void execute() override;

 private:
  midt::CoercedReaderAccessor<bool> selector_;
  midt::CoercedReaderAccessor<T> whenFalse_;
  midt::CoercedReaderAccessor<T> whenTrue_;
  midt::CoercedWriterAccessor<T> output_;
};

extern template class MuxBuilder<Interval>;
extern template class MuxBuilder<uint32_t>;
extern template class BooleanMuxBuilder<int32_t>;
extern template class BooleanMuxBuilder<double>;
extern template class BooleanMuxBuilder<std::string>;

}  // namespace qvsdo
