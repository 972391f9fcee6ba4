// The write policy of the start trigger source: besides the state checks, every set tells the
// synchronization library's start-trigger type which kind of source was chosen.
#pragma once

#include <cstdint>
#include <string>

#include "amiss/SmartStateAccessors.h"
#include "atat/AttributeRegistry.h"

namespace qvsdo {

class MappedSmartStateSetter : public amiss::SmartStateSetter<std::string> {
 public:
  static constexpr uint32_t kStartTriggerSourceId = 1150053;
  static constexpr int32_t kStartTriggerTypeId = 5011;

  // The registry is not owned and must outlive the setter.
  MappedSmartStateSetter(int32_t deviceRunningCode, amiss::SmartSessionStateTransition* transition,
                         atat::AttributeRegistry* registry);

  // The start-trigger type code of a source: exact, case-sensitive comparison.
  static int32_t startTriggerTypeFor(const std::string& source);

  // A reset keeps the type of the last set, so only afterSet maps.
  void afterSet(iattr::AttributeInterface<std::string>& attribute) override;

 private:
  atat::AttributeRegistry* registry_;
};

}  // namespace qvsdo
