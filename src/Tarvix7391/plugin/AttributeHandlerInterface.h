// What the engine callbacks of handler-served attributes reach: the session's device-support
// client reads and writes the values where they live. Failures come back as IVI statuses already
// recorded on the session.
#pragma once

#include "ivibinding/IviEngine.h"

namespace tarvixcommon {

// Hands a text read to the engine, as Ivi_SetValInStringCallback does.
typedef ViStatus (*tValueSink)(ViSession vi, ViAttr attributeId, ViConstString value);

// The layout is fixed by the engine callbacks and the device-support client: keep the order.
class AttributeHandlerInterface {
 public:
  virtual ViStatus SetAttributeBoolean(ViConstString channelName, ViAttr id, ViBoolean value) = 0;
  virtual ViStatus GetAttributeBoolean(ViConstString channelName, ViAttr id, ViBoolean* value) = 0;
  virtual ViStatus SetAttributeInt32(ViConstString channelName, ViAttr id, ViInt32 value) = 0;
  virtual ViStatus GetAttributeInt32(ViConstString channelName, ViAttr id, ViInt32* value) = 0;
  virtual ViStatus SetAttributeInt64(ViConstString channelName, ViAttr id, ViInt64 value) = 0;
  virtual ViStatus GetAttributeInt64(ViConstString channelName, ViAttr id, ViInt64* value) = 0;
  virtual ViStatus SetAttributeDouble(ViConstString channelName, ViAttr id, ViReal64 value) = 0;
  virtual ViStatus GetAttributeDouble(ViConstString channelName, ViAttr id, ViReal64* value) = 0;
  virtual ViStatus SetAttributeString(ViConstString channelName, ViAttr id, ViConstString value) = 0;
  virtual ViStatus GetAttributeString(ViConstString channelName, ViAttr id, tValueSink sink) = 0;
  // The device reserves no attribute: answers 0 and writes nothing.
  virtual ViStatus getReservedAttribute(ViConstString channelName, ViAttr id, void* value) = 0;
  virtual ViStatus ResetAttribute(ViConstString channelName, ViAttr id) = 0;
  // Read option 0 gives the coerced value, 1 the desired one; others go to the device unchanged.
  virtual ViStatus GetAttributeWithOptionsInt32(ViConstString channelName, ViAttr id, ViInt32 option,
                                                ViInt32* value) = 0;
  virtual ViStatus GetAttributeWithOptionsInt64(ViConstString channelName, ViAttr id, ViInt32 option,
                                                ViInt64* value) = 0;
  virtual ViStatus GetAttributeWithOptionsDouble(ViConstString channelName, ViAttr id, ViInt32 option,
                                                 ViReal64* value) = 0;
  // Option 0 hands the text to the sink; another option copies it into the buffer (size at least 1)
  // and answers the needed size, terminating zero included, when the buffer is too small.
  virtual ViStatus GetAttributeWithOptionsString(ViConstString channelName, ViAttr id, ViInt32 option,
                                                 ViInt32 bufferSize, ViChar* buffer, tValueSink sink) = 0;
  virtual ViStatus GetAttributeWithOptionsBoolean(ViConstString channelName, ViAttr id, ViInt32 option,
                                                  ViBoolean* value) = 0;
  // Whether the attribute, of the engine's type code `type`, is kept where the handler reads it;
  // asks without recording anything.
  virtual bool hasAttribute(ViConstString, ViAttr, ViInt32) { return true; }

 protected:
  AttributeHandlerInterface() = default;
  AttributeHandlerInterface(const AttributeHandlerInterface&) = default;
  AttributeHandlerInterface& operator=(const AttributeHandlerInterface&) = default;
  // Owned by the session object, never deleted through this view.
  ~AttributeHandlerInterface() = default;
};

}  // namespace tarvixcommon
