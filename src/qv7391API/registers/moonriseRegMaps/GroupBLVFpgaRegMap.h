// The GroupB storage map under the name the hardware configuration knows it by.
#pragma once

#include "moonriseRegMaps/GroupBYQFpgaRegMap.h"

namespace moonriseRegMaps {

template <uint32_t kOffset>
using tGroupBLVFpgaRegMapWithOffset = tGroupBYQFpgaRegMapWithOffset<kOffset>;

}  // namespace moonriseRegMaps
