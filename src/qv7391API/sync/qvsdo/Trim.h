// Trimming of the white space that terminal lists and names may carry: tab, line feed, vertical
// tab, form feed, carriage return and blank; no other byte counts, whatever the locale.
#pragma once

#include <string>

namespace qvsdo {

void trimRight(std::string& text);
void trimLeft(std::string& text);

}  // namespace qvsdo
