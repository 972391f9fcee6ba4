/*
 * Instantiates the enforcer for the six value types that the header declares extern, so including
 * files use these instances.
 */
#include "midt/builders/DefaultEnforcerBuilder.h"

namespace midt {

template class DefaultEnforcerBuilder<bool>;
template class DefaultEnforcerBuilder<int32_t>;
template class DefaultEnforcerBuilder<double>;
template class DefaultEnforcerBuilder<std::string>;
template class DefaultEnforcerBuilder<qvsdo::ChannelTerminalConfiguration>;
template class DefaultEnforcerBuilder<qvsdo::FetchRecordMode>;

}  // namespace midt
