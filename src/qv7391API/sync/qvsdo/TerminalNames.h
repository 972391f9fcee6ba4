// Device-qualified terminal paths of the routing library: "/<device>/<terminal>".
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "midt/InstanceTypes.h"
#include "qvsdo/Trim.h"

namespace qvsdo {

// "/" + device + "/" + the terminal trimmed at both ends.
std::string makeTerminalPath(std::string_view device, std::string_view terminal);

// The name trimmed; empty stays empty, a name that already is a path ("/x/y", at least four
// characters) stays as it is, whatever device it names; anything else gets the device's path.
std::string qualifyTerminalName(std::string_view device, std::string_view name);

// A device's own spelling of terminal names, applied before they are normalized.
using TerminalAlias = std::function<std::string(const std::string&)>;

// The routing library's name of a driver value ("VAL_PFI_3" is "PFI3"); "" for the values that
// name no terminal. Matching is exact, letter case included; other names pass unchanged.
std::string normalizeTerminalName(std::string_view value);
bool isNoTerminal(std::string_view value);

// The names of a comma-separated list as written: neither trimmed nor normalized, so white space
// survives until the name is qualified. Empty pieces and no-terminal values are dropped.
midt::types::NoCaseStringSet parseTerminalList(std::string_view text);

}  // namespace qvsdo
