// State of the in-process synchronization library.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "QvAjelTestControl.h"
#include "qvajel.h"

namespace qvajel {

// While set is false, getRefTimestamp answers false. Once set, it answers false falseAnswers
// times, then true with the fraction.
struct Script {
  bool set = false;
  uint32_t falseAnswers = 0;
  uint64_t numerator = 0;
  uint64_t denominator = 0;
};

struct State {
  std::mutex mutex;
  std::map<uint32_t, qvajel_test::Blocks> sessions;
  uint32_t nextKey = 0x7000;
  Script script;
  // Zero means no fault is pending for that call kind.
  std::array<int32_t, static_cast<size_t>(qvajel_test::Call::Count)> faults{};
  std::vector<qvajel_test::CallRecord> log;
  bool logging = true;
  uint64_t callCount = 0;
};

State& state();

}  // namespace qvajel
