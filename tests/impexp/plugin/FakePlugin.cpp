// The plug-in's six TarvixSub_GetAttributeWithOptionsVi* exports (it has none for ViAddr), with
// scripted answers. Plain data only, so the library unloads when its last reference goes.
#include "FakePlugin.h"

#include <cstring>

#include "qvivi.h"

// FAKE_API gives each export C linkage, so its name is not mangled, and default visibility, so it
// stays exported even if the library hides symbols by default.
#define FAKE_API extern "C" __attribute__((visibility("default")))

namespace {

// All exports share this one state, and it starts zeroed. A test scripts it and reads its log
// through fakePlugin_state(). Until a test scripts it, every read succeeds with result 0.
FakePluginState gState;

void log(const char* type, ViSession vi, ViConstString channel, ViAttr id, ViInt32 options,
         ViInt32 bufferSize, bool bufferGiven) {
  // Only the first 32 calls are kept, which is the size of calls. Later calls are dropped and
  // callCount stays at 32.
  if (gState.callCount >= 32) return;
  FakePluginCall& call = gState.calls[gState.callCount++];
  // At most 15 characters are copied and the last byte is never written, so the text ends only
  // because that byte stays zero from the zeroed state.
  std::strncpy(call.type, type, sizeof call.type - 1);
  call.vi = vi;
  // A null channel is logged as "<null>" so a test can tell it from "".
  std::strncpy(call.channel, channel != nullptr ? channel : "<null>", sizeof call.channel - 1);
  call.id = static_cast<int32_t>(id);
  call.options = options;
  call.bufferSize = bufferSize;
  call.bufferGiven = bufferGiven;
}

template <class T>
ViStatus answer(const char* type, ViSession vi, ViConstString channel, ViAttr id, ViInt32 options, T* value,
                T scripted) {
  // Scalar reads have no buffer size, so they log 0 and record only whether an output address was
  // given.
  log(type, vi, channel, id, options, 0, value != nullptr);
  // The scripted value is written only for a non-negative result, a success or a warning. A
  // negative result leaves the caller's variable as it was.
  if (gState.result >= 0) *value = scripted;
  return gState.result;
}

}  // namespace

FAKE_API FakePluginState* fakePlugin_state() { return &gState; }

FAKE_API ViStatus TarvixSub_GetAttributeWithOptionsViInt32(ViSession vi, ViConstString ch, ViAttr id,
                                                           ViInt32 options, ViInt32* value) {
  return answer("ViInt32", vi, ch, id, options, value, gState.int32Value);
}
FAKE_API ViStatus TarvixSub_GetAttributeWithOptionsViInt64(ViSession vi, ViConstString ch, ViAttr id,
                                                           ViInt32 options, ViInt64* value) {
  // Naming T keeps deduction from clashing if ViInt64 and int64_t are distinct types.
  return answer<ViInt64>("ViInt64", vi, ch, id, options, value, gState.int64Value);
}
FAKE_API ViStatus TarvixSub_GetAttributeWithOptionsViReal64(ViSession vi, ViConstString ch, ViAttr id,
                                                            ViInt32 options, ViReal64* value) {
  return answer("ViReal64", vi, ch, id, options, value, gState.real64Value);
}
FAKE_API ViStatus TarvixSub_GetAttributeWithOptionsViSession(ViSession vi, ViConstString ch, ViAttr id,
                                                             ViInt32 options, ViSession* value) {
  return answer("ViSession", vi, ch, id, options, value, gState.sessionValue);
}
FAKE_API ViStatus TarvixSub_GetAttributeWithOptionsViBoolean(ViSession vi, ViConstString ch, ViAttr id,
                                                             ViInt32 options, ViBoolean* value) {
  return answer("ViBoolean", vi, ch, id, options, value, gState.booleanValue);
}
// The IVI buffer convention: size 0 asks for the size the text needs, its NUL included.
FAKE_API ViStatus TarvixSub_GetAttributeWithOptionsViString(ViSession vi, ViConstString ch, ViAttr id,
                                                            ViInt32 options, ViInt32 bufferSize,
                                                            ViChar* value) {
  // The string read logs the buffer size it was actually given.
  log("ViString", vi, ch, id, options, bufferSize, value != nullptr);
  // The size counts the NUL, so "7391" needs 5.
  const auto needed = static_cast<ViInt32>(std::strlen(gState.stringValue) + 1);
  // The size query is answered before the scripted result is checked, so a scripted failure shows
  // only on the second call.
  if (bufferSize == 0) return gState.answerSize ? gState.sizeAnswer : needed;
  if (gState.result < 0) return gState.result;
  // A short buffer is cut to fit. For example, size 3 with "7391" copies 2 characters and writes
  // "73" plus the NUL. Either way the call returns gState.result.
  const size_t copied =
      bufferSize < needed ? static_cast<size_t>(bufferSize - 1) : std::strlen(gState.stringValue);
  std::memcpy(value, gState.stringValue, copied);
  value[copied] = '\0';
  return gState.result;
}
