// Names of the clock terminals, as the clocking rules, the board and the error reports spell them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qvsdo/ScopeValueTypes.h"

namespace qvsdo {

// Exact, case-sensitive; "" means no source, "VAL_PXI_CLOCK" is the PXI clock; any other text is 0.
ClockingTerminal clockingTerminalFromName(std::string_view name);
// The terminal's first name; "<invalid>" outside 1 to 8.
std::string clockingTerminalName(ClockingTerminal terminal);
// Appends the name of each value, in order.
void clockingTerminalNames(std::span<const ClockingTerminal> terminals, std::vector<std::string>& names);

}  // namespace qvsdo
