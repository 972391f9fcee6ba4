#include "qvsdo/FetchGetter.h"

namespace qvsdo {

template <class T>
void FetchGetter<T>::update(iattr::AttributeInterface<T>&) {
  // The pass writes the fetch attributes through the tree; its record is not needed here.
  FetchParameters discarded;
  fetchVerify_->fetchVerify(discarded);
}

template class FetchGetter<int32_t>;
template class FetchGetter<int64_t>;

}  // namespace qvsdo
