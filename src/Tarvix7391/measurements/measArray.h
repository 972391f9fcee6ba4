#pragma once

#include <cstdint>

namespace qvmeas {

// A waveform, spectrum, histogram or result array: samples with their x axis. The buffer is owned by the
// array (new[]); `assign` shares it and leaves ownership to the caller's protocol.
class measArray {
 public:
  measArray() = default;
  measArray(const measArray&) = delete;
  measArray& operator=(const measArray&) = delete;
  virtual ~measArray();

  virtual bool equals(const measArray& other) const;
  virtual void assign(const measArray& other);
  virtual double* at(uint32_t i);
  virtual void release();

  // Keeps a buffer unless it is smaller than n or, above 100000 elements, more than ten times n; then
  // allocates n when there is none. count is left alone. 0, or 4 when the allocation fails, as it
  // does for an n beyond what the 32-bit capacity counts.
  uint32_t reserve(uint64_t n);
  // Sets every sample held to 0; without a buffer (one that could not be had) it holds none.
  void zero();
  // No waveform to measure: no samples, or no buffer to hold them.
  bool holdsNoSamples() const { return count == 0 || data == nullptr; }

  double* data = nullptr;
  double xIncrement = 0.0;
  double initialX = 0.0;
  uint32_t count = 0;
  uint32_t capacity = 0;
};

// Exchanges two descriptors, buffers included.
void swapArrays(measArray& a, measArray& b);

}  // namespace qvmeas
