// A session's attribute set over a fresh registry, the session's policies and a recording board.
#pragma once

#include <cstdint>
#include <memory>

#include "DeviceDefaults.h"
#include "FakeSessionPolicies.h"
#include "RecordingHardware.h"
#include "atat/AttributeRegistry.h"
#include "expert/ScopeSessionAttributes.h"

namespace scopetest {

// Status codes. The first three configure the registry's not-found, wrong-type and internal
// errors, and the others are for tests to compare against.
inline constexpr int32_t kNotFound = static_cast<int32_t>(0xBFFA000C);
inline constexpr int32_t kWrongType = static_cast<int32_t>(0xBFFA0014);
inline constexpr int32_t kInternalError = static_cast<int32_t>(0xBFFA4001);
inline constexpr int32_t kNotSettable = static_cast<int32_t>(0xBFFA000D);
inline constexpr int32_t kDeviceRunning = static_cast<int32_t>(0xBFFA4009);
inline constexpr int32_t kInvalidValue = static_cast<int32_t>(0xBFFA9126);

using qvtest::deviceDefaults;

// Members in the session's order: the registry outlives everything registered in it.
struct ScopeRig {
  // The channel count is put into the hardware's answers before the set is built from that
  // hardware. The set is created in the body, after every member it uses is initialized.
  explicit ScopeRig(uint32_t channels = 2, qvsdo::AttributeDefaults d = deviceDefaults()) : defaults(d) {
    hardware.answers.numberOfChannels = channels;
    set = std::make_unique<qvsdo::ScopeSessionAttributes>(registry, policies.accessors, mapped, channels,
                                                          defaults, hardware);
  }

  // Typed public view of an attribute; a null channel means the device-wide attribute.
  template <class P>
  iattr::PublicAPIAttributeInterface<P>& attribute(int32_t id, const char* channel = nullptr) {
    return registry.getPublicAttribute<P>(id, channel);
  }

  atat::AttributeRegistry registry{kNotFound, kWrongType, kInternalError};
  qvtest::SessionPolicies policies;
  // Pairs the transition policy with the registry, both declared above it.
  qvsdo::MappedPolicyPair mapped{&policies.transition, &registry};
  qvtest::RecordingHardware hardware;
  qvsdo::AttributeDefaults defaults;
  // Declared last, so it is destroyed before everything it was built from.
  std::unique_ptr<qvsdo::ScopeSessionAttributes> set;
};

}  // namespace scopetest
