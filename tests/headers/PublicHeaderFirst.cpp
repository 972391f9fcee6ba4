// The plug-in's public header first, then the export table the library declares its exports from
// and the engine's header: every export of the table is declared in the public header with the
// same type, and the public header's records are the ones the library fills.
#include <Tarvix7391.h>
// After the public header on purpose.
#include <cstddef>
#include <type_traits>

#include "ivibinding/IviEngine.h"
#include "plugin/ExportTable.h"
#include "plugin/HostData.h"

#define QV_DECLARED_ALIKE(name, params, ...) \
  static_assert(std::is_same_v<decltype(&::name), ViStatus(*) params>, #name " is declared otherwise");
TARVIXSUB_EXPORTS(QV_DECLARED_ALIKE, QV_DECLARED_ALIKE)
#undef QV_DECLARED_ALIKE

static_assert(std::is_same_v<tarvixcommon::tWaveformInfo, TarvixSub_WaveformInfo>);
static_assert(std::is_same_v<tarvixcommon::tHostInfoCluster, TarvixSub_HostInfoCluster>);
static_assert(std::is_same_v<tarvixcommon::tHostWaveformCluster, TarvixSub_HostWaveformCluster>);
