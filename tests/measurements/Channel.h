// One channel as the plug-in session holds it: an input array and the library bound to it.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "measurements/measLib.h"

namespace qvmeas::test {

struct Channel {
  measArray input;
  std::unique_ptr<measLib> lib = std::make_unique<measLib>(&input);

  // Refills the record the way the plug-in does, through the array's own buffer, and marks the library dirty.
  void fill(const std::vector<double>& x, double xIncrement = 1e-6, double initialX = 0.0) {
    input.reserve(static_cast<uint32_t>(x.size()));
    std::copy(x.begin(), x.end(), input.data);
    input.count = static_cast<uint32_t>(x.size());
    input.xIncrement = xIncrement;
    input.initialX = initialX;
    lib->markDirty();
  }

  std::vector<double> record() const { return std::vector<double>(input.data, input.data + input.count); }

  uint32_t scalar(int32_t id, double* value) { return lib->fetchScalar(id, value); }

  struct ArrayResult {
    uint32_t status;
    std::vector<double> values;
    double initialX;
    double xIncrement;
  };
  ArrayResult array(int32_t id, uint32_t size) {
    ArrayResult r{0, std::vector<double>(size, -777.0), 0.0, 0.0};
    uint32_t count = 0;
    r.status =
        lib->fetchArray(id, size, size ? r.values.data() : nullptr, &count, &r.initialX, &r.xIncrement);
    r.values.resize(std::min<size_t>(count, size));
    return r;
  }
};

}  // namespace qvmeas::test
