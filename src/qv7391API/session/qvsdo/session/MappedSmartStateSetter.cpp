/*
 * Sets the start-trigger source string attribute and keeps the numeric start-trigger type
 * attribute of the same channel in step with it. The type is derived from the coerced source value
 * after every set, and then the base setter's own after-set handling runs.
 */
#include "qvsdo/session/MappedSmartStateSetter.h"

namespace qvsdo {

MappedSmartStateSetter::MappedSmartStateSetter(int32_t deviceRunningCode,
                                               amiss::SmartSessionStateTransition* transition,
                                               atat::AttributeRegistry* registry)
    : amiss::SmartStateSetter<std::string>(deviceRunningCode, transition), registry_(registry) {}

int32_t MappedSmartStateSetter::startTriggerTypeFor(const std::string& source) {
  // An empty string counts as no source and maps to the same type as immediate triggering.
  if (source == "VAL_NO_SOURCE" || source == "VAL_IMMEDIATE" || source.empty()) return 4;
  if (source == "VAL_SW_TRIG_FUNC") return 5;
  // Any other source, including an unknown name, falls through to this value.
  return 2;
}

void MappedSmartStateSetter::afterSet(iattr::AttributeInterface<std::string>& attribute) {
  if (attribute.getId() == kStartTriggerSourceId) {
    // A failure here propagates, and the set of the source restores its previous value.
    registry_->getPublicAttribute<int32_t>(kStartTriggerTypeId, attribute.getChannelName())
        .setValue(startTriggerTypeFor(attribute.getCoercedValue()));
  }
  // Runs only after the derived type was written; if that write throws, the base handling is
  // skipped.
  amiss::SmartStateSetter<std::string>::afterSet(attribute);
}

}  // namespace qvsdo
