/*
 * Stores context pointers in a qvapal_malloc buffer that grows by half its capacity, with a
 * minimum of 8, copying the old entries across on each growth. Capacities run 8, 12, 18, 27.
 * append does nothing when the status already holds an error. On an oversize request or a failed
 * allocation it reports the failure and leaves the list unchanged.
 */
#include "qvifw/ContextList.h"

#include <cstring>
#include <limits>

#include "errors/ApalStatus.h"
#include "platform/Memory.h"

namespace qvifw {

ContextList::~ContextList() { qvapal_free(elements_); }

void ContextList::append(ContextInterface* context, nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  if (count_ == capacity_) {
    uint64_t grown = capacity_ + capacity_ / 2;
    if (grown < count_ + 1) grown = count_ + 1;
    if (grown < 8) grown = 8;
    if (grown > std::numeric_limits<size_t>::max() / sizeof(ContextInterface*)) {
      qvhtl_reportGrowthFailure(status);
      return;
    }
    auto* elements =
        static_cast<ContextInterface**>(qvapal_malloc(grown * sizeof(ContextInterface*), status));
    if (elements == nullptr) {
      qvhtl_reportGrowthFailure(status);
      return;
    }
    if (count_ != 0) std::memcpy(elements, elements_, count_ * sizeof(ContextInterface*));
    qvapal_free(elements_);
    elements_ = elements;
    capacity_ = grown;
  }
  elements_[count_++] = context;
}

}  // namespace qvifw
