// The plug-in's exports: the class driver reaches every device operation through them.
#pragma once

#include <cstdint>

#include "ivibinding/IviEngine.h"
#include "platform/Export.h"
#include "plugin/ExportTable.h"

namespace tarvixcommon {
struct tWaveformInfo;
class iFetchDestination;
struct tHostInfoCluster;
struct tHostWaveformCluster;
class iHostWaveform;
class iHostWaveformCollection;
}  // namespace tarvixcommon

#define TARVIXSUB_DECLARE(name, params, ...) QV_EXTERN_C ViStatus name params;
TARVIXSUB_EXPORTS(TARVIXSUB_DECLARE, TARVIXSUB_DECLARE)
#undef TARVIXSUB_DECLARE
