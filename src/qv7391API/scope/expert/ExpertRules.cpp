/*
 * Implements the scope expert's out-of-line rules. The three trigger-level checks share one helper
 * that acts only when the current trigger type is its own. userValueOrDefault picks between a
 * user-set value and a computed one, and TerminalPath defers to makeTerminalPath.
 */
#include "expert/ExpertRules.h"

#include "qvsdo/TerminalNames.h"
#include "qvsdo/builders/Utilities.h"

namespace qvsdo {

namespace {

void levelInRangeFor(TriggerType ruleType, midt::CoercedReaderAccessor<TriggerType>& triggerType,
                     midt::CoercedReaderAccessor<Interval>& nominalRange,
                     midt::AttributeDesiredReaderAccessor<double>& level) {
  // Without this return, the window-trigger rule would also check the level while an edge trigger
  // is active.
  if (triggerType.getCoerced() != ruleType) return;
  const Interval range = nominalRange.getCoerced();
  requireInRange(level, range.low, range.high);
}

}  // namespace

std::string TerminalPath::operator()(const std::string& terminal) const {
  // Given device "Dev1" and terminal "PFI0", the result is "/Dev1/PFI0".
  return makeTerminalPath(device_, terminal);
}

void edgeTriggerLevelRange(midt::CoercedReaderAccessor<TriggerType>& triggerType,
                           midt::CoercedReaderAccessor<Interval>& nominalRange,
                           midt::AttributeDesiredReaderAccessor<double>& level) {
  levelInRangeFor(kTriggerTypeEdge, triggerType, nominalRange, level);
}

void hysteresisTriggerLevelLimits(midt::CoercedReaderAccessor<TriggerType>& triggerType,
                                  midt::CoercedReaderAccessor<Interval>& nominalRange,
                                  midt::AttributeDesiredReaderAccessor<double>& level) {
  levelInRangeFor(kTriggerTypeHysteresis, triggerType, nominalRange, level);
}

void windowTriggerLevelRange(midt::CoercedReaderAccessor<TriggerType>& triggerType,
                             midt::CoercedReaderAccessor<Interval>& nominalRange,
                             midt::AttributeDesiredReaderAccessor<double>& level) {
  levelInRangeFor(kTriggerTypeWindow, triggerType, nominalRange, level);
}

void userValueOrDefault(midt::AttributeCoercedWriterAccessor<int32_t>& attribute,
                        midt::CoercedReaderAccessor<int32_t>& computed,
                        midt::CoercedWriterAccessor<int32_t>& output) {
  const iattr::AttributeInterface<int32_t>* info = attribute.attribute();
  // A null attribute interface counts as not set by the user and falls through to the computed
  // value.
  if (info != nullptr && info->isSetByUser()) {
    // The user's desired value goes out, and the attribute's coerced value is left untouched.
    output.setCoerced(attribute.getDesired());
    return;
  }
  // The value is read once and used for both writes, so output and attribute cannot disagree.
  const int32_t value = computed.getCoerced();
  output.setCoerced(value);
  attribute.setCoerced(value);
}

}  // namespace qvsdo
