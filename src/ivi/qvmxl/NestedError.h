// One error description attached inside another before translation.
#pragma once

namespace qverr {

struct Status;

// Appends a copy of the source's description (with "code" added when it has none) to the target's
// "nested_error" array, creating the array when absent. The target's code stays as it is. False
// when nothing was attached: no memory, or a description or "nested_error" that is not of the
// expected JSON kind, which an insertion would corrupt.
bool setNestedError(Status& target, const Status& source);

}  // namespace qverr
