/*
 * Scans linearly with qvsstutf8_compareNoCase and stops at the first match; an empty list gives
 * false.
 */
#include "dsi/builders/ListContains.h"

#include "platform/Utf8.h"

namespace dsi {

bool containsNoCase(const std::vector<std::string>& list, std::string_view text) {
  for (const std::string& element : list) {
    if (qvsstutf8_compareNoCase(element, text) == 0) return true;
  }
  return false;
}

}  // namespace dsi
