#include "platform/CriticalSection.h"

#include "errors/ApalStatus.h"

namespace qvapal {

CriticalSection::CriticalSection(nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  // A std::recursive_mutex cannot fail to initialise, so there is nothing to report.
  initialized_ = true;
}

CriticalSection::~CriticalSection() { initialized_ = false; }

}  // namespace qvapal
