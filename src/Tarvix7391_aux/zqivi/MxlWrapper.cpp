#include "zqivi/MxlWrapper.h"

#include "qvmxl/SharedSession.h"

namespace zqivi {

void MxlWrapper::translate(const qverr::Status& status, int32_t language, uint32_t flags, qvhtl::String& text,
                           qverr::Status& translation) {
  // Every export failure is reported: a translator made per report would cost far more than its text.
  qvmxl::sharedSession().translate(status, static_cast<uint32_t>(language), flags, text, translation);
}

void MxlWrapper::prepareStatus(qverr::Status&) {}

}  // namespace zqivi
