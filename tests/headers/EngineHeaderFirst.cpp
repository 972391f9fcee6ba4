// The engine's header before the plug-in's public header: the IVI types both declare are the same
// types, so a program may include them in this order.
#include "qvivi.h"
// Second on purpose.
#include <Tarvix7391.h>

#include <cstdint>
#include <type_traits>

static_assert(std::is_same_v<ViInt64, int64_t> && std::is_same_v<ViBoolean, uint16_t>);
static_assert(std::is_same_v<decltype(&Ivi_SetAttributeViInt64),
                             ViStatus (*)(ViSession, ViConstString, ViAttr, ViInt32, ViInt64)>);
