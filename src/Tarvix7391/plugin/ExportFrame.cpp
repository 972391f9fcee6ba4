#include "plugin/ExportFrame.h"

#include <new>

#include "ivibinding/DriverAttributes.h"

namespace tarvixcommon {

cTarvixBase* findSessionObject(ViSession vi, StatusChain& chain) {
  ViAddr object = nullptr;
  if (!chain.add(Ivi_GetAttributeViAddr(vi, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, 0, &object))) return nullptr;
  if (object == nullptr) {
    recordStatus(vi, kErrorInvalidSession);
    chain.add(kErrorInvalidSession);
    return nullptr;
  }
  return static_cast<cTarvixBase*>(object);
}

ViStatus reportException(ViSession vi) noexcept {
  ViStatus status = kErrorInternal;
  try {
    throw;
  } catch (const std::bad_alloc&) {
    status = kErrorOutOfMemory;
  } catch (...) {
  }
  recordStatus(vi, status);
  return status;
}

}  // namespace tarvixcommon
