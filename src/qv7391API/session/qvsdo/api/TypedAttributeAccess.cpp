/*
 * Implements the typed attribute get and set entry points of a session. Each call holds the
 * session's mutex for the whole lookup and access and finds the attribute by identifier and
 * channel name in the session's registry. It then casts the attribute with dynamic_cast to the
 * interface for the requested value type, and a failed cast raises the wrong-type error carrying
 * the attribute's identifier and the channel name. Reads pick the current, desired or default
 * value by option, and the explicit instantiations fix which types each entry point exists for.
 */
#include "qvsdo/api/TypedAttributeAccess.h"

#include <mutex>

#include "atat/AttributeRegistry.h"
#include "errors/Exception.h"
#include "errors/Json.h"
#include "qvsdo/api/Dispatch.h"
#include "qvsdo/session/ScopeSession.h"

namespace qvsdo {

namespace {

constexpr const char* kFile = "qvsdo/api/TypedAttributeAccess";

[[noreturn]] void raiseWrongType(ScopeSession& session, iattr::AttributeBaseInterface& attribute,
                                 const char* channelName) {
  // The identifier comes from the attribute found, not from the caller, and the lambda records it
  // with the channel name in the error's JSON usage.
  const uint32_t id = attribute.getId();
  qverr_raise(ScopeSession::kWrongAttributeTypeCode, "(((-2147483647L-1) + 0x3FFA0000L) + 0x14)", kFile, 41,
              [&](qverr_JsonCursor& cursor) { cursor.addAttributeUsage(id, channelName); });
}

}  // namespace

template <class T>
iattr::PublicAPIAttributeInterface<T>& castToPublicAttribute(ScopeSession& session,
                                                             iattr::AttributeBaseInterface& attribute,
                                                             const char* channelName) {
  // dynamic_cast to a pointer yields null instead of throwing when the attribute lacks the
  // interface for T, as for an int32_t read of a double attribute, so the check below can raise
  // the library's own error.
  auto* typed = dynamic_cast<iattr::PublicAPIAttributeInterface<T>*>(&attribute);
  if (typed == nullptr) raiseWrongType(session, attribute, channelName);
  return *typed;
}

template <class T>
iattr::DefaultInfoInterface<T>& castToDefaultInfo(ScopeSession& session, iattr::AttributeBaseInterface& attribute,
                                                  const char* channelName) {
  // Defaults live on a separate interface, so an attribute can serve current and desired reads for
  // T and still fail here with the same wrong-type error.
  auto* typed = dynamic_cast<iattr::DefaultInfoInterface<T>*>(&attribute);
  if (typed == nullptr) raiseWrongType(session, attribute, channelName);
  return *typed;
}

}  // namespace qvsdo

template <class T>
void TarvixSDI_setTypedAttribute(qvsdo::ScopeSession& session, int32_t id, const char* channelName, T value) {
  // std::mutex is not recursive: these entry points lock it and never call one another while
  // holding it.
  std::lock_guard<std::mutex> hold(session.sessionLock());
  session.registry().getPublicAttribute<T>(id, channelName).setValue(std::move(value));
}

template <class T>
void TarvixSDI_getTypedAttributeWithOptions(qvsdo::ScopeSession& session, int32_t id, const char* channelName,
                                            int32_t option, T& value) {
  std::lock_guard<std::mutex> hold(session.sessionLock());
  // An unknown attribute is reported before the option is looked at.
  iattr::AttributeBaseInterface& attribute = session.registry().findAttribute(id, channelName);
  // The cast happens inside each case because the default read needs a different interface from
  // the current and desired reads.
  switch (option) {
    case qvsdo::kReadCurrent:
      value = qvsdo::castToPublicAttribute<T>(session, attribute, channelName).getValue();
      break;
    case qvsdo::kReadDesired:
      value = qvsdo::castToPublicAttribute<T>(session, attribute, channelName).getDesiredValue();
      break;
    case qvsdo::kReadDefault:
      value = qvsdo::castToDefaultInfo<T>(session, attribute, channelName).getDefaultValue();
      break;
    default:
      // Any other option raises the invalid-parameter error without assigning `value`.
      qv7391API::raiseInvalidParameter();
  }
}

template <class T>
void TarvixSDI_getTypedAttribute(qvsdo::ScopeSession& session, int32_t id, const char* channelName, T& value) {
  // Forwards without locking, since the option form takes the session lock itself.
  TarvixSDI_getTypedAttributeWithOptions<T>(session, id, channelName, qvsdo::kReadCurrent, value);
}

template <>
void TarvixSDI_getTypedAttribute<uint64_t>(qvsdo::ScopeSession& session, int32_t id, const char* channelName,
                                           uint64_t& value) {
  // Locks and reads the current value here instead of forwarding, because the option form has no
  // uint64_t instance.
  std::lock_guard<std::mutex> hold(session.sessionLock());
  iattr::AttributeBaseInterface& attribute = session.registry().findAttribute(id, channelName);
  value = qvsdo::castToPublicAttribute<uint64_t>(session, attribute, channelName).getValue();
}

// Every type gets the setter and the public-attribute cast. uint64_t gets no reader macro, so its
// only read is the plain specialization, and std::string gets no plain reader instance.
#define QV_TYPED_ACCESS_INSTANCES(T)                                                                        \
  template void TarvixSDI_setTypedAttribute<T>(qvsdo::ScopeSession&, int32_t, const char*, T);             \
  template iattr::PublicAPIAttributeInterface<T>& qvsdo::castToPublicAttribute<T>(                          \
      qvsdo::ScopeSession&, iattr::AttributeBaseInterface&, const char*);
#define QV_TYPED_READER_INSTANCES(T)                                                                          \
  template void TarvixSDI_getTypedAttributeWithOptions<T>(qvsdo::ScopeSession&, int32_t, const char*, int32_t, \
                                                          T&);                                                \
  template iattr::DefaultInfoInterface<T>& qvsdo::castToDefaultInfo<T>(                                       \
      qvsdo::ScopeSession&, iattr::AttributeBaseInterface&, const char*);
QV_TYPED_ACCESS_INSTANCES(int32_t)
QV_TYPED_ACCESS_INSTANCES(int64_t)
QV_TYPED_ACCESS_INSTANCES(double)
QV_TYPED_ACCESS_INSTANCES(bool)
QV_TYPED_ACCESS_INSTANCES(std::string)
QV_TYPED_ACCESS_INSTANCES(uint64_t)
QV_TYPED_READER_INSTANCES(int32_t)
QV_TYPED_READER_INSTANCES(int64_t)
QV_TYPED_READER_INSTANCES(double)
QV_TYPED_READER_INSTANCES(bool)
QV_TYPED_READER_INSTANCES(std::string)
template void TarvixSDI_getTypedAttribute<int32_t>(qvsdo::ScopeSession&, int32_t, const char*, int32_t&);
template void TarvixSDI_getTypedAttribute<int64_t>(qvsdo::ScopeSession&, int32_t, const char*, int64_t&);
template void TarvixSDI_getTypedAttribute<double>(qvsdo::ScopeSession&, int32_t, const char*, double&);
template void TarvixSDI_getTypedAttribute<bool>(qvsdo::ScopeSession&, int32_t, const char*, bool&);
