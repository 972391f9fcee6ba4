// What the auxiliary exports' handlers leave behind: the status the export returns, and the same
// code with its rendered description recorded on the IVI session.
#pragma once

#include <cstdint>

namespace qverr {
struct Status;
}

namespace zqivi {

class ErrorMark;
class IviWrapperInterface;
class MxlWrapper;

// Only inside a handler: merges the exception being handled into `status` by the precedence rule.
// A qverr::ExceptionBase gives its own status; another standard exception 0xBFFA0056 (exactly
// std::bad_alloc) or 0xBFFA0000 with its message under "std_exception_what". Anything else is
// rethrown.
void translateCurrentException(qverr::Status& status);

// Only inside a handler: translateCurrentException, then the description rendered in `language`
// (flags 0x4000000A) and recorded on the wrapper's session with the status's code, overwrite off.
// With `since`, the mark of the export's start, a record of the same error that the failure left
// itself after the mark (an engine's or a callback's refusal, which says why) stays and takes the
// rendered text as its first lines, which say what failed. The code is never changed here.
void reportExceptionToIvi(qverr::Status& status, IviWrapperInterface& wrapper, MxlWrapper& mxl,
                          int32_t language, const ErrorMark* since = nullptr);

}  // namespace zqivi
