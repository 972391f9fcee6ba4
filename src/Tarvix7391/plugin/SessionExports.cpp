// The lifecycle exports and the exports that add steps around their operation.
#include "configio/AuxExports.h"
#include "plugin/ConfigurationSteps.h"
#include "plugin/ExportFrame.h"
#include "plugin/TarvixSub.h"

using namespace tarvixcommon;

namespace {

// A non-zero lock status is also left as the session's error information.
ViStatus lockRecorded(const SessionLock& lock, ViSession vi, StatusChain& chain) {
  if (lock.status() != 0) recordStatus(vi, lock.status());
  return chain.add(lock.status());
}

}  // namespace

ViStatus TarvixSub_IviInit(ViConstString resourceName, ViBoolean idQuery, ViBoolean reset, ViSession vi) {
  // A failing read is answered unrecorded, as in every frame. The auxiliary initialisation is part
  // of the call, so that a close waits for it and other threads' calls stay out until it is done.
  return callInitializing(vi, [&](cTarvixBase& session) {
    StatusChain steps;
    // A failing initialisation is not undone.
    if (!steps.add(session.IviInit(resourceName, idQuery, reset, vi))) return steps.result();
    const ViStatus auxiliary = Tarvix7391_aux_Initialize(vi);
    // Without its configuration import and export the session is not what the call makes.
    if (auxiliary < 0) session.InitializationFailedAfterObject();
    steps.add(auxiliary);
    return steps.result();
  });
}

ViStatus TarvixSub_IviClose(ViSession vi) { return closeSession(vi); }

ViStatus TarvixSub_ExportSignal(ViSession vi, ViInt32 signal, uint64_t, ViConstString outputTerminal) {
  // The operation names a refused terminal as its third parameter, as TarvixSub_ConfigureTriggerOutput
  // takes it; here it is the fourth.
  constexpr ViInt32 kTerminal = 4;
  return callLocked(vi, [&](cTarvixBase& session) {
    const CallerNames terminal{{kNamedByAttribute, kNamedByAttribute, kTerminal},
                               {kMessageOutputClockSource, kMessageOutputClockSource, kTerminal},
                               {kRecordedPlain, kRecordedPlain, kTerminal}};
    return session.ExportSignal(vi, signal, outputTerminal);
  });
}

ViStatus TarvixSub_FetchNL(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                           ViReal64* data, tWaveformInfo* info) {
  return callUnlocked(vi, [&](cTarvixBase& session) {
    return session.FetchNL(vi, channelList, timeout, numSamples, data, info);
  });
}

ViStatus TarvixSub_reset(ViSession vi) {
  SessionLock lock(vi);
  StatusChain chain;
  if (!chain.add(lock.status())) return chain.result();
  TarvixSub_Abort(vi);
  return callSessionObject(vi, chain, [&](cTarvixBase& session) { return session.reset(vi); });
}

ViStatus TarvixSub_ResetDevice(ViSession vi) {
  SessionLock lock(vi);
  StatusChain chain;
  if (!lockRecorded(lock, vi, chain)) return chain.result();
  return callSessionObject(vi, chain, [&](cTarvixBase& session) { return session.ResetDevice(vi); });
}

ViStatus TarvixSub_Disable(ViSession vi) {
  SessionLock lock(vi);
  StatusChain chain;
  if (!lockRecorded(lock, vi, chain)) return chain.result();
  TarvixSub_Abort(vi);
  if (chain.add(TarvixSub_reset(vi))) chain.add(TarvixSub_Commit(vi));
  return chain.result();
}

ViStatus TarvixSub_AdjustSampleClockRelativeDelay(ViSession vi, ViReal64 delay) {
  SessionLock lock(vi);
  StatusChain chain;
  if (!chain.add(lock.status())) return chain.result();
  if (callSessionObject(vi, chain, [&](cTarvixBase& session) {
        return session.AdjustSampleClockRelativeDelay(vi, delay);
      }) >= 0) {
    chain.add(TarvixSub_Commit(vi));
  }
  return chain.result();
}

ViStatus TarvixSub_CalClose(ViSession vi, ViInt32 action) {
  StatusChain chain;
  {
    SessionLock lock(vi);
    if (chain.add(lock.status())) {
      callSessionObject(vi, chain, [&](cTarvixBase& session) { return session.CalClose(vi, action); });
    }
    // The session closes whatever the operation answered, still under the lock.
    TarvixSub_IviClose(vi);
  }
  return chain.result();
}

ViStatus TarvixSub_InitiateAcquisition(ViSession vi) {
  SessionLock lock(vi);
  StatusChain chain;
  if (!chain.add(lock.status())) return chain.result();
  IviScope_InterchangeCheck(vi, "Tarvix_InitiateAcquisition");
  return callSessionObject(vi, chain, [&](cTarvixBase& session) { return session.InitiateAcquisition(vi); });
}

ViStatus TarvixSub_ReadWaveformMeasurement(ViSession vi, ViConstString channel, ViInt32 function,
                                           ViInt32 maxTimeMilliseconds, ViReal64* result) {
  SessionLock lock(vi);
  StatusChain chain;
  if (!chain.add(lock.status())) return chain.result();
  IviScope_InterchangeCheck(vi, "Tarvix_ReadWaveformMeasurement");
  return callSessionObject(vi, chain, [&](cTarvixBase& session) {
    return session.ReadWaveformMeasurement(vi, channel, function, maxTimeMilliseconds, result);
  });
}
