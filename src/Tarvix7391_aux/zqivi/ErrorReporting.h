// What the auxiliary exports' handlers leave behind: the status the export returns, and the same
// code with its rendered description recorded on the IVI session.
#pragma once

#include <cstdint>

namespace qverr {
struct Status;
}

namespace zqivi {

class IviWrapperInterface;
class MxlWrapper;

// Only inside a handler: merges the exception being handled into `status` by the precedence rule.
// A qverr::ExceptionBase gives its own status; another standard exception 0xBFFA0056 (exactly
// std::bad_alloc) or 0xBFFA0000 with its message under "std_exception_what". Anything else is
// rethrown.
void translateCurrentException(qverr::Status& status);

// Only inside a handler: translateCurrentException, then the description rendered in `language`
// (flags 0x4000000A) and recorded on the wrapper's session with the status's code. The code is
// never changed here.
void reportExceptionToIvi(qverr::Status& status, IviWrapperInterface& wrapper, MxlWrapper& mxl,
                          int32_t language);

}  // namespace zqivi
