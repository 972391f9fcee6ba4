/*
 * Passes status translation straight to qvmxl::translateStatus with the language index converted
 * to unsigned; prepareStatus leaves the status unchanged.
 */
#include "zqivi/MxlWrapper.h"

#include "qvmxl/Mxlate.h"

namespace zqivi {

void MxlWrapper::translate(const qverr::Status& status, int32_t language, uint32_t flags, qvhtl::String& text,
                           qverr::Status& translation) {
  qvmxl::translateStatus(status, static_cast<uint32_t>(language), flags, text, translation);
}

void MxlWrapper::prepareStatus(qverr::Status&) {}

}  // namespace zqivi
