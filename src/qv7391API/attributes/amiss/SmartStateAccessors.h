// The state-aware policies that tie attributes to the session state: reads verify first, sets
// are refused while an acquisition runs, and every set sends the session back to Unverified.
#pragma once

#include <cstdint>

#include "amiss/SmartSessionStateTransition.h"
#include "atat/AttributeValueTypes.h"
#include "atat/Getter.h"
#include "atat/Setter.h"

namespace amiss {

template <class T>
class SmartStateGetter : public atat::Getter<T> {
 public:
  explicit SmartStateGetter(SmartSessionStateTransition* transition) : transition_(transition) {}

  void beforeGet(iattr::AttributeInterface<T>&) override {}
  void update(iattr::AttributeInterface<T>& attribute) override;

 private:
  SmartSessionStateTransition* transition_;
};

template <class T>
class SmartStateSetter : public atat::Setter<T> {
 public:
  SmartStateSetter(int32_t deviceRunningCode, SmartSessionStateTransition* transition)
      : deviceRunningCode_(deviceRunningCode), transition_(transition) {}

  void beforeSet(iattr::AttributeInterface<T>& attribute) override;
  void beforeReset(iattr::AttributeInterface<T>& attribute) override;
  void afterSet(iattr::AttributeInterface<T>& attribute) override;
  void afterReset(iattr::AttributeInterface<T>& attribute) override;

 private:
  int32_t deviceRunningCode_;
  SmartSessionStateTransition* transition_;
};

#define QV_DECLARE_SMART_STATE(T)            \
  extern template class SmartStateGetter<T>; \
  extern template class SmartStateSetter<T>;
QV_SMART_STATE_TYPES(QV_DECLARE_SMART_STATE)
#undef QV_DECLARE_SMART_STATE

}  // namespace amiss
