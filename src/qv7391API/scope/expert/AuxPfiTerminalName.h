// The device's terminal alias: its PFI lines 1 to 7 sit on the AUX 0 connector, PFI 0 on the front.
#pragma once

#include <string>

namespace qv7391API {

// "VAL_PFI_1" .. "VAL_PFI_7" become "VAL_AUX_0_PFI_1" .. "VAL_AUX_0_PFI_7" (exact match, letter
// case included); every other name is returned unchanged.
std::string auxPfiTerminalName(const std::string& name);

}  // namespace qv7391API
