// Error codes of the acquisition engine and the way it raises them.
#pragma once

#include <cstdint>

namespace qvmrecacq_errors {

inline constexpr int32_t kErrorBothSamplesAndRecordsAreUnbounded = static_cast<int32_t>(0xBFFA8100);
inline constexpr int32_t kErrorAcquisitionUnconfigured = static_cast<int32_t>(0xBFFA8101);
inline constexpr int32_t kErrorTooFewRecords = static_cast<int32_t>(0xBFFA8102);
inline constexpr int32_t kErrorPretriggerSamplesInContinuousAcquisition = static_cast<int32_t>(0xBFFA8103);
inline constexpr int32_t kErrorInvalidSamplesInFiniteAcquisition = static_cast<int32_t>(0xBFFA8104);
inline constexpr int32_t kErrorTooManyPretriggerSamples = static_cast<int32_t>(0xBFFA8105);
inline constexpr int32_t kErrorTooFewSamplesInInfiniteRecordAcquisition = static_cast<int32_t>(0xBFFA8106);
inline constexpr int32_t kErrorRecordsInInfiniteRecordAcquisition = static_cast<int32_t>(0xBFFA8107);
inline constexpr int32_t kErrorRequestedAllocationTooLarge = static_cast<int32_t>(0xBFFA8108);
inline constexpr int32_t kErrorInvalidOffsetRelativeToFirstSample = static_cast<int32_t>(0xBFFA8109);
inline constexpr int32_t kErrorInvalidOffsetRelativeToMostRecentSample = static_cast<int32_t>(0xBFFA810A);
inline constexpr int32_t kErrorInitiateNotCalled = static_cast<int32_t>(0xBFFA810B);
inline constexpr int32_t kErrorRelativeToIncorrect = static_cast<int32_t>(0xBFFA810C);
inline constexpr int32_t kErrorInvalidTimeout = static_cast<int32_t>(0xBFFA810D);
inline constexpr int32_t kErrorInvalidRequest = static_cast<int32_t>(0xBFFA810E);
inline constexpr int32_t kErrorInvalidOffset = static_cast<int32_t>(0xBFFA810F);
inline constexpr int32_t kErrorUnknownStatus = static_cast<int32_t>(0xBFFA8110);
inline constexpr int32_t kErrorTimeout = static_cast<int32_t>(0xBFFA8112);
inline constexpr int32_t kErrorDataOverwritten = static_cast<int32_t>(0xBFFA8113);
inline constexpr int32_t kErrorDataOverflow = static_cast<int32_t>(0xBFFA8114);
inline constexpr int32_t kErrorFailedToReceiveFpgaRequestStatus = static_cast<int32_t>(0xBFFA8115);
inline constexpr int32_t kErrorRequestNotFound = static_cast<int32_t>(0xBFFA8116);
inline constexpr int32_t kErrorTimeoutError = static_cast<int32_t>(0xBFFA8117);
inline constexpr int32_t kErrorInvalidRecordNumber = static_cast<int32_t>(0xBFFA8118);
inline constexpr int32_t kErrorTooManyRecordSamples = static_cast<int32_t>(0xBFFA811A);
inline constexpr int32_t kErrorFetchSizeTooLarge = static_cast<int32_t>(0xBFFA811B);
// Platform status only (command control): the acquisition block is too old or too new.
inline constexpr int32_t kErrorBlockTooOld = static_cast<int32_t>(0xBFFA811D);
inline constexpr int32_t kErrorBlockTooNew = static_cast<int32_t>(0xBFFA811E);
inline constexpr int32_t kErrorNoPretriggerSamplesAllowed = static_cast<int32_t>(0xBFFA8122);
inline constexpr int32_t kErrorTooFewPosttriggerSamples = static_cast<int32_t>(0xBFFA8123);
inline constexpr int32_t kErrorInvalidRecordsInFiniteAcquisition = static_cast<int32_t>(0xBFFA8125);
inline constexpr int32_t kErrorInvalidReferenceTriggerAdjustment = static_cast<int32_t>(0xBFFA8126);
inline constexpr int32_t kErrorRequestedSamplesAndRecordsTooLarge = static_cast<int32_t>(0xBFFA8128);
inline constexpr int32_t kErrorArraySizeGreaterThanZero = static_cast<int32_t>(0xBFFA812D);

}  // namespace qvmrecacq_errors

namespace qvmrecacq {

// Raises `code` from `file`/`line` with `message` under "qvmrecacq_debug" (none when null).
[[noreturn]] void raiseEngineError(int32_t code, const char* constant, const char* file, int32_t line,
                                   const char* message);

}  // namespace qvmrecacq

// The constant's text is its qualified name.
#define QVMRECACQ_RAISE(code, file, line, message) \
  ::qvmrecacq::raiseEngineError(qvmrecacq_errors::code, "qvmrecacq_errors::" #code, file, line, message)
