/*
 * Removes the listed white-space bytes from the end or the start of a string in place; a string
 * made only of them becomes empty.
 */
#include "qvsdo/Trim.h"

namespace qvsdo {

namespace {
constexpr const char* kWhiteSpace = "\t\n\v\f\r ";
}

void trimRight(std::string& text) {
  const std::string::size_type last = text.find_last_not_of(kWhiteSpace);
  text.erase(last == std::string::npos ? 0 : last + 1);
}

void trimLeft(std::string& text) { text.erase(0, text.find_first_not_of(kWhiteSpace)); }

}  // namespace qvsdo
