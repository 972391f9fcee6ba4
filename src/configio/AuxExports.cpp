// Stand-in bodies until the configuration import and export exist: the session binding succeeds,
// the workers answer "not supported".
#include "configio/AuxExports.h"

namespace {
constexpr int32_t kErrorNotSupported = static_cast<int32_t>(0xBFFA0011);
}

int32_t Tarvix7391_aux_Initialize(uint32_t) { return 0; }
int32_t Tarvix7391_aux_Close(uint32_t) { return 0; }
int32_t Tarvix7391_aux_ImportAttributeConfigurationFile(uint32_t, const char*) { return kErrorNotSupported; }
int32_t Tarvix7391_aux_ExportAttributeConfigurationFile(uint32_t, const char*) { return kErrorNotSupported; }
int32_t Tarvix7391_aux_ImportAttributeConfigurationBuffer(uint32_t, int32_t, const char*) {
  return kErrorNotSupported;
}
int32_t Tarvix7391_aux_ExportAttributeConfigurationBuffer(uint32_t, int32_t, char*) { return kErrorNotSupported; }
int32_t Tarvix7391_aux_SaveAttributes(uint32_t) { return kErrorNotSupported; }
int32_t Tarvix7391_aux_RestoreAttributes(uint32_t) { return kErrorNotSupported; }
