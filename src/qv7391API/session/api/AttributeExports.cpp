// Typed attribute sets and reads by identifier and channel.
#include <algorithm>
#include <cstring>
#include <string>

#include "api/TarvixSDI.h"
#include "platform/Export.h"
#include "qvsdo/api/Dispatch.h"
#include "qvsdo/api/TypedAttributeAccess.h"

namespace {

// The int32 result is whatever TarvixSDI_dispatch returns; the lambda only performs the typed set
// on the session it is given.
template <class T>
int32_t setTyped(TarvixSDI_Handle handle, const char* channelName, int32_t id, T value, qverr::Status* status) {
  return TarvixSDI_dispatch(handle, status, [&](qvsdo::ScopeSession& session) {
    TarvixSDI_setTypedAttribute<T>(session, id, channelName, value);
  });
}

// `Out` is the caller's form of T (one byte for bool). A null out pointer fails and writes nothing.
template <class T, class Out>
int32_t getTyped(TarvixSDI_Handle handle, const char* channelName, int32_t id, Out* out, qverr::Status* status) {
  // The null check runs inside the dispatched call and before the read, so when out is null
  // nothing is read and nothing is written.
  return TarvixSDI_dispatch(handle, status, [&](qvsdo::ScopeSession& session) {
    if (out == nullptr) qv7391API::raiseInvalidParameter();
    // T is value-initialized before the read, so it starts at zero or empty.
    T value{};
    TarvixSDI_getTypedAttribute<T>(session, id, channelName, value);
    *out = static_cast<Out>(value);
  });
}

// Same as getTyped, except that the option is passed through to the typed read.
template <class T, class Out>
int32_t getTypedWithOptions(TarvixSDI_Handle handle, const char* channelName, int32_t id, int32_t option, Out* out,
                            qverr::Status* status) {
  return TarvixSDI_dispatch(handle, status, [&](qvsdo::ScopeSession& session) {
    if (out == nullptr) qv7391API::raiseInvalidParameter();
    T value{};
    TarvixSDI_getTypedAttributeWithOptions<T>(session, id, channelName, option, value);
    *out = static_cast<Out>(value);
  });
}

}  // namespace

// T is given explicitly, so the value is forwarded as int32_t.
QV_EXTERN_C int32_t TarvixSDI_SetAttributeInt32(TarvixSDI_Handle handle, const char* channelName, int32_t id,
                                                int32_t value, qverr::Status* status) {
  return setTyped<int32_t>(handle, channelName, id, value, status);
}

QV_EXTERN_C int32_t TarvixSDI_SetAttributeInt64(TarvixSDI_Handle handle, const char* channelName, int32_t id,
                                                int64_t value, qverr::Status* status) {
  return setTyped<int64_t>(handle, channelName, id, value, status);
}

QV_EXTERN_C int32_t TarvixSDI_SetAttributeDouble(TarvixSDI_Handle handle, const char* channelName, int32_t id,
                                                 double value, qverr::Status* status) {
  return setTyped<double>(handle, channelName, id, value, status);
}

// Any nonzero byte is true; for example 2 sets true.
QV_EXTERN_C int32_t TarvixSDI_SetAttributeBoolean(TarvixSDI_Handle handle, const char* channelName, int32_t id,
                                                  uint8_t value, qverr::Status* status) {
  return setTyped<bool>(handle, channelName, id, value != 0, status);
}

QV_EXTERN_C int32_t TarvixSDI_SetAttributeString(TarvixSDI_Handle handle, const char* channelName, int32_t id,
                                                 const char* value, qverr::Status* status) {
  return TarvixSDI_dispatch(handle, status, [&](qvsdo::ScopeSession& session) {
    // A null pointer is refused before a std::string is built from it, since constructing a
    // std::string from a null pointer is undefined.
    if (value == nullptr) qv7391API::raiseInvalidParameter();
    TarvixSDI_setTypedAttribute<std::string>(session, id, channelName, std::string(value));
  });
}

// The value is carried as an unsigned 64-bit integer whatever the platform's pointer width.
QV_EXTERN_C int32_t TarvixSDI_SetAttributeUIntPtr(TarvixSDI_Handle handle, const char* channelName, int32_t id,
                                                  uint64_t value, qverr::Status* status) {
  return setTyped<uint64_t>(handle, channelName, id, value, status);
}

QV_EXTERN_C int32_t TarvixSDI_GetAttributeInt32(TarvixSDI_Handle handle, const char* channelName, int32_t id,
                                                int32_t* value, qverr::Status* status) {
  return getTyped<int32_t>(handle, channelName, id, value, status);
}

QV_EXTERN_C int32_t TarvixSDI_GetAttributeInt64(TarvixSDI_Handle handle, const char* channelName, int32_t id,
                                                int64_t* value, qverr::Status* status) {
  return getTyped<int64_t>(handle, channelName, id, value, status);
}

QV_EXTERN_C int32_t TarvixSDI_GetAttributeDouble(TarvixSDI_Handle handle, const char* channelName, int32_t id,
                                                 double* value, qverr::Status* status) {
  return getTyped<double>(handle, channelName, id, value, status);
}

QV_EXTERN_C int32_t TarvixSDI_GetAttributeBoolean(TarvixSDI_Handle handle, const char* channelName, int32_t id,
                                                  uint8_t* value, qverr::Status* status) {
  // The bool read is cast into the caller's byte, so true arrives as 1 and false as 0.
  return getTyped<bool>(handle, channelName, id, value, status);
}

QV_EXTERN_C int32_t TarvixSDI_GetAttributeUIntPtr(TarvixSDI_Handle handle, const char* channelName, int32_t id,
                                                  uint64_t* value, qverr::Status* status) {
  return getTyped<uint64_t>(handle, channelName, id, value, status);
}

QV_EXTERN_C int32_t TarvixSDI_GetAttributeWithOptionsInt32(TarvixSDI_Handle handle, const char* channelName,
                                                           int32_t id, int32_t option, int32_t* value,
                                                           qverr::Status* status) {
  return getTypedWithOptions<int32_t>(handle, channelName, id, option, value, status);
}

QV_EXTERN_C int32_t TarvixSDI_GetAttributeWithOptionsInt64(TarvixSDI_Handle handle, const char* channelName,
                                                           int32_t id, int32_t option, int64_t* value,
                                                           qverr::Status* status) {
  return getTypedWithOptions<int64_t>(handle, channelName, id, option, value, status);
}

QV_EXTERN_C int32_t TarvixSDI_GetAttributeWithOptionsDouble(TarvixSDI_Handle handle, const char* channelName,
                                                            int32_t id, int32_t option, double* value,
                                                            qverr::Status* status) {
  return getTypedWithOptions<double>(handle, channelName, id, option, value, status);
}

// The option is passed as is; the boolean read is returned as a byte of 0 or 1.
QV_EXTERN_C int32_t TarvixSDI_GetAttributeWithOptionsBoolean(TarvixSDI_Handle handle, const char* channelName,
                                                             int32_t id, int32_t option, uint8_t* value,
                                                             qverr::Status* status) {
  return getTypedWithOptions<bool>(handle, channelName, id, option, value, status);
}

// Not through the per-call procedure: no call status, and a failed read uncommits nothing.
QV_EXTERN_C int32_t TarvixSDI_GetAttributeWithOptionsString(TarvixSDI_Handle handle, const char* channelName,
                                                            int32_t id, int32_t option, char* buffer,
                                                            uint64_t bufferSize, qverr::Status* status) {
  // required stays 0 if the lambda fails before the value is read; the final check then returns
  // the code unchanged.
  uint64_t required = 0;
  const int32_t code = qv7391API::runExport(status, [&](qv7391API::ErrorHandler& handler) {
    qv7391API::SessionReference session = handler.getSession(handle);
    std::string value;
    TarvixSDI_getTypedAttributeWithOptions<std::string>(*session, id, channelName, option, value);
    // required counts the terminating null, so "abcd" needs 5.
    required = value.size() + 1;
    if (buffer != nullptr && bufferSize != 0) {
      // Truncates to fit and always writes a terminating null. For example, "abcd" with bufferSize
      // 3 gives count 2 and a buffer holding "ab".
      const uint64_t count = std::min(required, bufferSize) - 1;
      std::memcpy(buffer, value.data(), static_cast<size_t>(count));
      buffer[count] = '\0';
    }
    return 0;
  });
  // A failure, a read that never happened, or a buffer that held the whole string returns the
  // code. Otherwise the size needed is returned, so a null buffer or bufferSize 3 for "abcd"
  // returns 5 and the caller can retry.
  if (code < 0 || required == 0 || (buffer != nullptr && bufferSize >= required)) return code;
  return static_cast<int32_t>(required);
}

QV_EXTERN_C int32_t TarvixSDI_GetAttributeString(TarvixSDI_Handle handle, const char* channelName, int32_t id,
                                                 char* buffer, uint64_t bufferSize, qverr::Status* status) {
  // A plain string read is the options read with kReadCurrent.
  return TarvixSDI_GetAttributeWithOptionsString(handle, channelName, id, qvsdo::kReadCurrent, buffer, bufferSize,
                                                 status);
}
