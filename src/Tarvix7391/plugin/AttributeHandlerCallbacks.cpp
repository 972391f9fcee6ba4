/*
 * Links the engine's attribute callbacks and the reads that take a read option to the session's
 * attribute handler. installAttributeHandler registers an address attribute and stores the handler
 * in it; every callback and read with a non-zero option later reads that anchor back inside a
 * SessionCall, so installation has to come first. The engine callbacks go through callHandler,
 * which hands only errors back to the engine. The reads go through readThroughHandler, which also
 * passes on warnings and positive results. A read option of 0 bypasses the handler and goes
 * straight to the engine's own read.
 */
#include "plugin/AttributeHandlerCallbacks.h"

#include "ivibinding/DriverAttributes.h"
#include "plugin/ExportFrame.h"
#include "plugin/HeldValues.h"
#include "plugin/PluginStatus.h"

namespace tarvixcommon {

namespace {

constexpr ViInt32 kHandlerFlags = 0x18;

// The session's handler for `inside`, which keeps it from the close; null with the status when
// there is none (an empty anchor is recorded).
AttributeHandlerInterface* findHandler(const SessionCall& inside, ViStatus& status) {
  ViAddr handler = nullptr;
  // A failed anchor read returns null with that status at once, before the session's entry is
  // looked at.
  status = inside.readAnchor(TARVIX_ATTR_ATTRIBUTE_HANDLER_PTR, handler);
  if (status < 0) return nullptr;
  // Kept out by an initialisation or a close of another thread: the session is not there for it.
  if (inside.entered() == kErrorInvalidSession) {
    recordStatus(inside.session(), kErrorInvalidSession);
    status = kErrorInvalidSession;
    return nullptr;
  }
  // A null handler records kErrorInternal but still returns the null pointer, so callers stop on
  // the null and return kErrorInternal.
  if (handler == nullptr) {
    recordStatus(inside.session(), kErrorInternal);
    status = kErrorInternal;
  }
  // With a handler found, `status` keeps what readAnchor returned, a warning included, which only
  // readThroughHandler passes on.
  return static_cast<AttributeHandlerInterface*>(handler);
}

// A callback's answer to the engine: errors only.
template <class Call>
ViStatus callHandler(ViSession vi, Call&& call) {
  SessionCall inside(vi);
  ViStatus status = 0;
  AttributeHandlerInterface* handler = findHandler(inside, status);
  if (handler == nullptr) return status;
  const ViStatus result = call(*handler);
  // Positive results map to 0, so a handler's warning or count never reaches the engine.
  return result < 0 ? result : 0;
}

// A read's answer to its caller: the handler's error, else the lookup's warning, else the
// handler's status.
template <class Call>
ViStatus readThroughHandler(ViSession vi, Call&& call) {
  SessionCall inside(vi);
  ViStatus lookup = 0;
  AttributeHandlerInterface* handler = findHandler(inside, lookup);
  if (handler == nullptr) return lookup;
  const ViStatus result = call(*handler);
  // Traced: a handler error of -5 wins over everything; a result of 0 with a lookup warning of 7
  // gives 7; a result of 12 with a lookup of 0 gives 12; a result of 12 with a lookup of 7 gives
  // 7.
  return result < 0 || lookup == 0 ? result : lookup;
}

// The engine's read and the handler's with-options read of each type.
template <class T>
struct Reads;
// Each specialisation pairs the engine read used for option 0 with the handler's member function
// used for any other option.
template <>
struct Reads<ViInt32> {
  static constexpr auto engine = &Ivi_GetAttributeViInt32;
  static constexpr auto handler = &AttributeHandlerInterface::GetAttributeWithOptionsInt32;
};
template <>
struct Reads<ViInt64> {
  static constexpr auto engine = &Ivi_GetAttributeViInt64;
  static constexpr auto handler = &AttributeHandlerInterface::GetAttributeWithOptionsInt64;
};
template <>
struct Reads<ViReal64> {
  static constexpr auto engine = &Ivi_GetAttributeViReal64;
  static constexpr auto handler = &AttributeHandlerInterface::GetAttributeWithOptionsDouble;
};
template <>
struct Reads<ViBoolean> {
  static constexpr auto engine = &Ivi_GetAttributeViBoolean;
  static constexpr auto handler = &AttributeHandlerInterface::GetAttributeWithOptionsBoolean;
};

}  // namespace

ViStatus installAttributeHandler(ViSession vi, AttributeHandlerInterface* handler) {
  // The anchor is registered with no read or write callbacks, so the engine only keeps the
  // pointer; on failure nothing is stored.
  ViStatus status = Ivi_AddAttributeViAddr(vi, TARVIX_ATTR_WITH_NAME(TARVIX_ATTR_ATTRIBUTE_HANDLER_PTR),
                                           nullptr, kHandlerFlags, nullptr, nullptr);
  if (status < 0) return status;
  // The handler is stored with kOptionDriver; a positive status from this set is dropped.
  status = Ivi_SetAttributeViAddr(vi, nullptr, TARVIX_ATTR_ATTRIBUTE_HANDLER_PTR, kOptionDriver, handler);
  return status < 0 ? status : 0;
}

// Generates the write and read callbacks for ViBoolean, ViInt32 and ViInt64. ViReal64 and ViString
// are written out by hand below. The second ViSession argument is not used.
#define TARVIX_HANDLER_CALLBACKS(T, Operation)                                                       \
  ViStatus bodies::write##T##Callback(ViSession vi, ViSession, ViConstString channelName, ViAttr id, \
                                      T value) {                                                     \
    return callHandler(                                                                              \
        vi, [&](AttributeHandlerInterface& h) { return h.Set##Operation(channelName, id, value); }); \
  }                                                                                                  \
  ViStatus bodies::read##T##Callback(ViSession vi, ViSession, ViConstString channelName, ViAttr id,  \
                                     T* value) {                                                     \
    return callHandler(                                                                              \
        vi, [&](AttributeHandlerInterface& h) { return h.Get##Operation(channelName, id, value); }); \
  }
TARVIX_HANDLER_CALLBACKS(ViBoolean, AttributeBoolean)
TARVIX_HANDLER_CALLBACKS(ViInt32, AttributeInt32)
TARVIX_HANDLER_CALLBACKS(ViInt64, AttributeInt64)
#undef TARVIX_HANDLER_CALLBACKS

ViStatus bodies::writeViReal64Callback(ViSession vi, ViSession, ViConstString channelName, ViAttr id,
                                       ViReal64 value) {
  // The held-value check runs before the handler, so a refused value never reaches
  // SetAttributeDouble.
  if (const ViStatus refused = refuseUnheldValue(vi, id, channelName, value); refused < 0) return refused;
  return callHandler(
      vi, [&](AttributeHandlerInterface& h) { return h.SetAttributeDouble(channelName, id, value); });
}
// The engine's read of a ViReal64 uses GetAttributeDouble with no option; options reach the
// handler only through getChannelAttributeWithOptions.
ViStatus bodies::readViReal64Callback(ViSession vi, ViSession, ViConstString channelName, ViAttr id,
                                      ViReal64* value) {
  return callHandler(
      vi, [&](AttributeHandlerInterface& h) { return h.GetAttributeDouble(channelName, id, value); });
}

ViStatus bodies::writeViStringCallback(ViSession vi, ViSession, ViConstString channelName, ViAttr id,
                                       ViConstString value) {
  return callHandler(
      vi, [&](AttributeHandlerInterface& h) { return h.SetAttributeString(channelName, id, value); });
}
// The cached value is ignored. The handler gets Ivi_SetValInStringCallback to hand its text to the
// engine.
ViStatus bodies::readViStringCallback(ViSession vi, ViSession, ViConstString channelName, ViAttr id,
                                      ViConstString) {
  return callHandler(vi, [&](AttributeHandlerInterface& h) {
    return h.GetAttributeString(channelName, id, &Ivi_SetValInStringCallback);
  });
}
ViStatus bodies::resetAttributeCallback(ViSession vi, ViConstString channelName, ViAttr id) {
  return callHandler(vi, [&](AttributeHandlerInterface& h) { return h.ResetAttribute(channelName, id); });
}

// A failed anchor read or a null handler gives true, so without a handler every attribute counts
// as kept.
bool handlerHasAttribute(ViSession vi, ViConstString channelName, ViAttr id, ViInt32 type) {
  SessionCall inside(vi);
  ViAddr handler = nullptr;
  if (inside.readAnchor(TARVIX_ATTR_ATTRIBUTE_HANDLER_PTR, handler) < 0 || handler == nullptr) return true;
  return static_cast<AttributeHandlerInterface*>(handler)->hasAttribute(channelName, id, type);
}

template <class T>
ViStatus getChannelAttributeWithOptions(ViSession vi, ViConstString channelName, ViAttr id, ViInt32 option,
                                        T* value) {
  // Option 0 never consults the handler; the engine read gets option flags 1.
  if (option == 0) return Reads<T>::engine(vi, channelName, id, 1, value);
  return readThroughHandler(vi, [&](AttributeHandlerInterface& h) {
    return (h.*Reads<T>::handler)(channelName, id, option, value);
  });
}

// Whatever the option, a ViSession is read through the engine; the handler has no ViSession read
// in Reads.
template <>
ViStatus getChannelAttributeWithOptions<ViSession>(ViSession vi, ViConstString channelName, ViAttr id,
                                                   ViInt32, ViSession* value) {
  return Ivi_GetAttributeViSession(vi, channelName, id, 1, value);
}

// The template body lives only in this file, so callers elsewhere link to these four instances and
// the ViSession specialisation.
template ViStatus getChannelAttributeWithOptions<ViInt32>(ViSession, ViConstString, ViAttr, ViInt32,
                                                          ViInt32*);
template ViStatus getChannelAttributeWithOptions<ViInt64>(ViSession, ViConstString, ViAttr, ViInt32,
                                                          ViInt64*);
template ViStatus getChannelAttributeWithOptions<ViReal64>(ViSession, ViConstString, ViAttr, ViInt32,
                                                           ViReal64*);
template ViStatus getChannelAttributeWithOptions<ViBoolean>(ViSession, ViConstString, ViAttr, ViInt32,
                                                            ViBoolean*);

ViStatus getChannelAttributeWithOptions(ViSession vi, ViConstString channelName, ViAttr id, ViInt32 option,
                                        ViInt32 bufferSize, ViChar* buffer) {
  // Like the typed form, option 0 goes to the engine's string read with flags 1 and passes the
  // caller's buffer unchanged.
  if (option == 0) return Ivi_GetAttributeViString(vi, channelName, id, 1, bufferSize, buffer);
  // The handler copies into at least one character; anything less is a size query that writes nothing.
  const bool room = bufferSize > 0 && buffer != nullptr;
  // The last argument is passed as null; the handler's positive status, such as a needed size,
  // comes back through readThroughHandler.
  return readThroughHandler(vi, [&](AttributeHandlerInterface& h) {
    return h.GetAttributeWithOptionsString(channelName, id, option, room ? bufferSize : 0,
                                           room ? buffer : nullptr, nullptr);
  });
}

}  // namespace tarvixcommon
