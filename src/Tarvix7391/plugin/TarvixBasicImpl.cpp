/*
 * Implements the generic session operations shared by every device: defaults for operations a
 * device does not provide, calibration, revision and error queries, saving and restoring attribute
 * user values, channel-list counting, the fetch interleave factor, attribute registration and the
 * self-test result. The locked operations take the session lock first and stop on its error.
 * Statuses are merged in a StatusChain, or returned directly, with failures recorded on the
 * session before they are returned.
 */
#include "plugin/TarvixBasicImpl.h"

#include <Tarvix7391.h>

#include <cstring>

#include "plugin/PluginStatus.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "qvslid/utilities/RepCapListParser.h"

namespace tarvixcommon {

namespace {

// The IVI engine's revision buffers hold 256 characters.
constexpr ViInt32 kRevisionBufferSize = 256;
// Texts handed back to the caller: at most this many characters and a terminating zero.
constexpr size_t kMaxMessageLength = 255;

// Records the status on the session before returning it; the Unrecorded default only returns it.
ViStatus notSupported(ViSession vi) {
  recordStatus(vi, kErrorNotSupported);
  return kErrorNotSupported;
}

// Reports the parameter position and an elaboration message with the null-pointer error; positions
// count the session as parameter 1.
ViStatus nullArgument(ViSession vi, ViInt32 position, int32_t message) {
  qvmxlScopeElaborations::setErrorWithElaboration(vi, nullptr, kErrorNullPointer, Ivi_ParamPositionError(position),
                                                  message);
  return kErrorNullPointer;
}

// The message's text into a caller buffer of 256 characters; false when it cannot be translated.
bool copyElaboration(ViSession vi, int32_t message, ViChar* out) {
  qvhtl::String text;
  if (qvmxlScopeElaborations::getElaboration(vi, message, text) != 0) return false;
  // Clamps to 255 characters: a 300-character text copies 255 and leaves room for the terminating
  // zero at out[255].
  const size_t length = text.size() < kMaxMessageLength ? text.size() : kMaxMessageLength;
  if (length > 0) std::memcpy(out, text.data(), length);
  // Zero-fills the rest of the 256 bytes, so no stale bytes remain; an empty text yields 256
  // zeros.
  std::memset(out + length, 0, kMaxMessageLength + 1 - length);
  return true;
}

}  // namespace

// Default bodies.
#define TARVIX_DEFAULT_Pure(name, params)
#define TARVIX_DEFAULT_Own(name, params)
#define TARVIX_DEFAULT_Unsupported(name, params) \
  ViStatus cTarvixBasicImpl::name params { return notSupported(vi); }
#define TARVIX_DEFAULT_Unrecorded(name, params) \
  ViStatus cTarvixBasicImpl::name params { return kErrorNotSupported; }
#define TARVIX_DEFAULT_NoLists(name, params)                                       \
  ViStatus cTarvixBasicImpl::name params {                                         \
    recordStatus(vi, kErrorNoConfigurationLists);                                  \
    return kErrorNoConfigurationLists;                                             \
  }
// Each listed operation expands by its kind: Pure and Own get no body here, Unsupported records
// and returns not-supported, Unrecorded only returns it, NoLists records and returns the
// configuration-lists error.
#define TARVIX_DEFAULT(kind, name, params) TARVIX_DEFAULT_##kind(name, params)
TARVIX_SESSION_OPERATIONS(TARVIX_DEFAULT)
#undef TARVIX_DEFAULT


ViStatus cTarvixBasicImpl::Calibrate(ViSession vi, ViConstString channelList, ViInt32 option, ViReal64) {
  SessionLock lock(vi);
  StatusChain chain;
  if (!chain.add(lock.status())) return chain.result();
  // Option 1 is refused with an invalid-value error before any calibration runs.
  if (option == 1) {
    recordStatus(vi, kErrorInvalidValue);
    return kErrorInvalidValue;
  }
  const ViStatus calibrated = CalSelfCalibrate(vi, channelList, option);
  // Errors are always recorded; a warning is recorded only when the chain holds no earlier status.
  if (calibrated < 0 || (calibrated > 0 && chain.result() == 0)) recordStatus(vi, calibrated);
  if (!chain.add(calibrated)) return chain.result();
  // A successful calibration is followed by a reset, whose status joins the chain.
  chain.add(reset(vi));
  return chain.result();
}

ViStatus cTarvixBasicImpl::revision_query(ViSession vi, ViChar* driverRevision, ViChar* instrumentRevision) {
  SessionLock lock(vi);
  StatusChain chain;
  if (!chain.add(lock.status())) return chain.result();
  // Null checks come after the lock, so a bad session reports the lock's status first.
  if (driverRevision == nullptr) return nullArgument(vi, 2, 3097);
  if (instrumentRevision == nullptr) return nullArgument(vi, 3, 3096);
  // The buffers' size, not "large enough": a long revision must not overrun the caller's buffer.
  if (!chain.add(Ivi_GetAttributeViString(vi, nullptr, qvivi::kAttrSpecificDriverRevision, 0,
                                          kRevisionBufferSize, driverRevision))) {
    return chain.result();
  }
  // Read only when the driver revision succeeded.
  chain.add(Ivi_GetAttributeViString(vi, nullptr, qvivi::kAttrFirmwareRevision, 0, kRevisionBufferSize,
                                     instrumentRevision));
  return chain.result();
}

ViStatus cTarvixBasicImpl::ExportAttributes(ViSession) {
  // Saves user values of every attribute in the map and returns forEach's status; the session
  // argument is unused.
  return attributes_.forEach([](iAPIAttribute& attribute) { return attribute.saveUserValues(1); });
}

ViStatus cTarvixBasicImpl::ImportAttributes(ViSession) {
  return attributes_.forEach([](iAPIAttribute& attribute) { return attribute.restoreUserValues(1, 1); });
}

// No instrument error is read: the code is set to 0, the message comes from an elaboration, and
// the not-supported warning is returned.
ViStatus cTarvixBasicImpl::error_query(ViSession vi, ViInt32* errorCode, ViChar* errorMessage) {
  SessionLock lock(vi);
  if (lock.status() < 0) return lock.status();
  if (errorCode == nullptr) return nullArgument(vi, 2, 3093);
  if (errorMessage == nullptr) return nullArgument(vi, 3, 3094);
  *errorCode = 0;
  // A translation failure is ignored here, leaving the message buffer unwritten.
  copyElaboration(vi, 3095, errorMessage);
  recordStatus(vi, kWarningErrorQueryNotSupported);
  // A warning from the lock takes precedence over the not-supported warning.
  return lock.status() > 0 ? lock.status() : kWarningErrorQueryNotSupported;
}

ViStatus cTarvixBasicImpl::ParseNumberOfChannels(ViSession vi, ViConstString channelList, ViInt32* count) {
  ViInt32 channels = 0;
  // The channel count bounds the indices the parser accepts.
  const ViStatus read = Ivi_GetAttributeViInt32(vi, nullptr, qvivi::kAttrChannelCount, 0, &channels);
  if (read < 0) {
    recordStatus(vi, read);
    return read;
  }
  qvslid::RepCapListParser parser(vi);
  // The parser records its own failures.
  const ViStatus parsed = parser.parse(channelList, channels);
  if (parsed < 0) return parsed;
  // The count is optional; a list expanding to three channels gives 3.
  if (count != nullptr) *count = static_cast<ViInt32>(parser.grammar()->indices().size());
  return 0;
}

ViStatus cTarvixBasicImpl::GetFetchInterleaveFactor(ViSession vi, ViInt32 count, ViInt32* factor) {
  if (factor == nullptr) {
    recordStatus(vi, kErrorNullPointer);
    return kErrorNullPointer;
  }
  *factor = 1;
  ViBoolean interleaved = 0;
  ViStatus status =
      Ivi_GetAttributeViBoolean(vi, nullptr, TARVIX_ATTR_FETCH_INTERLEAVED_DATA, 0, &interleaved);
  if (status < 0) return status;
  ViBoolean iq = 0;
  status = Ivi_GetAttributeViBoolean(vi, nullptr, TARVIX_ATTR_FETCH_INTERLEAVED_IQ_DATA, 0, &iq);
  if (status < 0) return status;
  // Interleaved data always gives 2; IQ data gives 2 only for 1 to 8 channels, so IQ on with count
  // 4 gives 2 and count 9 gives 1.
  if (interleaved != 0 || (iq != 0 && count >= 1 && count <= 8)) *factor = 2;
  return 0;
}

ViStatus cTarvixBasicImpl::AddAPIAttribute(ViSession vi, iAPIAttribute* attribute) {
  // A null attribute counts as a failed allocation; any nonzero status, warnings included, is
  // recorded.
  const ViStatus status = attribute != nullptr ? attributes_.add(attribute) : kErrorOutOfMemory;
  if (status != 0) recordStatus(vi, status);
  return status;
}

ViStatus fillSelfTestResult(ViSession vi, bool passed, int16_t* result, ViChar* message) {
  // The self-test export hands the caller's addresses through unchecked.
  if (result == nullptr || message == nullptr) {
    recordStatus(vi, kErrorNullPointer);
    return kErrorNullPointer;
  }
  *result = passed ? 0 : 1;
  // The result code is already written when translation fails with an internal error.
  if (!copyElaboration(vi, passed ? 3098 : 3099, message)) {
    recordStatus(vi, kErrorInternal);
    return kErrorInternal;
  }
  return 0;
}

}  // namespace tarvixcommon
