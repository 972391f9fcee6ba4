#pragma once

#include "errors/Status.h"

namespace atat {

// Call only inside a catch block: merges the exception being handled into the status by the
// precedence rule. Exceptions that are neither qverr nor standard ones pass out unchanged.
void translateException(qverr::Status& status);

}  // namespace atat
