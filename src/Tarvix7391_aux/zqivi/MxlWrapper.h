// Renders a status's JSON description as localized text through the plug-in's translators.
#pragma once

#include <cstdint>

#include "platform/HtlString.h"

namespace qverr {
struct Status;
}

namespace zqivi {

class MxlWrapper {
 public:
  virtual ~MxlWrapper() {}
  // Rendering failures go to `translation`, never to `status`.
  virtual void translate(const qverr::Status& status, int32_t language, uint32_t flags, qvhtl::String& text,
                         qverr::Status& translation);
  // Called with the status before every translation; leaves it as it is.
  virtual void prepareStatus(qverr::Status& status);
};

}  // namespace zqivi
