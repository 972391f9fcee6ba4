// The JSON status record and its buffer rules.
#pragma once

#include <cstdint>

namespace qverr {
struct Status;
}

// The buffer owner's allocator: grows to at least `size` bytes; size 0 frees the buffer.
using qverr_ReallocateFn = bool (*)(qverr::Status* status, uint32_t size);

bool qverr_defaultReallocate(qverr::Status* status, uint32_t size);

namespace qverr {

// Plain record; its layout crosses library boundaries.
struct Status {
  int32_t code = 0;
  uint32_t capacity = 0;
  qverr_ReallocateFn reallocate = &qverr_defaultReallocate;
  char* json = nullptr;
};

// A status that is released whichever way its scope ends.
struct OwnedStatus {
  Status status;
  OwnedStatus() = default;
  OwnedStatus(const OwnedStatus&) = delete;
  OwnedStatus& operator=(const OwnedStatus&) = delete;
  ~OwnedStatus();
};

}  // namespace qverr

struct qverr_Location {
  const char* file;
  int32_t line;
  const char* component;  // may be null
};

// Sets the code to 0 and frees the buffer through the record's own callback.
void qverr_freeStatus(qverr::Status* status);

// Code 0 and text "{}", keeping the buffer (grown to 4 bytes when smaller; when that fails the text
// stays as it was). Returns the status.
qverr::Status* qverr_clearStatus(qverr::Status* status);

// The precedence rule: the first error wins, an error replaces a warning, 0 never clears.
bool qverr_codeWouldStore(int32_t current, int32_t code);

// Stores by the precedence rule; a stored code resets an existing text to "{}".
bool qverr_setCode(qverr::Status* status, int32_t code);

// Replaces the text ("{}" for null); returns the position of its last character or null.
char* qverr_setJson(qverr::Status* status, const char* text);

// Writes `text` (or keeps the current one when null) under the sentinel invariant.
char* qverr_jsonResetBuffer(char* buffer, uint32_t capacity, const char* text);

// The grow callback of every JSON cursor: doubles the buffer and revalidates the text.
char* qverr_growJson(char* position, qverr::Status* status);

// qverr_setCode plus "file", "line" and "component" at the end of the root object.
bool qverr_setCodeWithLocation(qverr::Status* status, int32_t code, const qverr_Location& location);

// Merges `source` into `destination` by the precedence rule, moving the buffer when both
// use the same callback and copying the text otherwise. Returns whether it stored.
bool qverr_moveStatus(qverr::Status* destination, qverr::Status* source);
