// The session's shared policy objects, handed to every attribute kind; they outlive the attributes.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "amiss/SmartSessionStateTransition.h"
#include "amiss/SmartStateAccessors.h"
#include "atat/NotSettable.h"
#include "qvsdo/FetchGetter.h"

namespace qvsdo {

class AccessorSet {
 public:
  // This error code is given to every smart setter.
  static constexpr int32_t kDeviceRunningCode = static_cast<int32_t>(0xBFFA4009);
  // Each not-settable policy is built with this error code.
  static constexpr int32_t kNotSettableCode = static_cast<int32_t>(0xBFFA000D);

  AccessorSet(amiss::SmartSessionStateTransition* transition, FetchVerifyInterface* fetchVerify);
  AccessorSet(const AccessorSet&) = delete;
  AccessorSet& operator=(const AccessorSet&) = delete;

  // std::get by type picks the single Smart<T>. A T that is not among the listed smart-state types
  // does not compile.
  template <class T>
  amiss::SmartStateGetter<T>& getter() {
    return std::get<Smart<T>>(smart_).getter;
  }
  template <class T>
  amiss::SmartStateSetter<T>& setter() {
    return std::get<Smart<T>>(smart_).setter;
  }
  template <class T>
  atat::NotSettable<T>& notSettable() {
    return std::get<atat::NotSettable<T>>(notSettable_);
  }
  template <class T>
  FetchGetter<T>& fetchGetter() {
    return std::get<FetchGetter<T>>(fetchGetters_);
  }

 private:
  // Pairs a getter and a setter for one type over the same transition.
  template <class T>
  struct Smart {
    explicit Smart(amiss::SmartSessionStateTransition* transition)
        : getter(transition), setter(kDeviceRunningCode, transition) {}
    amiss::SmartStateGetter<T> getter;
    amiss::SmartStateSetter<T> setter;
  };

// Each type expands to Smart<T> followed by a comma. The trailing std::nullptr_t absorbs the last
// comma.
#define QV_ACCESSOR_SET_SMART(T) Smart<T>,
  std::tuple<QV_SMART_STATE_TYPES(QV_ACCESSOR_SET_SMART) std::nullptr_t> smart_;
#undef QV_ACCESSOR_SET_SMART

  // There are ten types here, and notSettable<T>() compiles only for them. The constructor passes
  // one code per entry.
  std::tuple<atat::NotSettable<bool>, atat::NotSettable<double>, atat::NotSettable<int32_t>,
             atat::NotSettable<uint32_t>, atat::NotSettable<int64_t>, atat::NotSettable<uint64_t>,
             atat::NotSettable<std::string>, atat::NotSettable<void*>, atat::NotSettable<qvsdo::SampleMode>,
             atat::NotSettable<qvajel_TriggerType>>
      notSettable_;

  // Only int32_t and int64_t have fetch getters, and both share one fetch-verify interface.
  std::tuple<FetchGetter<int32_t>, FetchGetter<int64_t>> fetchGetters_;
};

}  // namespace qvsdo
