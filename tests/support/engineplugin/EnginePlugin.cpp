// A plug-in whose desired-value reads answer the engine's value, as the real one does for the
// attributes the device-support library does not serve.
#include "qvivi.h"

#define FAKE_API extern "C" __attribute__((visibility("default")))

namespace {
void (*readHook)(ViSession) = nullptr;

void beforeRead(ViSession vi) {
  if (readHook != nullptr) readHook(vi);
}
}  // namespace

// Test control: `hook` runs on the reading thread before every read (null: none).
FAKE_API void setReadHook(void (*hook)(ViSession)) { readHook = hook; }

FAKE_API ViStatus TarvixSub_GetAttributeWithOptionsViInt32(ViSession vi, ViConstString ch, ViAttr id, ViInt32,
                                                           ViInt32* value) {
  beforeRead(vi);
  return Ivi_GetAttributeViInt32(vi, ch, id, 0, value);
}
FAKE_API ViStatus TarvixSub_GetAttributeWithOptionsViInt64(ViSession vi, ViConstString ch, ViAttr id, ViInt32,
                                                           ViInt64* value) {
  beforeRead(vi);
  return Ivi_GetAttributeViInt64(vi, ch, id, 0, value);
}
FAKE_API ViStatus TarvixSub_GetAttributeWithOptionsViReal64(ViSession vi, ViConstString ch, ViAttr id,
                                                            ViInt32, ViReal64* value) {
  beforeRead(vi);
  return Ivi_GetAttributeViReal64(vi, ch, id, 0, value);
}
FAKE_API ViStatus TarvixSub_GetAttributeWithOptionsViSession(ViSession vi, ViConstString ch, ViAttr id,
                                                             ViInt32, ViSession* value) {
  beforeRead(vi);
  return Ivi_GetAttributeViSession(vi, ch, id, 0, value);
}
FAKE_API ViStatus TarvixSub_GetAttributeWithOptionsViBoolean(ViSession vi, ViConstString ch, ViAttr id,
                                                             ViInt32, ViBoolean* value) {
  beforeRead(vi);
  return Ivi_GetAttributeViBoolean(vi, ch, id, 0, value);
}
FAKE_API ViStatus TarvixSub_GetAttributeWithOptionsViString(ViSession vi, ViConstString ch, ViAttr id,
                                                            ViInt32, ViInt32 bufferSize, ViChar* value) {
  beforeRead(vi);
  return Ivi_GetAttributeViString(vi, ch, id, 0, bufferSize, value);
}
// Composites stand for their parts as long as the user's mark says so.
FAKE_API ViStatus TarvixSub_AttributeWasSetByUser(ViSession vi, ViConstString ch, ViAttr id,
                                                  ViBoolean* setByUser) {
  *setByUser = Ivi_AttributeWasSetByUser(vi, ch, id);
  return 0;
}
