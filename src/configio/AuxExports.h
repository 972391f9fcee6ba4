// The auxiliary library's exports: a per-session import/export object, and the save, restore,
// import and export of a session's attribute configuration.
#pragma once

#include <cstdint>

#include "platform/Export.h"

QV_EXTERN_C int32_t Tarvix7391_aux_Initialize(uint32_t vi);
QV_EXTERN_C int32_t Tarvix7391_aux_Close(uint32_t vi);
QV_EXTERN_C int32_t Tarvix7391_aux_ImportAttributeConfigurationFile(uint32_t vi, const char* filePath);
QV_EXTERN_C int32_t Tarvix7391_aux_ExportAttributeConfigurationFile(uint32_t vi, const char* filePath);
QV_EXTERN_C int32_t Tarvix7391_aux_ImportAttributeConfigurationBuffer(uint32_t vi, int32_t size,
                                                                      const char* configuration);
// With size 0 answers the required size (document length plus one) as a positive value.
QV_EXTERN_C int32_t Tarvix7391_aux_ExportAttributeConfigurationBuffer(uint32_t vi, int32_t size,
                                                                      char* configuration);
QV_EXTERN_C int32_t Tarvix7391_aux_SaveAttributes(uint32_t vi);
QV_EXTERN_C int32_t Tarvix7391_aux_RestoreAttributes(uint32_t vi);
