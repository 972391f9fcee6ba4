// The engine callbacks of handler-served attributes and the per-channel reads with a read option:
// each finds the session's attribute handler in attribute 1100139 and calls it.
#pragma once

#include "ivibinding/IviEngine.h"
#include "plugin/AttributeHandlerInterface.h"
#include "plugin/EngineCallback.h"

namespace tarvixcommon {

// Registers attribute 1100139 and stores the handler in it; warnings are dropped.
ViStatus installAttributeHandler(ViSession vi, AttributeHandlerInterface* handler);

// Engine callbacks. They pass only errors on: a handler's warning does not reach the engine.
namespace bodies {
ViStatus writeViBooleanCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                                ViBoolean value);
ViStatus readViBooleanCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                               ViBoolean* value);
ViStatus writeViInt32Callback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                              ViInt32 value);
ViStatus readViInt32Callback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                             ViInt32* value);
ViStatus writeViInt64Callback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                              ViInt64 value);
ViStatus readViInt64Callback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                             ViInt64* value);
ViStatus writeViReal64Callback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                               ViReal64 value);
ViStatus readViReal64Callback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                              ViReal64* value);
ViStatus writeViStringCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                               ViConstString value);
ViStatus readViStringCallback(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                              ViConstString cacheValue);
ViStatus resetAttributeCallback(ViSession vi, ViConstString channelName, ViAttr id);
}  // namespace bodies
inline constexpr auto writeViBooleanCallback = engineCallback<bodies::writeViBooleanCallback>;
inline constexpr auto readViBooleanCallback = engineCallback<bodies::readViBooleanCallback>;
inline constexpr auto writeViInt32Callback = engineCallback<bodies::writeViInt32Callback>;
inline constexpr auto readViInt32Callback = engineCallback<bodies::readViInt32Callback>;
inline constexpr auto writeViInt64Callback = engineCallback<bodies::writeViInt64Callback>;
inline constexpr auto readViInt64Callback = engineCallback<bodies::readViInt64Callback>;
inline constexpr auto writeViReal64Callback = engineCallback<bodies::writeViReal64Callback>;
inline constexpr auto readViReal64Callback = engineCallback<bodies::readViReal64Callback>;
inline constexpr auto writeViStringCallback = engineCallback<bodies::writeViStringCallback>;
// The text goes to the engine through Ivi_SetValInStringCallback.
inline constexpr auto readViStringCallback = engineCallback<bodies::readViStringCallback>;
// Run by an API attribute object after the engine reset one instance.
inline constexpr auto resetAttributeCallback = engineCallback<bodies::resetAttributeCallback>;

// Whether the session's attribute handler keeps the attribute of the engine's type `type`; true when
// there is no handler to ask.
bool handlerHasAttribute(ViSession vi, ViConstString channelName, ViAttr id, ViInt32 type);

// One channel's value: option 0 through the engine (option flags 1), any other through the
// handler, whose warnings and positive results pass on. ViSession is always read through the
// engine. Instances: ViInt32, ViInt64, ViReal64, ViBoolean, ViSession.
template <class T>
ViStatus getChannelAttributeWithOptions(ViSession vi, ViConstString channelName, ViAttr id, ViInt32 option,
                                        T* value);
template <>
ViStatus getChannelAttributeWithOptions<ViSession>(ViSession vi, ViConstString channelName, ViAttr id,
                                                   ViInt32 option, ViSession* value);
// The ViString form: with a non-zero option a buffer too small (size 0 included) gives the needed
// size as a positive status.
ViStatus getChannelAttributeWithOptions(ViSession vi, ViConstString channelName, ViAttr id, ViInt32 option,
                                        ViInt32 bufferSize, ViChar* buffer);

}  // namespace tarvixcommon
