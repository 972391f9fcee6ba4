// The error record of the plug-in's parsers: location members of the plug-in's component under
// its translator envelope.
#pragma once

#include <cstdint>

#include "errors/Json.h"

namespace qvslid {

// Stores `code` by the precedence rule; when stored, returns a cursor into the ordered data of the
// "mxlator_Tarvix" envelope for usage elements, else a null cursor.
qverr_JsonCursor recordError(qverr::Status& status, int32_t code, const char* constant, const char* file,
                             int32_t line);

}  // namespace qvslid
