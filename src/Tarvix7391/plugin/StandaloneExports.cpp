// The exports that call no operation of the session object: the reference-level shortcut, the
// questions the engine answers, the unsupported min-max fetch, the guarded direct transfer and the
// forwarders to the auxiliary library's configuration import and export, which keep the session's
// configuration when an import or restore fails.
#include <Tarvix7391.h>

#include <cmath>

#include "configio/AuxExports.h"
#include "plugin/ConfigurationSnapshot.h"
#include "plugin/ConfigurationSteps.h"
#include "plugin/ExportFrame.h"
#include "plugin/TarvixBasicImpl.h"
#include "plugin/TarvixSub.h"
#include "qvmxlScopeElaborations/Elaborations.h"

using namespace tarvixcommon;

namespace {

// The engine classes a double; this class is an invalid waveform element.
constexpr ViInt32 kInvalidWaveformElement = 1;

ViStatus nullAddress(ViSession vi) {
  recordStatus(vi, kErrorNullPointer);
  return kErrorNullPointer;
}

// Applies a configuration document, after a reset of all attributes when `resetFirst`. When that
// fails the session goes back to the configuration it held before the call, and the failure, with
// its error information, is the result; a way back that fails too is recorded beside it.
template <class Apply>
bool applyOrKeep(ViSession vi, StatusChain& chain, bool resetFirst, Apply&& apply) {
  const qvmxlScopeElaborations::ErrorMark since(vi);
  // The snapshot holds the session's attribute objects until the restore.
  SessionCall call(vi);
  tConfigurationSnapshot before;
  cTarvixBase* object = findSessionObject(call, chain);
  if (object == nullptr) return false;
  auto* session = dynamic_cast<cTarvixBasicImpl*>(object);
  if (session != nullptr && !chain.add(before.capture(vi, session->attributes()))) return false;
  StatusChain applied;
  if ((!resetFirst || applied.add(TarvixSub_ResetAllAttributes(vi))) && applied.add(apply())) {
    return chain.add(applied.result());
  }
  StatusChain back;
  {
    // Entries applied before the failure go with the reset; what was there comes back.
    tKeptErrorInformation kept(vi);
    back.add(TarvixSub_ResetAllAttributes(vi)) && back.add(before.restore(vi));
  }
  recordLostConfiguration(since, back.result());
  return chain.add(applied.result());
}

}  // namespace

ViStatus TarvixSub_ConfigureRefLevels(ViSession vi, ViReal64 low, ViReal64 mid, ViReal64 high) {
  SessionLock lock(vi);
  if (lock.status() < 0) return lock.status();
  const struct {
    ViAttr id;
    ViReal64 value;
    ViInt32 position;
    int32_t message;
  } levels[] = {{TARVIX_ATTR_MEAS_LOW_REF, low, 2, 3184},
                {TARVIX_ATTR_MEAS_MID_REF, mid, 3, 3183},
                {TARVIX_ATTR_MEAS_HIGH_REF, high, 4, 3182}};
  // A level that is not finite is refused before any changes.
  for (const auto& level : levels) {
    if (!std::isfinite(level.value))
      return recordWithElaboration(vi, kErrorInvalidValue, level.message, level.position);
  }
  const qvmxlScopeElaborations::ErrorMark since(vi);
  for (const auto& level : levels) {
    const ViStatus status = Ivi_SetAttributeViReal64(vi, nullptr, level.id, 0, level.value);
    if (status < 0) return recordWithElaboration(since, status, level.message, level.position);
  }
  // Warnings of the lock and of the sets are dropped.
  return 0;
}

ViStatus TarvixSub_IsInvalidWfmElement(ViSession vi, ViReal64 elementValue, ViBoolean* isInvalid) {
  return runLocked(vi, [&](StatusChain& chain) {
    // Checked, as the neighbouring exports check their result addresses.
    if (isInvalid == nullptr) return chain.add(nullAddress(vi));
    ViInt32 type = 0;
    if (!chain.add(Ivi_GetViReal64Type(elementValue, &type))) return false;
    *isInvalid = type == kInvalidWaveformElement ? 1 : 0;
    return true;
  });
}

ViStatus TarvixSub_AttributeWasSetByUser(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                         ViBoolean* setByUser) {
  return runLocked(vi, [&](StatusChain& chain) {
    if (setByUser == nullptr) return chain.add(nullAddress(vi));
    const ViStatus valid = Ivi_ValidateAttrForChannel(vi, channelName, attributeId);
    // A warning is recorded only when the lock left none pending.
    if (valid < 0 || (valid > 0 && chain.result() == 0)) recordStatus(vi, valid);
    if (!chain.add(valid)) return false;
    // A composite the user set counts only while it stands for its parts.
    if (!chain.add(settleComposite(vi, attributeId))) return false;
    *setByUser = Ivi_AttributeWasSetByUser(vi, channelName, attributeId);
    return true;
  });
}

ViStatus TarvixSub_GetAttributeFlags(ViSession vi, ViAttr attributeId, ViInt32* flags, ViBoolean* exists) {
  SessionLock lock(vi);
  if (lock.status() < 0) return lock.status();
  if (exists == nullptr) return nullAddress(vi);
  // Checked, as the exists address is.
  if (flags == nullptr) return nullAddress(vi);
  *exists = 1;
  const qvmxlScopeElaborations::ProbeMark probe(vi);
  const ViStatus status = Ivi_GetAttributeFlags(vi, attributeId, flags);
  if (status == kErrorInvalidAttribute) {
    // Not knowing the attribute is an answer, not an error.
    probe.dropRefusal();
    *exists = 0;
    return 0;
  }
  // A lock warning is dropped.
  return status;
}

ViStatus TarvixSub_FetchMultiMinMaxWaveform(ViSession vi) {
  recordStatus(vi, kErrorNotSupported);
  return kErrorNotSupported;
}

ViStatus TarvixSub_DirectDMAFetchBinary(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                                        ViInt32 unread, void* first, tWaveformInfo* info, void* last) {
  return runLocked(vi, [&](StatusChain& chain) {
    if (last == nullptr) {
      qvmxlScopeElaborations::setErrorWithElaboration(vi, nullptr, kErrorNullPointer, 0, 3176);
      return chain.add(kErrorNullPointer);
    }
    return callSessionObject(vi, chain, [&](cTarvixBase& session) {
             return session.DirectDMAFetchBinary(vi, channelList, timeout, numSamples, unread, first, info, last);
           }) >= 0;
  });
}

ViStatus TarvixSub_ImportAttributeConfigurationFile(ViSession vi, ViConstString filePath) {
  return runLocked(vi, [&](StatusChain& chain) {
    return applyOrKeep(vi, chain, true,
                       [&] { return Tarvix7391_aux_ImportAttributeConfigurationFile(vi, filePath); });
  });
}

ViStatus TarvixSub_ImportAttributeConfigurationBuffer(ViSession vi, ViInt32 size, ViConstString configuration) {
  return runLocked(vi, [&](StatusChain& chain) {
    return applyOrKeep(vi, chain, true, [&] {
      return Tarvix7391_aux_ImportAttributeConfigurationBuffer(vi, size, configuration);
    });
  });
}

ViStatus TarvixSub_ExportAttributeConfigurationFile(ViSession vi, ViConstString filePath) {
  return runLocked(vi, [&](StatusChain& chain) {
    return chain.add(Tarvix7391_aux_ExportAttributeConfigurationFile(vi, filePath));
  });
}

ViStatus TarvixSub_ExportAttributeConfigurationBuffer(ViSession vi, ViInt32 size, ViChar* configuration) {
  // The required size, answered as a positive value for size 0, passes as a warning would.
  return runLocked(vi, [&](StatusChain& chain) {
    return chain.add(Tarvix7391_aux_ExportAttributeConfigurationBuffer(vi, size, configuration));
  });
}

ViStatus TarvixSub_SaveAttributes(ViSession vi) {
  return runLocked(vi, [&](StatusChain& chain) { return chain.add(Tarvix7391_aux_SaveAttributes(vi)); });
}

ViStatus TarvixSub_RestoreAttributes(ViSession vi) {
  return runLocked(vi, [&](StatusChain& chain) {
    return applyOrKeep(vi, chain, false, [&] { return Tarvix7391_aux_RestoreAttributes(vi); });
  });
}
