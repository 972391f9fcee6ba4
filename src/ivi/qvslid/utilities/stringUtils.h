// Narrow text of the plug-in into the wide text of the system-configuration service.
#pragma once

#include <string_view>

#include "platform/HtlString.h"

namespace qverr {
struct Status;
}

namespace qvslid {

// From the code page of kind 0 (the locale's) into UTF-16; `wide` changes only on success.
void toWideString(std::string_view narrow, qvhtl::WideString& wide, qverr::Status& status);

}  // namespace qvslid
