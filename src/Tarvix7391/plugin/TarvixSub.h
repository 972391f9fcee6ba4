// The plug-in's exports: the class driver reaches every device operation through them. Callers
// declare them from the public header; declaring them here again from the export table makes any
// difference between the two a compile error, and gives them the library's export visibility.
#pragma once

#include <Tarvix7391.h>

#include <cstdint>

#include "ivibinding/IviEngine.h"
#include "platform/Export.h"
#include "plugin/ExportTable.h"
#include "plugin/HostData.h"

#define TARVIXSUB_DECLARE(name, params, ...) QV_EXTERN_C ViStatus name params;
TARVIXSUB_EXPORTS(TARVIXSUB_DECLARE, TARVIXSUB_DECLARE)
#undef TARVIXSUB_DECLARE
