#include "TarvixSDI/sysapi/ScopeSysapiInterface.h"

#include <new>

#include "TarvixSDI/sysapi/ScopeSysApiAccessor.h"
#include "TarvixSDI/sysapi/SimulatedScopeSysapi.h"
#include "plugin/PluginStatus.h"

namespace tarvixsdi {

ViStatus createScopeSysapi(ViSession vi, ViConstString resourceName,
                           std::unique_ptr<ScopeSysapiInterface>& holder) {
  // An engine that does not load answers "not simulating", so such a session counts as real.
  if (Ivi_Simulating(vi) != 0) {
    holder.reset(new (std::nothrow) SimulatedScopeSysapiImpl(vi));
  } else {
    holder.reset(new (std::nothrow) ScopeSysapiImpl(vi, resourceName != nullptr ? resourceName : ""));
  }
  if (holder == nullptr) {
    tarvixcommon::recordStatus(vi, tarvixcommon::kErrorOutOfMemory);
    return tarvixcommon::kErrorOutOfMemory;
  }
  const ViStatus status = holder->getConstructionStatus();
  if (status != 0) tarvixcommon::recordStatus(vi, status);
  return status;
}

}  // namespace tarvixsdi
