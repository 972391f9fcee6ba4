/*
 * Copies one of several coerced source values to a single output on each execute. MuxBuilder picks
 * by a uint32 index into a ReaderList, and BooleanMuxBuilder picks by a bool selector. Every
 * accessor is constructed with the builder itself as owner. Only the explicit instantiations at
 * the end are compiled here.
 */
#include "qvsdo/builders/MuxBuilder.h"

#include <boost/ptr_container/exception.hpp>

namespace qvsdo {

template <class T>
MuxBuilder<T>::MuxBuilder(midt::internal::DependencyInterface* parent,
                          midt::CoercedReaderRecruiterInterface<uint32_t>& selector,
                          std::vector<midt::CoercedReaderRecruiterInterface<T>*> sources,
                          midt::CoercedWriterRecruiterInterface<T>& output)
    : BuilderBase(parent, "MuxBuilder"),
      selector_(*this, selector),
      sources_(*this, sources),
      output_(*this, output) {}

template <class T>
MuxBuilder<T>::~MuxBuilder() = default;

template <class T>
void MuxBuilder<T>::execute() {
  const uint32_t index = selector_.getCoerced();
  // ReaderList::read indexes its vector without a bounds check, so this test is what keeps the
  // index in range. With three sources, an index of 3 throws before output_ is touched.
  if (index >= sources_.size()) throw boost::bad_index("'at()' out of bounds");
  output_.setCoerced(sources_.read(index));
}

template <class T>
BooleanMuxBuilder<T>::BooleanMuxBuilder(midt::internal::DependencyInterface* parent,
                                        midt::CoercedReaderRecruiterInterface<bool>& selector,
                                        midt::CoercedReaderRecruiterInterface<T>& whenFalse,
                                        midt::CoercedReaderRecruiterInterface<T>& whenTrue,
                                        midt::CoercedWriterRecruiterInterface<T>& output)
    : BuilderBase(parent, "Boolean Mux Builder"),
      selector_(*this, selector),
      whenFalse_(*this, whenFalse),
      whenTrue_(*this, whenTrue),
      output_(*this, output) {}

template <class T>
BooleanMuxBuilder<T>::~BooleanMuxBuilder() = default;

template <class T>
void BooleanMuxBuilder<T>::execute() {
  output_.setCoerced(selector_.getCoerced() ? whenTrue_.getCoerced() : whenFalse_.getCoerced());
}

// Only these five instantiations are compiled. The header's extern declarations stop other files
// from instantiating them, so a new element type needs a line here and one there.
template class MuxBuilder<Interval>;
template class MuxBuilder<uint32_t>;
template class BooleanMuxBuilder<int32_t>;
template class BooleanMuxBuilder<double>;
template class BooleanMuxBuilder<std::string>;

}  // namespace qvsdo
