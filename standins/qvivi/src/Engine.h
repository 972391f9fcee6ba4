// State of the in-process IVI engine.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "QvIviTestControl.h"

namespace qvivi {

struct State {
  std::mutex mutex;
  std::map<uint32_t, int32_t> lockCounts;
  std::array<int32_t, static_cast<size_t>(qvivi_test::Call::Count)> nextResults{};
  std::vector<qvivi_test::CallRecord> log;
};

State& state();

}  // namespace qvivi
