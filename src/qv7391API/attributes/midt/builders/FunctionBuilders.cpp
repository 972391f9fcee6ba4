/*
 * Instantiates the four builder templates for the argument and result combinations listed here,
 * matching the extern declarations at the end of FunctionBuilders.h. Including files then use
 * these instances instead of making their own. Any other combination is not covered by those
 * declarations and is instantiated wherever it is used.
 */
#include "midt/builders/FunctionBuilders.h"

namespace midt {

template class UnaryActionBuilder<bool>;
template class UnaryActionBuilder<int32_t>;
template class UnaryActionBuilder<uint32_t>;
template class UnaryActionBuilder<uint64_t>;
template class UnaryActionBuilder<double>;
template class UnaryActionBuilder<qvsdo::CalSignal>;
template class BinaryActionBuilder<uint32_t, uint32_t>;
template class BinaryActionBuilder<int32_t, double>;
template class BinaryActionBuilder<uint64_t, uint64_t>;
template class BinaryActionBuilder<qvsdo::TriggerType, qvsdo::TriggerSlope>;
template class UnaryFunctionBuilder<int32_t, double>;
template class UnaryFunctionBuilder<std::string, std::string>;
template class UnaryFunctionBuilder<bool, bool>;
template class UnaryFunctionBuilder<int64_t, int64_t>;
template class UnaryFunctionBuilder<uint64_t, uint64_t>;
template class UnaryFunctionBuilder<double, double>;
template class UnaryFunctionBuilder<uint32_t, int32_t>;
template class UnaryFunctionBuilder<qvsdo::ClockingTerminal, bool>;
template class BinaryFunctionBuilder<double, double, qvsdo::Interval>;

}  // namespace midt
