// The auxiliary library's exports, declared for callers in the public header; here they are given
// the library's export visibility.
#pragma once

#include <Tarvix7391_aux.h>

#include "platform/Export.h"

QV_EXTERN_C int32_t Tarvix7391_aux_Initialize(uint32_t vi);
QV_EXTERN_C int32_t Tarvix7391_aux_Close(uint32_t vi);
QV_EXTERN_C int32_t Tarvix7391_aux_ImportAttributeConfigurationFile(uint32_t vi, const char* filePath);
QV_EXTERN_C int32_t Tarvix7391_aux_ExportAttributeConfigurationFile(uint32_t vi, const char* filePath);
QV_EXTERN_C int32_t Tarvix7391_aux_ImportAttributeConfigurationBuffer(uint32_t vi, int32_t size,
                                                                      const char* configuration);
QV_EXTERN_C int32_t Tarvix7391_aux_ExportAttributeConfigurationBuffer(uint32_t vi, int32_t size,
                                                                      char* configuration);
QV_EXTERN_C int32_t Tarvix7391_aux_SaveAttributes(uint32_t vi);
QV_EXTERN_C int32_t Tarvix7391_aux_RestoreAttributes(uint32_t vi);
