// Localized plain text of a status and its JSON description, with a fallback chain that always
// yields some text.
#pragma once

#include <cstdint>

#include "platform/HtlString.h"

namespace qverr {
struct Status;
}
namespace qvxlator {
class Session;
}

namespace qvmxl {

// Converts the text from UTF-8 into the code page of the language.
inline constexpr uint32_t kToCodePage = 0x40000000;

using Renderer = void (*)(qvxlator::Session* session, const qverr::Status& status, uint32_t language,
                          uint32_t flags, qvhtl::String& out, qverr::Status& result);

// Puts the text of `status` into `out`; nothing when its code is 0 or `result` holds an error. A
// failure that no fallback mends stays in `result`, and `out` then ends with its JSON text.
void mxlate(qvxlator::Session* session, const qverr::Status& status, uint32_t language, uint32_t flags,
            Renderer renderer, qvhtl::String& out, qverr::Status& result);

// The same through a translator session of its own, created and destroyed here.
void translateStatus(const qverr::Status& status, uint32_t language, uint32_t flags, qvhtl::String& out,
                     qverr::Status& result);

}  // namespace qvmxl
