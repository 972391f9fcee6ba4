/*
 * Trims terminal names on a copy, at both ends, and puts the device's "/device/" prefix in front
 * of any name that is not already written as a terminal path.
 */
#include "qvsdo/TerminalNames.h"

namespace qvsdo {

namespace {

std::string trimmed(std::string_view text) {
  std::string result(text);
  trimRight(result);
  trimLeft(result);
  return result;
}

// A path needs four characters, a leading slash and a second slash after it: "/a/b" passes, "/abc"
// does not.
bool isTerminalPath(const std::string& name) {
  return name.size() >= 4 && name.front() == '/' && name.find('/', 1) != std::string::npos;
}

}  // namespace

std::string makeTerminalPath(std::string_view device, std::string_view terminal) {
  std::string path = "/";
  path.append(device).append("/").append(trimmed(terminal));
  return path;
}

std::string qualifyTerminalName(std::string_view device, std::string_view name) {
  std::string result = trimmed(name);
  if (result.empty() || isTerminalPath(result)) return result;
  return makeTerminalPath(device, result);
}

}  // namespace qvsdo
