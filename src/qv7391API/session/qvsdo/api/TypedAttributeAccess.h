// The typed attribute readers and writers behind the exported get and set functions: found by
// identifier and channel, checked for the export's value type, under the session lock.
#pragma once

#include <cstdint>
#include <string>

#include "iattr/AccessibleInterfaces.h"
#include "iattr/AttributeBaseInterface.h"
#include "iattr/PublicAPIAttributeInterface.h"

namespace qvsdo {

class ScopeSession;

// Read options: the coerced value, the desired value, the default value.
enum ReadOption : int32_t { kReadCurrent = 0, kReadDesired = 1, kReadDefault = 2 };

// The attribute's view for T, or 0xBFFA0014 naming the attribute's own identifier.
template <class T>
iattr::PublicAPIAttributeInterface<T>& castToPublicAttribute(ScopeSession& session,
                                                             iattr::AttributeBaseInterface& attribute,
                                                             const char* channelName);
template <class T>
iattr::DefaultInfoInterface<T>& castToDefaultInfo(ScopeSession& session, iattr::AttributeBaseInterface& attribute,
                                                  const char* channelName);

}  // namespace qvsdo

template <class T>
void TarvixSDI_setTypedAttribute(qvsdo::ScopeSession& session, int32_t id, const char* channelName, T value);
template <class T>
void TarvixSDI_getTypedAttributeWithOptions(qvsdo::ScopeSession& session, int32_t id, const char* channelName,
                                            int32_t option, T& value);
// Option 0, but for uint64_t, which has no option form.
// Instances: int32_t, int64_t, double, bool and std::string (no plain reader); uint64_t (no option form).
template <class T>
void TarvixSDI_getTypedAttribute(qvsdo::ScopeSession& session, int32_t id, const char* channelName, T& value);
template <>
void TarvixSDI_getTypedAttribute<uint64_t>(qvsdo::ScopeSession& session, int32_t id, const char* channelName,
                                           uint64_t& value);
