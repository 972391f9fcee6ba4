// Device-qualified terminal paths of the routing library: "/<device>/<terminal>".
#pragma once

#include <string>
#include <string_view>

#include "qvsdo/Trim.h"

namespace qvsdo {

// "/" + device + "/" + the terminal trimmed at both ends.
std::string makeTerminalPath(std::string_view device, std::string_view terminal);

// The name trimmed; empty stays empty, a name that already is a path ("/x/y", at least four
// characters) stays as it is, whatever device it names; anything else gets the device's path.
std::string qualifyTerminalName(std::string_view device, std::string_view name);

}  // namespace qvsdo
