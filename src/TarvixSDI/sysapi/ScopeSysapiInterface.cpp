#include "TarvixSDI/sysapi/ScopeSysapiInterface.h"

#include <new>

#include "TarvixSDI/sysapi/ScopeSysApiAccessor.h"
#include "TarvixSDI/sysapi/SimulatedScopeSysapi.h"

namespace tarvixsdi {

namespace {
constexpr ViStatus kOutOfMemory = static_cast<ViStatus>(0xBFFF003C);
}  // namespace

ViStatus createScopeSysapi(ViSession vi, ViConstString resourceName,
                           std::unique_ptr<ScopeSysapiInterface>& holder) {
  // An engine that does not load answers "not simulating", so such a session counts as real.
  if (Ivi_Simulating(vi) != 0) {
    holder.reset(new (std::nothrow) SimulatedScopeSysapiImpl(vi));
  } else {
    holder.reset(new (std::nothrow) ScopeSysapiImpl(vi, resourceName != nullptr ? resourceName : ""));
  }
  if (holder == nullptr) {
    Ivi_SetErrorInfo(vi, 0, kOutOfMemory, 0, nullptr);
    return kOutOfMemory;
  }
  const ViStatus status = holder->getConstructionStatus();
  if (status != 0) Ivi_SetErrorInfo(vi, 0, status, 0, nullptr);
  return status;
}

}  // namespace tarvixsdi
