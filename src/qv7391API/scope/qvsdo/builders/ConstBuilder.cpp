/*
 * Explicitly instantiates ConstBuilder for the seven value types that ConstBuilder.h declares
 * extern, so each is compiled once here.
 */
#include "qvsdo/builders/ConstBuilder.h"

namespace qvsdo {

template class ConstBuilder<int32_t>;
template class ConstBuilder<uint32_t>;
template class ConstBuilder<double>;
template class ConstBuilder<Interval>;
template class ConstBuilder<std::vector<double>>;
template class ConstBuilder<std::vector<ClockingTerminal>>;
template class ConstBuilder<std::vector<TriggerCoupling>>;

}  // namespace qvsdo
