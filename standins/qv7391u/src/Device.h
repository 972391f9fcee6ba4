// The state behind the library's calls, shared with its test control.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Qv7391uTestControl.h"

namespace qv7391u {

struct Device {
  std::map<uint32_t, double> power{{0, 3.3}, {1, 4.2}, {2, 14.5}};
  std::map<uint32_t, double> temperature{{0, 41.0}, {1, 38.5}, {4, 52.0}};
  uint32_t clockingStatus = 0;
  bool externalCalCorrupt = false;
  bool selfCalCorrupt = false;
  uint8_t moduleRevision = 'A';
  std::array<std::vector<uint8_t>, 3> blobs;  // by qv7391u_test::Blob
  bool shortBlobReads = false;
};

struct State {
  std::mutex mutex;
  std::map<std::string, Device> devices;
  std::map<std::array<uint32_t, 4>, std::string> devicePaths;
  std::array<std::optional<int32_t>, static_cast<size_t>(qv7391u_test::Call::Count)> nextResults;
  std::vector<qv7391u_test::CallRecord> log;
  bool logging = true;
};

State& state();
// The path answered for a location without one of its own.
std::string defaultDevicePath(const std::array<uint32_t, 4>& location);

}  // namespace qv7391u
