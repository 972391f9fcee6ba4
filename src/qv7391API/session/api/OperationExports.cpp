// The session operations: each a thin frame over the per-call procedure.
#include "api/TarvixSDI.h"
#include "platform/Export.h"
#include "qvsdo/api/Dispatch.h"
#include "qvsdo/session/ScopeSession.h"

// Commit and the operations below all go through TarvixSDI_dispatch. It returns at once when the
// incoming status code is negative. Otherwise it finds the handle's session, runs the lambda
// inside that session's call status, and turns anything thrown into the return code and the
// status.
QV_EXTERN_C int32_t TarvixSDI_Commit(TarvixSDI_Handle handle, qverr::Status* status) {
  return TarvixSDI_dispatch(handle, status, [](qvsdo::ScopeSession& session) { session.commit(); });
}

QV_EXTERN_C int32_t TarvixSDI_Initiate(TarvixSDI_Handle handle, qverr::Status* status) {
  return TarvixSDI_dispatch(handle, status, [](qvsdo::ScopeSession& session) { session.initiate(); });
}

QV_EXTERN_C int32_t TarvixSDI_Abort(TarvixSDI_Handle handle, qverr::Status* status) {
  return TarvixSDI_dispatch(handle, status, [](qvsdo::ScopeSession& session) { session.abort(); });
}

// The edge is captured by value and passed unchanged to sendSoftwareTrigger.
QV_EXTERN_C int32_t TarvixSDI_SendSoftwareTriggerEdge(TarvixSDI_Handle handle, int32_t edge, qverr::Status* status) {
  return TarvixSDI_dispatch(handle, status,
                            [edge](qvsdo::ScopeSession& session) { session.sendSoftwareTrigger(edge); });
}

QV_EXTERN_C int32_t TarvixSDI_ResetAttribute(TarvixSDI_Handle handle, const char* channelName, int32_t attributeId,
                                             qverr::Status* status) {
  // Capturing by reference holds because the lambda runs before dispatch returns. resetAttribute
  // takes the id first and the channel name second, the reverse of the export's order.
  return TarvixSDI_dispatch(handle, status, [&](qvsdo::ScopeSession& session) {
    session.resetAttribute(attributeId, channelName);
  });
}

QV_EXTERN_C int32_t TarvixSDI_ReleaseAllRoutes(TarvixSDI_Handle handle, qverr::Status* status) {
  return TarvixSDI_dispatch(handle, status, [](qvsdo::ScopeSession& session) { session.releaseAllRoutes(); });
}

QV_EXTERN_C int32_t TarvixSDI_Fetch(TarvixSDI_Handle handle, double timeoutSeconds, void** sampleBuffers,
                                    TarvixSDI_WaveformInfo** waveformInfos, qverr::Status* status) {
  return TarvixSDI_dispatch(handle, status, [&](qvsdo::ScopeSession& session) {
    // The session is looked up before this check, so an unknown handle is reported ahead of a null
    // buffer. Like any failure here, 0xBFFA000F uncommits a session whose hardware is not ready.
    if (sampleBuffers == nullptr || waveformInfos == nullptr) qv7391API::raiseInvalidParameter();
    session.fetch(timeoutSeconds, sampleBuffers, waveformInfos);
  });
}
