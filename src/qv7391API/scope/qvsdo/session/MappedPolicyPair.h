// The policies of the start trigger source, owned by the session and outliving the attribute.
#pragma once

#include <cstdint>
#include <string>

#include "qvsdo/session/MappedSmartStateSetter.h"

namespace qvsdo {

struct MappedPolicyPair {
  static constexpr int32_t kDeviceRunningCode = static_cast<int32_t>(0xBFFA4009);

  MappedPolicyPair(amiss::SmartSessionStateTransition* transition, atat::AttributeRegistry* registry)
      : setter(kDeviceRunningCode, transition, registry), getter(transition) {}
  MappedPolicyPair(const MappedPolicyPair&) = delete;
  MappedPolicyPair& operator=(const MappedPolicyPair&) = delete;

  MappedSmartStateSetter setter;
  amiss::SmartStateGetter<std::string> getter;
};

}  // namespace qvsdo
