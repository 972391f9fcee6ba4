/*
 * Builds the shared policies. Every smart getter and setter gets the same transition, and both
 * fetch getters get the same fetch-verify interface.
 */
#include "qvsdo/AccessorSet.h"

namespace qvsdo {

// Expands to one transition argument per smart-state type. The trailing nullptr fills the closing
// std::nullptr_t slot.
#define QV_ACCESSOR_SET_TRANSITION(T) transition,

AccessorSet::AccessorSet(amiss::SmartSessionStateTransition* transition, FetchVerifyInterface* fetchVerify)
    : smart_(QV_SMART_STATE_TYPES(QV_ACCESSOR_SET_TRANSITION) nullptr),
      notSettable_(kNotSettableCode, kNotSettableCode, kNotSettableCode, kNotSettableCode, kNotSettableCode,
                   kNotSettableCode, kNotSettableCode, kNotSettableCode, kNotSettableCode, kNotSettableCode),
      fetchGetters_(fetchVerify, fetchVerify) {}

#undef QV_ACCESSOR_SET_TRANSITION

}  // namespace qvsdo
