// Steps of the configuration and acquisition operations: how the statuses of their attribute
// writes are recorded and merged, and the helpers these operations share with auto-setup.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "ivibinding/IviEngine.h"
#include "qvmxlScopeElaborations/ErrorMark.h"

namespace tarvixcommon {

// Statuses of the configuration and acquisition operations.
inline constexpr ViStatus kErrorMaxTimeExceeded = static_cast<ViStatus>(0xBFFA2003);
inline constexpr ViStatus kErrorHoldoffAndDelay = static_cast<ViStatus>(0xBFFA402C);
inline constexpr ViStatus kErrorImmediateDigitalTrigger = static_cast<ViStatus>(0xBFFA4076);
inline constexpr ViStatus kErrorNotAChannel = static_cast<ViStatus>(0xBFFA0020);

// What a step records of its own error (or, where warnings are elaborated, its first warning).
inline constexpr int32_t kNotRecorded = 0;
inline constexpr int32_t kRecordedPlain = -1;

// Runs the writes of one operation in order. Strict steps end at the first error and drop
// warnings; elaborated steps also record the operation's first warning with the step's
// elaboration and keep it as the result. What a failing step recorded itself gains the step's
// terms; an error recorded before the operation began stays as it was.
class ConfigurationSteps {
 public:
  ConfigurationSteps(ViSession vi, bool elaborateWarnings)
      : since_(vi), elaborateWarnings_(elaborateWarnings) {}

  // Whether the operation goes on. `message` is an elaboration number, kNotRecorded or
  // kRecordedPlain; `position` the parameter position given as secondary status (0 for none).
  bool step(ViStatus status, int32_t message = kNotRecorded, ViInt32 position = 0);
  // Counts a warning as the operation's first without recording it.
  void keep(ViStatus status) {
    if (status > 0 && result_ == 0) result_ = status;
  }
  ViStatus result() const { return result_; }

 private:
  qvmxlScopeElaborations::ErrorMark since_;
  bool elaborateWarnings_;
  ViStatus result_ = 0;
};

// Records `status` with an elaboration number (kRecordedPlain: none) and, when `position` is not
// 0, that parameter position as secondary status, overwrite off; a position beyond the eight the
// engine has statuses for is named by a line of the elaboration instead. Returns the status.
ViStatus recordWithElaboration(ViSession vi, ViStatus status, int32_t message, ViInt32 position = 0);
// The same for the status of a write that failed after `since`: a record of the same error that the
// write left keeps its own terms and gains these (qvmxlScopeElaborations::recordOrAddTo).
ViStatus recordWithElaboration(const qvmxlScopeElaborations::ErrorMark& since, ViStatus status,
                               int32_t message, ViInt32 position = 0);
// The status of a write of attribute `id` that failed after `since`, named by the attribute's name
// where no elaboration has a line for it, and by the parameter position as recordWithElaboration
// names it. Returns the status.
ViStatus recordNamedByAttribute(const qvmxlScopeElaborations::ErrorMark& since, ViStatus status, ViAttr id,
                                ViInt32 position = 0);

// Stands, as a write's `message`, for a setting that no elaboration has a line for.
inline constexpr int32_t kNamedByAttribute = -2;
// Lines of settings that several operations write.
inline constexpr int32_t kMessageNumberOfRecords = 3085;
inline constexpr int32_t kMessageOutputClockSource = 3129;
inline constexpr int32_t kMessageChannelEnabled = 3160;
// One write of attribute `id`: a refusal is recorded with the setting's line `message` (or the
// attribute's name) and the parameter position of the caller's argument (0 for a value the operation
// fixes itself). Returns the write's status.
template <class Write>
ViStatus writeNamed(ViSession vi, ViAttr id, int32_t message, ViInt32 position, Write&& write) {
  const qvmxlScopeElaborations::ErrorMark since(vi);
  const ViStatus status = write();
  if (status >= 0) return status;
  if (message == kNamedByAttribute) return recordNamedByAttribute(since, status, id, position);
  return recordWithElaboration(since, status, message, position);
}

// How an operation names the parameters of an operation it calls: while it lives, a refusal that
// the called one records on this thread with one of the listed elaboration numbers is recorded with
// the caller's elaboration and parameter position instead, position 0 where the caller fixes the
// value itself. Callers nest; each one renames what the operations it called named.
struct CallerName {
  int32_t message;
  int32_t callerMessage;
  ViInt32 callerPosition;
};
// Stands for every elaboration number, kRecordedPlain included, as `message` and `callerMessage`.
inline constexpr int32_t kEveryMessage = INT32_MIN;
// A value the calling operation fixes itself, named by its line (or attribute) alone.
constexpr CallerName fixedByCaller(int32_t message) { return {message, message, 0}; }
// A caller that takes no parameters of its own (auto-setup): every value the operations it calls
// refuse was the caller's to choose, named by the line the called operation gives it alone.
inline constexpr CallerName kLinesAlone{kEveryMessage, kEveryMessage, 0};
class CallerNames {
 public:
  // At most kMaxNames; the rest are not kept.
  explicit CallerNames(std::initializer_list<CallerName> names);
  ~CallerNames();
  CallerNames(const CallerNames&) = delete;
  CallerNames& operator=(const CallerNames&) = delete;

  // The elaboration and position that the outermost caller on this thread gives a refusal.
  static void rename(int32_t& message, ViInt32& position);

 private:
  static constexpr size_t kMaxNames = 4;
  std::array<CallerName, kMaxNames> names_{};
  size_t count_ = 0;
  const CallerNames* outer_;
};

// Adds a terminal to an exported-terminal attribute's comma-separated list; "VAL_NO_SOURCE"
// clears the list. Entries are compared whole, blanks around them ignored. A refused write is named
// by `message` (or the attribute) and the terminal's position.
ViStatus addExportedTerminal(ViSession vi, ViAttr id, ViConstString terminal, int32_t message);

// Waits until the running acquisition has gathered `target` points (0.0 counts as 1.0) or is
// complete, or the time-out in milliseconds has passed (-1: no limit). `done` tells whether the
// points were gathered; running out of time is not an error.
ViStatus waitForAcquiredPoints(ViSession vi, ViInt32 timeoutMilliseconds, ViReal64 target, ViBoolean* done);

}  // namespace tarvixcommon
