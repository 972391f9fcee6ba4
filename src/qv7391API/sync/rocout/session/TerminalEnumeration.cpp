/*
 * Reads a terminal's name through the session and maps a null answer to the empty string.
 */
#include "rocout/session/TerminalEnumeration.h"

namespace rocout {

std::string TerminalIteratorRef::getName() const {
  const char* name = session_.terminalIteratorGetStringAttribute(container_, iterator_, "name");
  return name != nullptr ? std::string(name) : std::string();
}

}  // namespace rocout
