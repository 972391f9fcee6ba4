// Whether an allowed list holds a value: enumerations exactly, texts without regard to case.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace dsi {

template <class T>
bool containsValue(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Case-insensitive UTF-8 comparison with full case folding.
bool containsNoCase(const std::vector<std::string>& list, std::string_view text);

}  // namespace dsi
