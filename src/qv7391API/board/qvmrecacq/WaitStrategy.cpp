/*
 * Checks a requested wait kind and stores it; each wait() call then yields the processor, sleeps 1
 * ms, or returns at once so the caller polls again immediately.
 */
#include "qvmrecacq/WaitStrategy.h"

#include "errors/ApalStatus.h"
#include "platform/Time.h"
#include "qvmrecacq/EngineErrors.h"

namespace qvmrecacq {

namespace {
constexpr const char* kFile = "qvmrecacq/WaitStrategy";
}  // namespace

void WaitStrategy::setKind(int32_t kind) {
  // Kind 3 is caught before the range check, so it reports an unsupported feature rather than an
  // invalid parameter.
  if (kind == 3) {
    raiseEngineError(qvapalerr_featureUnsupported, "nQVAPALS100_tStatus_kFeatureUnsupported", kFile, 31,
                     "wait strategy not implemented");
  }
  if (kind < kYield || kind > kBusy) {
    raiseEngineError(qvapalerr_invalidParameter, "nQVAPALS100_tStatus_kInvalidParameter", kFile, 36,
                     "unsupported wait strategy");
  }
  kind_ = kind;
}

void WaitStrategy::wait() {
  switch (kind_) {
    case kYield:
      qvapal_yield();
      break;
    case kSleep:
      qvapal_sleepMs(1);
      break;
    default:
      break;
  }
}

}  // namespace qvmrecacq
