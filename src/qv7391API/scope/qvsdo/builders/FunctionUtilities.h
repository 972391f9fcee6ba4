// Small function tools of the terminal resolver and the graph text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace qvsdo {

// outer(inner(x...)).
template <class Outer, class Inner>
auto compose(Outer outer, Inner inner) {
  return [outer = std::move(outer), inner = std::move(inner)](auto&&... x) {
    return outer(inner(std::forward<decltype(x)>(x)...));
  };
}

// Inserts function(e) into `out` for every element e of `in` that satisfies `keep`.
template <class In, class Out, class Function, class Predicate>
void transformInsertIf(const In& in, Out& out, Function function, Predicate keep) {
  for (const auto& element : in) {
    if (keep(element)) out.insert(function(element));
  }
}

// Decimal text with a leading "-" for negative values.
inline std::string int32ToText(int32_t value) { return std::to_string(value); }

}  // namespace qvsdo
