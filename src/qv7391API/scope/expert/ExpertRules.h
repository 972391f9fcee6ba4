// The small rules and functions the scope expert binds into its generic builders: identity and
// negation, clock-terminal tests, the terminal path of an exported synchronization terminal, and
// the trigger-level checks and overrides of the verify pass.
#pragma once

#include <cstdint>
#include <string>

#include "midt/Accessors.h"
#include "qvsdo/ScopeValueTypes.h"

namespace qvsdo {

template <class T>
T copyValue(T value) {
  return value;
}

inline bool negate(bool value) { return !value; }
inline bool isNoSource(ClockingTerminal terminal) { return terminal == kClockingTerminalNoSource; }
inline bool isNotNoSource(ClockingTerminal terminal) { return terminal != kClockingTerminalNoSource; }
inline double intToDouble(int32_t value) { return static_cast<double>(value); }

// "/" + device + "/" + terminal; each copy holds its own device name.
class TerminalPath {
 public:
  explicit TerminalPath(std::string device) : device_(std::move(device)) {}
  std::string operator()(const std::string& terminal) const;

 private:
  std::string device_;
};

// For their own trigger type only: the desired level must lie in the trigger channel's range.
void edgeTriggerLevelRange(midt::CoercedReaderAccessor<TriggerType>& triggerType,
                           midt::CoercedReaderAccessor<Interval>& nominalRange,
                           midt::AttributeDesiredReaderAccessor<double>& level);
void hysteresisTriggerLevelLimits(midt::CoercedReaderAccessor<TriggerType>& triggerType,
                                  midt::CoercedReaderAccessor<Interval>& nominalRange,
                                  midt::AttributeDesiredReaderAccessor<double>& level);
void windowTriggerLevelRange(midt::CoercedReaderAccessor<TriggerType>& triggerType,
                             midt::CoercedReaderAccessor<Interval>& nominalRange,
                             midt::AttributeDesiredReaderAccessor<double>& level);

// A level the user set wins over the computed one; otherwise the computed level is also
// reported as the attribute's coerced value.
void userValueOrDefault(midt::AttributeCoercedWriterAccessor<int32_t>& attribute,
                        midt::CoercedReaderAccessor<int32_t>& computed,
                        midt::CoercedWriterAccessor<int32_t>& output);

}  // namespace qvsdo
