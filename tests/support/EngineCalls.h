// The stand-in engine's call log, as the plug-in's tests read it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "QvIviTestControl.h"

namespace qvtest {

// The argument texts of every call of `which` logged from position `from` on.
inline std::vector<std::string> engineCallArguments(qvivi_test::Call which, size_t from = 0) {
  std::vector<std::string> found;
  const auto calls = qvivi_test::calls();
  for (size_t i = from; i < calls.size(); ++i) {
    if (calls[i].call == which) found.push_back(calls[i].arguments);
  }
  return found;
}

}  // namespace qvtest
