// The exports that are the standard frame around one operation, generated from the table.
#include "plugin/ExportFrame.h"
#include "plugin/TarvixSub.h"

using namespace tarvixcommon;

#define TARVIXSUB_DEFINE(name, params, call) \
  ViStatus name params {                     \
    return callLocked(vi, [&](cTarvixBase& session) { return session.call; }); \
  }
#define TARVIXSUB_WRITTEN_BY_HAND(name, params)
TARVIXSUB_EXPORTS(TARVIXSUB_DEFINE, TARVIXSUB_WRITTEN_BY_HAND)
